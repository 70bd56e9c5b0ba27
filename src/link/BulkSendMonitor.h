#pragma once

#include "link/UploadMonitor.h"

#include <QObject>
#include <QPointer>

class CDlgBulkSend;
class QWidget;

// The desktop program's upload monitor: runs CDlgBulkSend modally for every
// upload and passes each write's progress to it and to the views. Lives on the
// GUI thread for the whole run.
class CBulkSendMonitor : public QObject, public IUploadMonitor {
    Q_OBJECT

public:
    // The dialogs are centred on window.
    explicit CBulkSendMonitor(QWidget* window, QObject* parent = nullptr);
    // The window the dialogs are centred on from now on.
    void SetWindow(QWidget* window) { m_window = window; }

    void Watch(CBulkUpload& job) override;
    // Called on the worker thread: waits until the GUI thread has shown the progress.
    void Progress(UploadMode mode, int total, int sent) override;
    void RepaintMainWindow() override;

Q_SIGNALS:
    // On the GUI thread before the dialog shows: a view may move it off what it draws the progress on.
    void UploadStarting(UploadMode mode, QWidget* dialog);
    // On the GUI thread after the dialog has shown a write: the picture view
    // (mode Picture) or the font view (mode Font) draws the bytes sent so far.
    void UploadProgressed(UploadMode mode, int total, int sent);
    // On the GUI thread once the dialog has closed: the view clears its progress display.
    void UploadEnded(UploadMode mode);

private:
    void ShowProgress(UploadMode mode, int total, int sent);

    QPointer<QWidget> m_window;
    CDlgBulkSend* m_dialog = nullptr;
};
