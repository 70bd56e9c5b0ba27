/*
 * A modal progress dialog for a bulk upload's worker: showing it resumes the job, and a timer
 * accepts the dialog once the job has finished. Esc or the close box pauses the job to ask whether
 * to abort, and Return and Enter are swallowed so they cannot close it.
 */
#include "link/DlgBulkSend.h"

#include "link/BulkUpload.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QTimerEvent>
#include <QVBoxLayout>

CDlgBulkSend::CDlgBulkSend(CBulkUpload& job, QWidget* parent)
    : QDialog(parent), m_job(job),
      m_text(new QLabel(QCoreApplication::translate("DlgBulkSend", "正在发送数据，请稍候"), this)),
      m_progress(new QProgressBar(this)) {
    setWindowTitle(QCoreApplication::translate("DlgBulkSend", "正在发送"));
    setWindowFlags((windowFlags() | Qt::WindowCloseButtonHint) & ~Qt::WindowContextHelpButtonHint);
    setModal(true);
    m_text->setObjectName(QStringLiteral("text"));
    m_progress->setObjectName(QStringLiteral("progress"));
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
    layout->addWidget(m_progress);
    setMinimumWidth(360);
}

void CDlgBulkSend::ShowProgress(int total, int sent) {
    // qMax keeps a total of 0 from dividing by zero, and qint64 keeps sent × 100 from overflowing;
    // for example, 1500 of 6000 bytes gives 25.
    const int percent = int(qint64(sent) * 100 / qMax(total, 1));
    m_text->setText(QCoreApplication::translate("DlgBulkSend", "共%1字节，已发送%2（%3%），请稍候...")
                        .arg(total)
                        .arg(sent)
                        .arg(percent));
    m_progress->setValue(percent);
}

void CDlgBulkSend::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The timer starts and the job resumes only while no timer id is held, so showing the dialog
    // again starts no second timer.
    if (m_timerId == 0) {
        m_timerId = startTimer(kCheckPeriodMs);
        m_job.Resume();
    }
}

void CDlgBulkSend::timerEvent(QTimerEvent* event) {
    // Timers other than the dialog's own go to the base class.
    if (event->timerId() != m_timerId) {
        QDialog::timerEvent(event);
        return;
    }
    // While the abort question is open the dialog stays, even if the last chunk went out.
    if (m_job.IsFinished() && !m_asking) {
        killTimer(m_timerId);
        accept();
    }
}

void CDlgBulkSend::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Esc and the close box end up here; the dialog itself closes only when the worker has finished.
void CDlgBulkSend::reject() {
    // Nothing happens while the question is open or after the job has finished; the timer closes
    // the dialog then.
    if (m_asking || m_job.IsFinished()) {
        return;
    }
    // The job stays paused while the question is open and is resumed afterwards, whatever the
    // answer.
    m_job.Pause();
    if (ConfirmAbort()) {
        m_job.Abort();
    }
    m_job.Resume();
}

bool CDlgBulkSend::ConfirmAbort() {
    // m_asking keeps the timer from closing the dialog, and a second reject from opening another
    // question, while the box is open.
    m_asking = true;
    QMessageBox box(
        QMessageBox::Question, windowTitle(),
        QCoreApplication::translate("DlgBulkSend", "请确认是否终止数据发送！\n如果终止了数据发送建议您重新启动终端"),
        QMessageBox::Ok | QMessageBox::Cancel, this);
    const bool abort = box.exec() == QMessageBox::Ok;
    m_asking = false;
    return abort;
}
