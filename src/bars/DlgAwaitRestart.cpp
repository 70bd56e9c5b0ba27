/*
 * Waits in a modal dialog for the terminal to answer again after a restart, at the given rate. Its
 * timer starts only once the dialog is shown, and each tick stops it, makes one blocking attempt
 * through m_wait, and then accepts, rejects or restarts it. m_failure holds the message for the
 * way the dialog ended: it is cleared on success, says the time ran out when the limit passes, and
 * otherwise keeps the cancel message set here, so pressing Cancel reports that one.
 */
#include "bars/DlgAwaitRestart.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

CDlgAwaitRestart::CDlgAwaitRestart(CDevLink& link, int baud, QWidget* owner, int limitMs)
    : QDialog(owner), m_wait(link, baud, limitMs), m_text(new QLabel), m_countdown(new QLabel) {
    setWindowTitle(QCoreApplication::translate("DlgAwaitRestart", "等待终端重新启动"));
    setObjectName(QStringLiteral("DlgAwaitRestart"));
    m_text->setText(m_wait.PromptText());
    m_text->setObjectName(QStringLiteral("Prompt"));
    auto* progress = new QProgressBar;
    // A range of 0 … 0 makes the bar run back and forth without a value.
    progress->setRange(0, 0);
    progress->setTextVisible(false);
    auto* cancel = new QPushButton(QCoreApplication::translate("DlgAwaitRestart", "取消"));
    cancel->setObjectName(QStringLiteral("Cancel"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 16);
    layout->setSpacing(10);
    layout->addWidget(m_text);
    layout->addWidget(m_countdown);
    layout->addWidget(progress);
    layout->addWidget(cancel, 0, Qt::AlignRight);
    ShowSecondsLeft();
    m_failure = QCoreApplication::translate("DlgAwaitRestart", "已取消等待；终端重新启动后，请以 %1 连接").arg(baud);
    m_timer.setInterval(CRestartWait::kPauseMs);
    connect(&m_timer, &QTimer::timeout, this, &CDlgAwaitRestart::OnTick);
}

void CDlgAwaitRestart::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Starting here, not in the constructor, keeps attempts from running before the dialog is on
    // screen.
    m_timer.start();
}

void CDlgAwaitRestart::ShowSecondsLeft() {
    m_countdown->setText(QCoreApplication::translate("DlgAwaitRestart", "正在以 %1 等待终端应答（还剩 %2 秒）")
                             .arg(m_wait.Baud())
                             .arg(m_wait.SecondsLeft()));
}

void CDlgAwaitRestart::OnTick() {
    // An attempt blocks this thread for up to a few seconds; no tick starts during it.
    m_timer.stop();
    // Success clears the failure text, so a caller that finds m_failure empty can treat the wait
    // as having succeeded.
    if (m_wait.TryOnce()) {
        m_failure.clear();
        accept();
        return;
    }
    if (m_wait.TimeIsUp()) {
        m_failure =
            QCoreApplication::translate("DlgAwaitRestart", "一分钟内终端没有以 %1 应答，请确认终端已重新启动后再连接")
                .arg(m_wait.Baud());
        reject();
        return;
    }
    ShowSecondsLeft();
    // Once the dialog is hidden, the timer is not started again.
    if (isVisible()) {
        m_timer.start();
    }
}
