#pragma once

#include "link/RestartWait.h"

#include <QDialog>
#include <QTimer>

class QLabel;

// After the terminal accepted a new rate: the port is closed, the user is asked
// to restart the terminal, and the link is opened at the new rate as soon as the
// terminal answers there. Accepted when it answered, rejected after a minute
// without an answer or when the user pressed "取消".
class CDlgAwaitRestart : public QDialog {
    Q_OBJECT
public:
    CDlgAwaitRestart(CDevLink& link, int baud, QWidget* owner, int limitMs = CRestartWait::kDefaultLimitMs);

    QString PromptText() const { return m_wait.PromptText(); }
    // Why the wait ended without a terminal; empty after a reconnection.
    QString FailureText() const { return m_failure; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OnTick();
    void ShowSecondsLeft();

    CRestartWait m_wait;
    QLabel* m_text;
    QLabel* m_countdown;
    QTimer m_timer;
    QString m_failure;
};
