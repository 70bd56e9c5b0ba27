/*
 * Runs the device toolbar: the connect button, an editable port box and a baud box.
 * RefreshPortsRemembering fills m_ports from the port source, with one entry per friendly name,
 * and inserts the names in case-insensitive order. It adds the refresh entry last and reselects
 * the remembered port, or the likeliest one when nothing is remembered. Choosing a port refills
 * the baud box from that port's settable-rate mask. Choosing the refresh entry relists the ports
 * and restores the text kept in m_shownPortText. Ports and rates are read from and written to the
 * "Settings" section, and Enter in the port box emits ConnectRequested.
 */
#include "bars/BarDev.h"

#include "app/ResultReporter.h"
#include "app/SettingsStore.h"
#include "link/BaudTable.h"
#include "link/ComPort.h"
#include "link/SimulatorPorts.h"
#include "resources/StringTable.h"
#include "toolkit/MyTheme.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

#include <algorithm>

namespace {

const QString kSection = QStringLiteral("Settings");
constexpr int kDefaultBaud = 115200;
constexpr int kPortBoxWidth = 250;
constexpr int kBaudBoxWidth = 100;

QLabel* MakeLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

// The default sources list the PC's ports and ask CMyComPort for masks; the default skip rule
// leaves out built-in ports without a UART. Each of them can be replaced through its setter.
CBarDev::CBarDev(QAction* connectAction, CSettingsStore& settings, IResultReporter& reporter, QWidget* parent)
    : CMyToolBar(kId, QCoreApplication::translate("BarDev", "设备"), parent), m_settings(settings),
      m_reporter(reporter), m_portBox(new QComboBox), m_baudBox(new QComboBox),
      m_portSource(&CMyComPort::EnumeratePorts), m_baudMaskSource(&CMyComPort::SettableBaudMask),
      m_skipRule([](const PortListEntry& port) { return CMyComPort::IsBuiltinPortWithoutUart(port.devicePath); }) {
    AddButton(connectAction, true);
    addSeparator();

    auto* controls = new QWidget(this);
    auto* layout = new QHBoxLayout(controls);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->setSpacing(6);

    m_portBox->setObjectName(QStringLiteral("PortBox"));
    m_portBox->setEditable(true);
    m_portBox->setInsertPolicy(QComboBox::NoInsert);
    m_portBox->setFixedWidth(kPortBoxWidth);
    m_portBox->setMaxVisibleItems(5);
    m_portBox->setStatusTip(LoadPrompt(kPortBoxId));
    m_portBox->setToolTip(LoadTooltip(kPortBoxId));
    // The box hands keys to its edit field directly, past the field's filters.
    m_portBox->installEventFilter(this);
    m_portBox->lineEdit()->installEventFilter(this);

    m_baudBox->setObjectName(QStringLiteral("BaudBox"));
    m_baudBox->setFixedWidth(kBaudBoxWidth);
    m_baudBox->setMaxVisibleItems(10);
    m_baudBox->setStatusTip(LoadPrompt(kBaudBoxId));
    m_baudBox->setToolTip(LoadTooltip(kBaudBoxId));

    layout->addWidget(MakeLabel(QCoreApplication::translate("BarDev", "端口："), controls));
    layout->addWidget(m_portBox);
    layout->addSpacing(4);
    layout->addWidget(MakeLabel(QCoreApplication::translate("BarDev", "波特率："), controls));
    layout->addWidget(m_baudBox);
    addWidget(controls);

    connect(m_portBox, &QComboBox::activated, this, &CBarDev::OnPortChosen);
    connect(m_portBox, &QComboBox::currentTextChanged, this, &CBarDev::RememberPortText);
}

QString CBarDev::RefreshItemText() const {
    return LoadString(20301);
}

// Skipped while refilling and for the refresh entry itself, so choosing that entry can put back
// the text shown before it.
void CBarDev::RememberPortText(const QString& text) {
    if (!m_refilling && text != RefreshItemText()) {
        m_shownPortText = text;
    }
}

// After the relisting, the current index can be -1, for example when no ports were found, and then
// the baud box is left alone.
void CBarDev::OnPortChosen(int index) {
    if (m_portBox->itemText(index) == RefreshItemText()) {
        RefreshPortsRemembering(m_shownPortText);
    }
    if (m_portBox->currentIndex() >= 0) {
        RefreshBauds();
    }
}

void CBarDev::RefreshPorts() {
    RefreshPortsRemembering(m_portBox->currentText());
}

void CBarDev::InsertPortSorted(const QString& name) {
    // An exact, case-sensitive duplicate is not inserted a second time.
    if (m_portBox->findText(name, Qt::MatchFixedString | Qt::MatchCaseSensitive) >= 0) {
        return;
    }
    int position = 0;
    // The name goes after every item that compares equal or smaller without case. For example,
    // with "COM1" and "COM3" in the box, "com2" goes in at position 1. Names that differ only in
    // case stay in the order they arrive.
    while (position < m_portBox->count() && m_portBox->itemText(position).compare(name, Qt::CaseInsensitive) <= 0) {
        ++position;
    }
    m_portBox->insertItem(position, name);
}

void CBarDev::RefreshPortsRemembering(QString remembered) {
    // The clears and insertions below emit currentTextChanged; m_refilling keeps those passing
    // texts out of m_shownPortText.
    m_refilling = true;
    m_portsListed = true;
    m_portBox->clear();
    m_ports.clear();
    // An empty text, or the refresh entry, falls back to the saved "Port" setting.
    if (remembered.isEmpty() || remembered == RefreshItemText()) {
        remembered = m_settings.GetString(kSection, QStringLiteral("Port"));
    }
    remembered = CurrentPortName(remembered);
    for (const PortListEntry& entry : m_portSource()) {
        // When two entries share a friendly name, the later device path replaces the earlier one,
        // so the box holds one item per name.
        auto same = std::find_if(m_ports.begin(), m_ports.end(),
                                 [&](const PortListEntry& e) { return e.friendlyName == entry.friendlyName; });
        if (same != m_ports.end()) {
            same->devicePath = entry.devicePath;
        } else {
            m_ports.append(entry);
        }
        InsertPortSorted(entry.friendlyName);
    }
    int selection = -1;
    if (m_portBox->count() > 0 && remembered.isEmpty()) {
        selection = LikeliestPortIndex();
    } else if (m_portBox->count() > 0) {
        // The first item, in sorted order, that starts with the remembered text without case wins.
        // For example, "COM1" picks "COM1" before "COM10", because "COM1" sorts first.
        for (int i = 0; i < m_portBox->count() && selection < 0; ++i) {
            if (m_portBox->itemText(i).startsWith(remembered, Qt::CaseInsensitive)) {
                selection = i;
            }
        }
    } else {
        // With no ports at all, the failure 20513 is shown and the selection stays -1.
        m_reporter.ShowResult(ResultKind::Failure, 20513);
    }
    // The refresh entry is added only after the selection is chosen, so it can never be picked,
    // and it is always the last item.
    m_portBox->addItem(RefreshItemText());
    m_portBox->setCurrentIndex(selection);
    m_refilling = false;
    // Records the final text once, because every change during the refill was ignored.
    RememberPortText(m_portBox->currentText());
}

int CBarDev::LikeliestPortIndex() const {
    int best = -1;
    int bestRank = 0;
    for (int i = 0; i < m_portBox->count(); ++i) {
        for (const PortListEntry& port : m_ports) {
            // A lower rank is more likely. The strict comparison keeps the earlier box item among
            // equal ranks, and the best < 0 test makes the starting bestRank of 0 irrelevant.
            if (port.friendlyName == m_portBox->itemText(i) && (best < 0 || PortLikelihoodRank(port) < bestRank)) {
                best = i;
                bestRank = PortLikelihoodRank(port);
            }
        }
    }
    return best;
}

void CBarDev::RefreshBauds() {
    const QString portText = m_portBox->currentText();
    const std::optional<ResolvedPort> port = ResolvePortName(portText, m_ports);
    // A text that does not resolve to a port leaves the baud box exactly as it was.
    if (!port) {
        return;
    }
    // The old rate text is kept from before the clear, so the same rate can be reselected on the
    // new port.
    const QString remembered = m_baudBox->currentText();
    m_baudBox->clear();
    const std::optional<quint32> mask = m_baudMaskSource(port->devicePath);
    if (!mask) {
        // When the mask cannot be read, the box stays empty and failure 20514 names the port text.
        m_reporter.ShowResultFormatted(ResultKind::Failure, 20514, portText);
        return;
    }
    for (const BaudRow& row : BaudRowsForMask(*mask)) {
        m_baudBox->addItem(LoadString(row.textId), row.baud);
    }
    int selection = -1;
    if (!remembered.isEmpty()) {
        for (int i = 0; i < m_baudBox->count() && selection < 0; ++i) {
            if (m_baudBox->itemText(i).startsWith(remembered, Qt::CaseInsensitive)) {
                selection = i;
            }
        }
    } else {
        // With no previous rate text, the saved "Baud" (default 115200) is looked up by item data.
        // A rate the port does not offer leaves nothing selected.
        selection = m_baudBox->findData(m_settings.GetInt(kSection, QStringLiteral("Baud"), kDefaultBaud));
    }
    m_baudBox->setCurrentIndex(selection);
}

std::optional<ConnectParams> CBarDev::GetConnectParams() {
    const std::optional<ResolvedPort> port = ResolvePortName(m_portBox->currentText(), m_ports);
    if (!port) {
        return std::nullopt;
    }
    // A typed port never went through OnPortChosen, so its rates are loaded here before one is
    // read.
    if (!port->listed) {
        RefreshBauds();
    }
    const int baud = SelectedBaud();
    // SelectedBaud gives 0 when no rate is selected, and then there is nothing to connect with.
    if (baud <= 0) {
        return std::nullopt;
    }
    return ConnectParams{port->devicePath, m_portBox->currentText().trimmed(), port->listed, baud};
}

int CBarDev::SelectPortByIndex(int index) {
    if (index < 0 || index >= m_portBox->count() || m_portBox->itemText(index) == RefreshItemText()) {
        return -1;
    }
    m_portBox->setCurrentIndex(index);
    RefreshBauds();
    return index;
}

QList<int> CBarDev::SearchOrder(const QString& chosen) const {
    QList<int> indices;
    for (const PortListEntry& port : PortSearchOrder(m_ports, chosen, m_skipRule)) {
        const int index = m_portBox->findText(port.friendlyName, Qt::MatchFixedString | Qt::MatchCaseSensitive);
        // Ports that the search order names but that are no longer in the box are dropped.
        if (index >= 0) {
            indices.append(index);
        }
    }
    return indices;
}

std::vector<int> CBarDev::OfferedRates() const {
    std::vector<int> rates;
    // Walks the items from the last to the first, so the returned order is the reverse of the box
    // order.
    for (int i = m_baudBox->count() - 1; i >= 0; --i) {
        rates.push_back(m_baudBox->itemData(i).toInt());
    }
    return rates;
}

int CBarDev::BaudCount() const {
    return m_baudBox->count();
}

bool CBarDev::SelectBaudByIndex(int index) {
    if (index < 0 || index >= m_baudBox->count()) {
        // An index out of range clears the selection, and SelectedBaud then gives 0.
        m_baudBox->setCurrentIndex(-1);
        return false;
    }
    m_baudBox->setCurrentIndex(index);
    return true;
}

int CBarDev::SelectedBaud() const {
    return m_baudBox->currentIndex() >= 0 ? m_baudBox->currentData().toInt() : 0;
}

DeviceBarChoice CBarDev::CurrentChoice() const {
    return {m_portBox->currentText(), SelectedBaud()};
}

void CBarDev::RestoreChoice(const DeviceBarChoice& choice) {
    const int port = m_portBox->findText(choice.portText, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    // Only an exact listed item is selected; any other text, the refresh entry's included, goes
    // into the edit field as typed text.
    if (port >= 0 && choice.portText != RefreshItemText()) {
        m_portBox->setCurrentIndex(port);
    } else {
        m_portBox->setEditText(choice.portText);
    }
    // Clearing the rate first empties currentText, so RefreshBauds falls back to the saved rate
    // instead of the rate the search tried last. After that, the choice's own rate is reselected
    // if the port offers it.
    m_baudBox->setCurrentIndex(-1);
    RefreshBauds();
    const int baud = m_baudBox->findData(choice.baud);
    if (baud >= 0) {
        m_baudBox->setCurrentIndex(baud);
    }
}

void CBarDev::SaveDeviceBarSettings() {
    const int port = m_portBox->currentIndex();
    // A port is saved only when the shown text is exactly a listed item; typed text and the
    // refresh entry are not saved.
    const bool listedItemShown = port >= 0 && m_portBox->itemText(port) != RefreshItemText() &&
                                 m_portBox->currentText() == m_portBox->itemText(port);
    if (listedItemShown) {
        m_settings.WriteString(kSection, QStringLiteral("Port"), m_portBox->itemText(port));
    }
    if (m_baudBox->currentIndex() >= 0) {
        m_settings.WriteInt(kSection, QStringLiteral("Baud"), SelectedBaud());
    }
}

void CBarDev::AddCommandMenu(QMenu* menu) {
    auto* button = new QToolButton(this);
    button->setObjectName(QStringLiteral("DeviceMenuButton"));
    button->setText(QCoreApplication::translate("BarDev", "终端命令"));
    button->setToolTip(QCoreApplication::translate("BarDev", "终端命令"));
    button->setMenu(menu);
    button->setPopupMode(QToolButton::InstantPopup);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    addWidget(button);
}

void CBarDev::SetBoxesEnabled(bool enabled) {
    // Only the port box's state is compared, and the baud box always follows it.
    if (m_portBox->isEnabled() != enabled) {
        m_portBox->setEnabled(enabled);
        m_baudBox->setEnabled(enabled);
    }
}

bool CBarDev::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == m_portBox || watched == m_portBox->lineEdit()) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Q_EMIT ConnectRequested();
            // Returning true consumes the key, so the box does not handle Enter itself.
            return true;
        }
    }
    return CMyToolBar::eventFilter(watched, event);
}
