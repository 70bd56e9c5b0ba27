#pragma once

#include "batch/MultiTerminalRun.h"

#include <QDialog>
#include <QPointer>

class CWorkbench;
class IFrameHost;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMessageBox;
class QPushButton;

namespace BATCHCMD {

class CMultiRunRows;

// "多终端运行": runs one batch file on several terminals at once, each on a link
// and a thread of its own, while the window paints and answers. The user picks the
// file and the ports (each with its friendly name and its stable name where there
// is one, or all the terminals found, or a port typed such as rfc2217://host:port);
// a row per terminal follows its run and a strip above counts the terminals passed,
// failed and running. Failed terminals run again with "重试失败的"; "停止" stops
// them all; "保存结果..." appends a record per terminal to a results file. Message
// and Repeat steps are asked once, and the answer goes to every terminal.
class CMultiRunWindow : public QDialog, public IMultiRunView {
    Q_OBJECT
public:
    static constexpr int kCommandId = 32835;

    CMultiRunWindow(CWorkbench& bench, QWidget* parent = nullptr);
    ~CMultiRunWindow() override;

    // Shows the window of parent, made on first use.
    static CMultiRunWindow& ShowFor(CWorkbench& bench, QWidget& parent);

    // Lists the ports found again; the checks of ports still there stay.
    void RefreshPorts();
    bool IsRunning() const { return m_run.IsRunning(); }
    int PictureDecodes() const { return m_run.PictureDecodes(); }

    // The widgets, for the tests and the user alike.
    QLineEdit& FileEdit() { return *m_file; }
    QListWidget& Ports() { return *m_ports; }
    QCheckBox& AllPortsBox() { return *m_allPorts; }
    QLineEdit& TypedPortEdit() { return *m_typedPort; }
    QPushButton& AddPortButton() { return *m_addPort; }
    QPushButton& RunButton() { return *m_runButton; }
    QPushButton& RetryButton() { return *m_retryButton; }
    QPushButton& StopButton() { return *m_stopButton; }
    QPushButton& SaveButton() { return *m_saveButton; }
    CMultiRunRows& Rows() { return *m_rows; }
    QString CountersText() const;
    QString StatusText() const;
    QString NoteText() const;

    // IMultiRunView: the run's news, on the GUI thread.
    void TerminalConnected(int row, const QString& version, int width, int height, int slotCount) override;
    void TerminalLoaded(int row, int stepCount) override;
    void StepStarted(int row, int number, const QString& text) override;
    void UploadProgress(int row, int total, int sent) override;
    void TerminalEnded(int row, const TerminalRunOutcome& outcome, const QString& reason) override;
    void TrafficRecorded(int row, const TrafficRecord& record) override;
    void RunEnded() override;
    void Ask(Question question, const QString& text, std::function<void(bool ok)> answer) override;

public Q_SLOTS:
    // Escape and the close box stop a run instead of closing the window.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildLayout();
    void ChooseFile();
    void AddTypedPort();
    void AddPortItem(const QString& name, const QString& devicePath, bool checked);
    void OnAllPortsToggled(bool all);
    void RunChosen();
    void RetryFailed();
    void StartRows(const std::vector<int>& rows);
    void ChooseResultsFile();
    void ShowStatus(const QString& text, bool failure);
    void UpdateCounters();
    void UpdateButtons();

    CWorkbench& m_bench;
    CMultiTerminalRun m_run;
    QString m_runFile;
    bool m_closeWhenDone = false;
    QPointer<QMessageBox> m_question;

    QLineEdit* m_file = nullptr;
    QListWidget* m_ports = nullptr;
    QCheckBox* m_allPorts = nullptr;
    QLineEdit* m_typedPort = nullptr;
    QPushButton* m_addPort = nullptr;
    QLabel* m_note = nullptr;
    QLabel* m_passed = nullptr;
    QLabel* m_failed = nullptr;
    QLabel* m_running = nullptr;
    QLabel* m_status = nullptr;
    CMultiRunRows* m_rows = nullptr;
    QPushButton* m_runButton = nullptr;
    QPushButton* m_retryButton = nullptr;
    QPushButton* m_stopButton = nullptr;
    QPushButton* m_saveButton = nullptr;
};

// Gives the main window its command kCommandId: shows the window of several terminals.
void RegisterMultiRunCommand(IFrameHost& frame);

} // namespace BATCHCMD
