#pragma once

#include "link/StopToken.h"

#include <QDialog>
#include <QTimer>

#include <vector>

class CBarDev;
class CDevLink;
class QLabel;
class QProgressBar;
class QPushButton;

// The detection dialog: one tick at a time it selects a port and a rate in the
// device toolbar and tries to open the link with them. The port chosen in the
// toolbar comes first, its chosen rate ahead of the others; then the other ports
// in the device bar's search order, every rate of a port from the highest down. Accepted when a terminal answered,
// rejected when every port was tried or the user pressed Esc or "取消". The window
// answers during an attempt, and Esc or "取消" end the attempt under way.
class CDlgOpenPort : public QDialog {
    Q_OBJECT
public:
    static constexpr int kTickMs = 10;

    CDlgOpenPort(CDevLink& link, CBarDev& deviceBar, QWidget* owner);

    QString StatusText() const;
    // True when the user ended the search before every port was tried.
    bool StoppedByUser() const { return m_stoppedByUser; }

Q_SIGNALS:
    // An attempt starts on this port (its display text) at this rate.
    void Attempting(const QString& portText, int baud);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void done(int result) override;

private:
    void OnTick();
    // Tries one port and rate with the window answering meanwhile.
    bool Attempt(int baud, const QString& devicePath);

    CDevLink& m_link;
    CBarDev& m_deviceBar;
    QLabel* m_text;
    QProgressBar* m_progress;
    QPushButton* m_cancel;
    QTimer m_timer;
    // The user's port and rate when the search started.
    QString m_chosenPort;
    int m_chosenBaud = 0;
    // The box indices of the ports to try, and the rates of the port being tried.
    QList<int> m_portOrder;
    qsizetype m_portPosition = -1;
    std::vector<int> m_rates;
    size_t m_ratePosition = 0;
    bool m_started = false;
    bool m_searchedAll = false;
    bool m_stoppedByUser = false;
    CStopToken m_stop;
};
