#pragma once

#include <QDialog>

class CBulkUpload;
class QLabel;
class QProgressBar;

// The modal progress dialog of a bulk upload. Opening it lets the worker go;
// a 100 ms timer closes it once the worker has finished. Esc and the close box
// ask whether to abort while the worker waits; Enter does nothing.
class CDlgBulkSend : public QDialog {
    Q_OBJECT

public:
    static constexpr int kCheckPeriodMs = 100;

    explicit CDlgBulkSend(CBulkUpload& job, QWidget* parent = nullptr);

    // Shows how many of the total bytes have gone out.
    void ShowProgress(int total, int sent);

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool ConfirmAbort();

    CBulkUpload& m_job;
    QLabel* m_text;
    QProgressBar* m_progress;
    int m_timerId = 0;
    bool m_asking = false;
};
