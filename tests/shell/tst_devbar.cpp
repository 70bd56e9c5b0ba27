/*
 * Tests CBarDev, the toolbar's port and rate boxes, on its own, with a bar built over a port list
 * and rate masks that the test controls. MakeBar hands the bar m_ports and a mask lookup in which
 * any path without an entry gets kAnyRateCapability; each path looked up is logged in
 * m_maskQueries. init resets the settings, the two default ports and the masks before each test,
 * so each test changes only what it needs.
 */
#include "ShellTestSupport.h"

#include "link/ComPort.h"
#include "link/SimulatorPorts.h"
#include "resources/StringTable.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

class TestDeviceBar : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QList<PortListEntry> m_ports;
    QHash<QString, std::optional<quint32>> m_masks;
    QStringList m_maskQueries;

    // The sources capture this, so later edits to m_ports or m_masks show on the bar's next
    // refresh, which the refresh test relies on.
    std::unique_ptr<CBarDev> MakeBar(CSettingsStore& settings, RecordingReporter& reporter, QAction& connect) {
        auto bar = std::make_unique<CBarDev>(&connect, settings, reporter, nullptr);
        bar->SetPortSource([this] { return m_ports; });
        bar->SetBaudMaskSource([this](const QString& path) {
            m_maskQueries.append(path);
            return m_masks.value(path, kAnyRateCapability);
        });
        bar->RefreshPorts();
        bar->RefreshBauds();
        return bar;
    }

    static QStringList Items(QComboBox* box) {
        QStringList items;
        for (int i = 0; i < box->count(); ++i) {
            items.append(box->itemText(i));
        }
        return items;
    }

    // setCurrentIndex does not emit activated, which is the signal a user's pick raises, so it is
    // emitted by hand.
    static void Choose(QComboBox* box, int index) {
        box->setCurrentIndex(index);
        Q_EMIT box->activated(index);
    }

private Q_SLOTS:
    void initTestCase() { IsolateSettings(m_dir); }

    void init() {
        CSettingsStore store;
        store.Settings().clear();
        m_ports = {{"usb serial (ttyUSB0)", "/dev/ttyUSB0"}, {"Builtin (ttyS0)", "/dev/ttyS0"}};
        m_masks.clear();
        m_maskQueries.clear();
    }

    // The box is sorted by name with the refresh entry last, yet the USB adapter is chosen over
    // the built-in port; the 13 rates are those offered for any-rate capability.
    void firstRunSelectsTheLikeliestPortAnd115200() {
        CSettingsStore settings;
        RecordingReporter reporter;
        QAction connect;
        auto bar = MakeBar(settings, reporter, connect);
        QCOMPARE(Items(bar->PortBox()), QStringList({"Builtin (ttyS0)", "usb serial (ttyUSB0)", "刷新..."}));
        QCOMPARE(bar->PortBox()->currentText(), QStringLiteral("usb serial (ttyUSB0)"));
        QCOMPARE(bar->PortCount(), 2);
        QCOMPARE(bar->BaudCount(), 13);
        QCOMPARE(bar->SelectedBaud(), 115200);
        const std::optional<ConnectParams> params = bar->GetConnectParams();
        QVERIFY(params);
        QCOMPARE(params->devicePath, QStringLiteral("/dev/ttyUSB0"));
        QVERIFY(params->listed);
        QCOMPARE(params->baud, 115200);
    }

    void firstRunPrefersTheLikeliestPort_data() {
        QTest::addColumn<QList<PortListEntry>>("ports");
        QTest::addColumn<QString>("selected");
        const PortListEntry builtin{"Builtin (ttyS0)", "/dev/ttyS0"};
        const PortListEntry other{"Builtin (ttyS1)", "/dev/ttyS1"};
        const PortListEntry usb{"usb serial (ttyUSB0)", "/dev/ttyUSB0"};
        const PortListEntry acm{"Board (ttyACM0)", "/dev/ttyACM0"};
        const PortListEntry sim{"Zz simulator (sim0)", SimulatorPortFolder() + "/sim0"};
        // The rows check the ranking: a modem-class adapter beats a built-in port, a simulator
        // beats everything, and between equals the first in box order wins (ttyS0 sorts before
        // ttyS1).
        QTest::newRow("a modem-class adapter before a built-in port") << QList{other, acm, builtin}
                                                                       << acm.friendlyName;
        QTest::newRow("a simulator before everything") << QList{builtin, usb, sim} << sim.friendlyName;
        QTest::newRow("among equals the first in the box") << QList{other, builtin} << builtin.friendlyName;
    }

    void firstRunPrefersTheLikeliestPort() {
        QFETCH(QList<PortListEntry>, ports);
        QFETCH(QString, selected);
        m_ports = ports;
        CSettingsStore settings;
        RecordingReporter reporter;
        QAction connect;
        auto bar = MakeBar(settings, reporter, connect);
        QCOMPARE(bar->PortBox()->currentText(), selected);
        QCOMPARE(bar->SelectedBaud(), 115200);
    }

    // 921600 is saved but lies outside the port's mask, so no rate is selected and no connect
    // parameters can be formed.
    void portRatesFollowItsMask() {
        m_masks.insert("/dev/ttyUSB0", MaskUpTo115200());
        CSettingsStore settings;
        settings.WriteInt("Settings", "Baud", 921600);
        RecordingReporter reporter;
        QAction connect;
        auto bar = MakeBar(settings, reporter, connect);
        QCOMPARE(Items(bar->BaudBox()).first(), QStringLiteral("1200"));
        QCOMPARE(Items(bar->BaudBox()).last(), QStringLiteral("115200"));
        QCOMPARE(bar->BaudCount(), 10);
        QCOMPARE(bar->BaudBox()->currentIndex(), -1);
        QVERIFY(!bar->GetConnectParams());
    }

    // With no ports, the refresh entry is not a port, so selecting index 0 yields -1 and a failure
    // is reported.
    void noPortFoundLeavesOnlyTheRefreshEntry() {
        m_ports.clear();
        CSettingsStore settings;
        RecordingReporter reporter;
        QAction connect;
        auto bar = MakeBar(settings, reporter, connect);
        QCOMPARE(Items(bar->PortBox()), QStringList{"刷新..."});
        QCOMPARE(bar->PortBox()->currentIndex(), -1);
        QCOMPARE(reporter.LastKind(), ResultKind::Failure);
        QCOMPARE(reporter.LastText(), LoadString(20513));
        QVERIFY(!bar->GetConnectParams());
        QCOMPARE(bar->SelectPortByIndex(0), -1);
    }

    // A nullopt mask means the port's rates could not be read. The report names the port by its
    // list name.
    void aPortThatCannotBeQueriedHasNoRates() {
        m_masks.insert("/dev/ttyUSB0", std::nullopt);
        CSettingsStore settings;
        RecordingReporter reporter;
        QAction connect;
        auto bar = MakeBar(settings, reporter, connect);
        QCOMPARE(bar->BaudCount(), 0);
        QCOMPARE(reporter.LastText(), FormatString(20514, QStringLiteral("usb serial (ttyUSB0)")));
        QVERIFY(!bar->GetConnectParams());
    }

    // Index 1 is the USB adapter after sorting, and rate index 3 gives 9600. Choosing the refresh
    // entry reloads three ports plus refresh, and the shown port and rate are kept.
    void refreshReselectsTheShownPortOrNothingWhenItIsGone() {
        CSettingsStore settings;
        RecordingReporter reporter;
        QAction connect;
        auto bar = MakeBar(settings, reporter, connect);
        QCOMPARE(bar->SelectPortByIndex(1), 1);
        bar->SelectBaudByIndex(3);
        m_ports.append(PortListEntry{"Another (ttyACM0)", "/dev/ttyACM0"});
        Choose(bar->PortBox(), bar->PortBox()->count() - 1);
        QCOMPARE(bar->PortBox()->currentText(), QStringLiteral("usb serial (ttyUSB0)"));
        QCOMPARE(bar->PortBox()->count(), 4);
        QCOMPARE(bar->SelectedBaud(), 9600);

        // Now the USB adapter is gone, so after the refresh nothing is selected, and the full 13
        // rates are offered again.
        m_ports.removeLast();
        m_ports.removeFirst();
        Choose(bar->PortBox(), bar->PortBox()->count() - 1);
        QCOMPARE(bar->PortBox()->currentIndex(), -1);
        QCOMPARE(bar->BaudCount(), 13);
    }

    // Index 2 is the refresh entry and index 3 is past the end, so both are refused like -1. Under
    // the mask, index 9 is the last rate, 115200, and an index past it clears the rate selection.
    void selectingPortsAndRatesByIndex() {
        m_masks.insert("/dev/ttyUSB0", MaskUpTo115200());
        CSettingsStore settings;
        RecordingReporter reporter;
        QAction connect;
        auto bar = MakeBar(settings, reporter, connect);
        QCOMPARE(bar->SelectPortByIndex(2), -1);
        QCOMPARE(bar->SelectPortByIndex(3), -1);
        QCOMPARE(bar->SelectPortByIndex(-1), -1);
        QCOMPARE(bar->SelectPortByIndex(1), 1);
        QCOMPARE(bar->BaudCount(), 10);
        QVERIFY(bar->SelectBaudByIndex(9));
        QCOMPARE(bar->SelectedBaud(), 115200);
        QVERIFY(!bar->SelectBaudByIndex(10));
        QCOMPARE(bar->BaudBox()->currentIndex(), -1);
        QVERIFY(!bar->SelectBaudByIndex(-1));
    }

    // A saved port of "usb" ends up on the USB adapter's entry.
    void aTypedPortGetsItsOwnRatesAndIsNeverSaved() {
        CSettingsStore settings;
        settings.WriteString("Settings", "Port", "usb");
        RecordingReporter reporter;
        QAction connect;
        auto bar = MakeBar(settings, reporter, connect);
        QCOMPARE(bar->PortBox()->currentText(), QStringLiteral("usb serial (ttyUSB0)"));

        // COM7 is not listed, so it is mapped with ComPortDevicePath. Its mask is queried for that
        // path alone.
        bar->PortBox()->setEditText(QStringLiteral("COM7"));
        m_maskQueries.clear();
        const std::optional<ConnectParams> params = bar->GetConnectParams();
        QVERIFY(params);
        QVERIFY(!params->listed);
        QCOMPARE(params->devicePath, ComPortDevicePath(7));
        QCOMPARE(m_maskQueries, QStringList{ComPortDevicePath(7)});

        // A typed port is never written to the settings, but the rate still is; once a listed port
        // is chosen, its list name is saved.
        settings.WriteString("Settings", "Port", "untouched");
        bar->SelectBaudByIndex(0);
        bar->SaveDeviceBarSettings();
        QCOMPARE(settings.GetString("Settings", "Port"), QStringLiteral("untouched"));
        QCOMPARE(settings.GetInt("Settings", "Baud", 0), 1200);

        bar->SelectPortByIndex(0);
        bar->SaveDeviceBarSettings();
        QCOMPARE(settings.GetString("Settings", "Port"), QStringLiteral("Builtin (ttyS0)"));
    }

    // Return in the box's line edit asks to connect once. The box keeps its 3 entries, so the key
    // press adds no item.
    void enterInThePortBoxAsksToConnect() {
        CSettingsStore settings;
        RecordingReporter reporter;
        QAction connect;
        auto bar = MakeBar(settings, reporter, connect);
        QSignalSpy spy(bar.get(), &CBarDev::ConnectRequested);
        QTest::keyClick(bar->PortBox()->lineEdit(), Qt::Key_Return);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(bar->PortBox()->count(), 3);
    }
};

QTEST_MAIN(TestDeviceBar)
#include "tst_devbar.moc"
