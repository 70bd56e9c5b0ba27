/*
 * Connects an upload's worker thread to the GUI. Watch runs the progress dialog's modal loop on
 * the GUI thread. Progress, called by the worker, blocks until the GUI thread has shown the new
 * count. m_dialog is set only while that loop runs, so progress arriving outside it is dropped.
 */
#include "link/BulkSendMonitor.h"

#include "link/BulkUpload.h"
#include "link/DlgBulkSend.h"

#include <QCoreApplication>
#include <QWidget>

CBulkSendMonitor::CBulkSendMonitor(QWidget* window, QObject* parent) : QObject(parent), m_window(window) {}

void CBulkSendMonitor::Watch(CBulkUpload& job) {
    CDlgBulkSend dialog(job, m_window);
    m_dialog = &dialog;
    Q_EMIT UploadStarting(job.Mode(), &dialog);
    dialog.exec();
    // Cleared before the stack dialog is destroyed, so a late ShowProgress finds nullptr.
    m_dialog = nullptr;
    if (!job.IsFinished()) {
        // The dialog's loop was ended from outside (the application is quitting): stop
        // the worker, delivering the progress call it may be blocked in.
        job.Abort();
        while (!job.WaitFinished(CDlgBulkSend::kCheckPeriodMs)) {
            // Delivers the queued call a worker blocked in Progress waits for; without it, the
            // worker could never finish.
            QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
        }
    }
    Q_EMIT UploadEnded(job.Mode());
}

void CBulkSendMonitor::Progress(UploadMode mode, int total, int sent) {
    // Blocks the calling thread until the GUI thread has run the lambda.
    QMetaObject::invokeMethod(
        this, [this, mode, total, sent] { ShowProgress(mode, total, sent); }, Qt::BlockingQueuedConnection);
}

void CBulkSendMonitor::ShowProgress(UploadMode mode, int total, int sent) {
    if (m_dialog == nullptr) {
        return;
    }
    m_dialog->ShowProgress(total, sent);
    Q_EMIT UploadProgressed(mode, total, sent);
    m_dialog->repaint();
}

void CBulkSendMonitor::RepaintMainWindow() {
    if (m_window != nullptr) {
        m_window->window()->repaint();
    }
}
