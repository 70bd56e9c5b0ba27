#pragma once

#include "link/PortNames.h"
#include "toolkit/MyToolBar.h"

#include <QList>

#include <functional>
#include <optional>

class CSettingsStore;
class IResultReporter;
class QComboBox;
class QMenu;

// What the device toolbar's selection names: the device, whether its text was a
// listed port rather than typed, and the rate.
struct ConnectParams {
    QString devicePath;
    QString portText; // the port as the port box shows it

    bool listed = false;
    int baud = 0;
};

// The user's choice in the device toolbar: the port box text and the rate.
struct DeviceBarChoice {
    QString portText;
    int baud = 0;
};

// The device toolbar: the connect button, the port box (ports found on the PC,
// the entry "刷新...", or a typed name) and the baud box (the rates the port can use).
class CBarDev : public CMyToolBar {
    Q_OBJECT
public:
    using PortSource = std::function<QList<PortListEntry>()>;
    using BaudMaskSource = std::function<std::optional<quint32>(const QString& devicePath)>;

    static constexpr int kId = 1003;
    static constexpr int kPortBoxId = 8000;
    static constexpr int kBaudBoxId = 8001;

    CBarDev(QAction* connectAction, CSettingsStore& settings, IResultReporter& reporter, QWidget* parent);

    // Where the port list and the settable-rate masks come from; the PC's ports and
    // CMyComPort::SettableBaudMask unless replaced.
    void SetPortSource(PortSource source) { m_portSource = std::move(source); }
    void SetBaudMaskSource(BaudMaskSource source) { m_baudMaskSource = std::move(source); }
    // Which listed ports a search leaves out; built-in ports without a UART unless replaced.
    void SetPortSkipRule(PortSkipRule rule) { m_skipRule = std::move(rule); }

    // Refills the port box, keeping the shown port (or the saved one) selected when it is still there.
    void RefreshPorts();
    // Refills the baud box with the rates the port in the port box can use.
    void RefreshBauds();
    // The port and rate to connect with; nothing when either is missing.
    std::optional<ConnectParams> GetConnectParams();
    // The box indices of the listed ports in the order a search tries them, the
    // port named chosen first (see PortSearchOrder).
    QList<int> SearchOrder(const QString& chosen) const;
    // The rates the baud box offers, highest first.
    std::vector<int> OfferedRates() const;
    // Selects a listed port and refills the baud box; -1 for the refresh entry or an index outside the list.
    int SelectPortByIndex(int index);
    // The number of ports the last RefreshPorts found.
    int PortCount() const { return int(m_ports.size()); }
    // Whether the ports have been listed at all since the bar was made.
    bool PortsListed() const { return m_portsListed; }
    int BaudCount() const;
    // Selects a baud item; an index outside the items fails and leaves no selection.
    bool SelectBaudByIndex(int index);
    int SelectedBaud() const;
    DeviceBarChoice CurrentChoice() const;
    // Puts a choice back after a detection that stepped through the boxes and found nothing.
    void RestoreChoice(const DeviceBarChoice& choice);
    // Writes the selected listed port and the selected rate to the settings.
    void SaveDeviceBarSettings();
    // A button after the boxes that opens the menu of terminal commands.
    void AddCommandMenu(QMenu* menu);
    // Both boxes can be changed only while not connected.
    void SetBoxesEnabled(bool enabled);

    QComboBox* PortBox() const { return m_portBox; }
    QComboBox* BaudBox() const { return m_baudBox; }
    QString RefreshItemText() const;

Q_SIGNALS:
    // Enter pressed in the port box.
    void ConnectRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void RefreshPortsRemembering(QString remembered);
    // On a first run: the listed port most likely to lead to a terminal, the first in the box among equals.
    int LikeliestPortIndex() const;
    void OnPortChosen(int index);
    void InsertPortSorted(const QString& name);
    void RememberPortText(const QString& text);

    CSettingsStore& m_settings;
    IResultReporter& m_reporter;
    QComboBox* m_portBox;
    QComboBox* m_baudBox;
    QList<PortListEntry> m_ports;
    PortSource m_portSource;
    BaudMaskSource m_baudMaskSource;
    PortSkipRule m_skipRule;
    // The port text shown before the user chose the refresh entry.
    QString m_shownPortText;
    bool m_refilling = false;
    bool m_portsListed = false;
};
