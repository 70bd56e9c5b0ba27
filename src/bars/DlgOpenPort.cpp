/*
 * Searches for a terminal by driving the device toolbar's port and rate boxes, one step per timer
 * tick. showEvent notes the user's choice, refreshes the boxes and starts the timer. Each tick
 * either moves to the next port and builds its rate list, or selects the next rate and tries to
 * open the link. During the blocking open, events keep being processed, so Esc or the cancel
 * button reach done, which requests the stop.
 */
#include "bars/DlgOpenPort.h"

#include "bars/BarDev.h"
#include "link/DevLink.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

CDlgOpenPort::CDlgOpenPort(CDevLink& link, CBarDev& deviceBar, QWidget* owner)
    : QDialog(owner), m_link(link), m_deviceBar(deviceBar),
      m_text(new QLabel(QCoreApplication::translate("DlgOpenPort", "正在检测..."))), m_progress(new QProgressBar),
      m_cancel(new QPushButton(QCoreApplication::translate("DlgOpenPort", "取消"))) {
    setWindowTitle(QCoreApplication::translate("DlgOpenPort", "检测终端"));
    setObjectName(QStringLiteral("DlgOpenPort"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 16);
    layout->setSpacing(10);
    m_text->setMinimumWidth(320);
    // A range of 0 … 0 makes the bar run back and forth without a value.
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    m_progress->setObjectName(QStringLiteral("Progress8020"));
    layout->addWidget(m_text);
    layout->addWidget(m_progress);
    // Enter does nothing here, so the button must not be a default button.
    m_cancel->setObjectName(QStringLiteral("Cancel"));
    m_cancel->setAutoDefault(false);
    layout->addWidget(m_cancel, 0, Qt::AlignRight);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    setFixedSize(sizeHint());
    m_timer.setInterval(kTickMs);
    connect(&m_timer, &QTimer::timeout, this, &CDlgOpenPort::OnTick);
}

QString CDlgOpenPort::StatusText() const {
    return m_text->text();
}

void CDlgOpenPort::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The flag keeps a second show from setting up and restarting the search.
    if (m_started) {
        return;
    }
    m_started = true;
    // The user's port and rate are read before the refresh, and the port order after it, so the
    // order's box indices match the refreshed box.
    m_chosenPort = m_deviceBar.PortBox()->currentText();
    m_chosenBaud = m_deviceBar.SelectedBaud();
    m_deviceBar.RefreshPorts();
    m_portOrder = m_deviceBar.SearchOrder(m_chosenPort);
    m_deviceBar.RefreshBauds();
    if (QWidget* owner = parentWidget()) {
        move(owner->geometry().center() - rect().center());
    }
    raise();
    m_timer.start();
}

void CDlgOpenPort::OnTick() {
    // The rate list starts empty, so the first tick only moves m_portPosition from -1 to 0 and
    // builds that port's rates; trying starts on the next tick.
    if (m_ratePosition >= m_rates.size()) {
        // A port that cannot be selected ends the search like running out of ports, and
        // m_searchedAll keeps that reject from counting as the user's stop.
        if (++m_portPosition >= m_portOrder.size() || m_deviceBar.SelectPortByIndex(m_portOrder[m_portPosition]) < 0) {
            m_searchedAll = true;
            reject();
            return;
        }
        const bool chosen = m_deviceBar.PortBox()->currentText() == m_chosenPort;
        m_rates = RateSearchOrder(m_deviceBar.OfferedRates(), chosen ? m_chosenBaud : 0);
        m_ratePosition = 0;
        return;
    }
    // The position moves on first, so a rate that cannot be selected or gives no connection
    // parameters is skipped, and the next tick tries the following one.
    const int baud = m_rates[m_ratePosition++];
    if (!m_deviceBar.SelectBaudByIndex(m_deviceBar.BaudBox()->findData(baud))) {
        return;
    }
    const std::optional<ConnectParams> params = m_deviceBar.GetConnectParams();
    if (!params) {
        return;
    }
    const QString portText = m_deviceBar.PortBox()->currentText();
    m_text->setText(QCoreApplication::translate("DlgOpenPort", "正在以 %1 检测 %2").arg(params->baud).arg(portText));
    // The attempt blocks this thread; the new text and the toolbar's port and
    // rate must be on the screen before it.
    m_text->repaint();
    m_deviceBar.repaint();
    Q_EMIT Attempting(portText, params->baud);
    if (Attempt(params->baud, params->devicePath)) {
        accept();
    }
}

bool CDlgOpenPort::Attempt(int baud, const QString& devicePath) {
    // No tick may start another attempt while this one lets the window answer.
    m_timer.stop();
    const CStopToken* previous = m_link.StopToken();
    m_stop.SetWaitHook([] { QCoreApplication::processEvents(); });
    m_link.SetStopToken(&m_stop);
    const bool opened = m_link.Open({baud, devicePath});
    m_link.SetStopToken(previous);
    m_stop.SetWaitHook({});
    // If Esc or the cancel button closed the dialog during the open, no further tick is started.
    if (!opened && isVisible()) {
        m_timer.start();
    }
    return opened;
}

void CDlgOpenPort::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CDlgOpenPort::done(int result) {
    m_timer.stop();
    m_stoppedByUser = result == QDialog::Rejected && !m_searchedAll;
    // Ends an attempt under way; the dialog closes when it has returned.
    m_stop.Request();
    QDialog::done(result);
}
