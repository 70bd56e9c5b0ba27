#pragma once

#include "batch/BatchRunner.h"

#include <QDockWidget>
#include <QElapsedTimer>
#include <QHash>

class CWorkbench;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTimer;

namespace BATCHCMD {

// What the run panel asks of the run it shows.
class IBatchRunControl {
public:
    virtual ~IBatchRunControl() = default;
    // The user asked the run to stop ("停止" or Escape).
    virtual void RequestStop() = 0;
};

// A dock that shows one run as it goes: a row per step of the list with the
// file's numbering, the current row highlighted, every finished row marked done,
// failed (with the reason) or skipped (with why), "第 n/m 步", the time since the
// start, a Pause's remaining time and an upload's progress in its row, and at the
// end the line that says how the run ended. It stays open after the run to be
// read and closes with its button. Any list run on the terminal can use it.
class CBatchRunPanel : public QDockWidget, public IBatchRunObserver {
    Q_OBJECT
public:
    CBatchRunPanel(CWorkbench& bench, QWidget* parent = nullptr);

    // Shows the rows of a run about to start; control hears the stop button until Finish.
    void Begin(const CBatchCmdList& list, IBatchRunControl& control);
    // Shows how the run ended; the button then closes the panel.
    void Finish(const QString& endText);
    bool IsRunning() const { return m_control != nullptr; }

    void StepStarted(const BatchStep& step) override;
    void StepEnded(const BatchStep& step, const StepResult& result) override;
    void PauseRemaining(const BatchStep& step, int remainingMs) override;

    // What the panel shows, for the tests and the user alike.
    QString HeaderText() const;
    QString EndText() const;
    QListWidget& Rows() { return *m_rows; }
    QPushButton& Button() { return *m_button; }

private:
    void OnButton();
    void OnUploadProgress(int total, int sent);
    void ShowHeader();
    // Sets the row's text to its step text followed by a note (empty: none).
    void SetRowNote(int number, const QString& note);

    CWorkbench& m_bench;
    IBatchRunControl* m_control = nullptr;
    QLabel* m_header = nullptr;
    QListWidget* m_rows = nullptr;
    QLabel* m_end = nullptr;
    QPushButton* m_button = nullptr;
    QTimer* m_clock = nullptr;
    QElapsedTimer m_elapsed;
    qint64 m_endMs = -1;             // the run's length once it has ended
    QHash<int, QString> m_stepTexts; // by the file's step number
    int m_current = 0;
};

} // namespace BATCHCMD
