// The dialogs against the terminal simulator: what the terminal does with the
// commands they send.
#include "TestSupport.h"

#include "dialogs/DlgSetBacklight.h"
#include "dialogs/DlgSetBaud.h"
#include "dialogs/DlgSetTime.h"
#include "dialogs/DlgSetTouch.h"
#include "link/DevCommands.h"
#include "pictures/DlgSavePicture.h"
#include "pictures/DlgShowPicture.h"
#include "sim/SimPty.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSlider>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// The simulator with the program's link connected to it.
struct SimTerminal {
    // Starts the simulator, then opens the link at 115200 on the device path the simulator
    // reports. A failed start or open ends the whole test run, and error holds only what Start
    // wrote.
    SimTerminal() : sim(Config()) {
        QString error;
        if (!sim.Start(error) || !link.Open({115200, sim.DevicePath()})) {
            qFatal("cannot connect to the simulator: %s", qPrintable(error));
        }
    }
    // The simulator gets eight picture slots, so a save to slot 7 fills the highest one, and
    // browsing later finds it as the last slot.
    static SimConfig Config() {
        SimConfig config;
        config.maxPictures = 8;
        config.delayTimeMs = 1000;
        return config;
    }
    // Takes a fresh snapshot on each call, which lets the QTRY_ macros poll it until the simulator
    // has acted on a command.
    SimState State() const { return sim.Snapshot().state; }

    // Declared before link, so the simulator has started before the link opens its device, and it
    // is destroyed after the link, since members are destroyed in reverse order.
    CSimPty sim;
    CDevLink link;
    RecordingReporter reporter;
    // Built from link and reporter, which are declared above it and so already exist when it is
    // constructed.
    CDevCommands commands{link, reporter};
};

template <typename Widget> Widget* Control(const QWidget& dialog, int id) {
    return dialog.findChild<Widget*>(QStringLiteral("ctl%1").arg(id));
}

// Clicks at a point half the button's height in from its top-left corner, where a radio button's
// indicator sits.
void Click(const QWidget& dialog, int id) {
    QAbstractButton* button = Control<QAbstractButton>(dialog, id);
    QVERIFY(button != nullptr);
    const int middle = button->height() / 2;
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(middle, middle));
}

void Show(QDialog& dialog) {
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
}

} // namespace

class TestDialogsSim : public QObject {
    Q_OBJECT

private slots:
    // Test mode points the standard locations at test directories, so the dialogs leave the user's
    // own files alone.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void clockDisplayAndTime() {
        SimTerminal terminal;
        QTemporaryDir dir;
        QSettings settings(dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
        ClockDialogServices services;
        const QDateTime moment(QDate(2026, 12, 31), QTime(23, 59, 58));
        // A fixed clock, so the time the dialog sends does not depend on when the test runs.
        services.now = [moment] { return moment; };
        // Every colour choice is answered with 0x0000FF; the simulator reports it as qRgb(255, 0,
        // 0), so red travels in the low byte.
        services.chooseColor = [](QWidget*, quint32) { return std::optional<quint32>(0x0000FF); };
        CDlgSetTime dialog(terminal.commands, settings, nullptr, services);
        Show(dialog);

        // 1043 and 1047 make the choice that the simulator reports as format 8 and font 5, the two
        // edits set the position to 10, 200, and 8060 opens the colour choice.
        Click(dialog, 1043);
        Click(dialog, 1047);
        Control<QLineEdit>(dialog, 8062)->setText(QStringLiteral("10"));
        Control<QLineEdit>(dialog, 8063)->setText(QStringLiteral("200"));
        Click(dialog, 8060);
        Click(dialog, 8065);
        // 8065 sends the display settings; the check waits until the simulator has turned its
        // clock display on.
        QTRY_VERIFY(terminal.State().clockDisplay.on);
        const SimClockDisplay display = terminal.State().clockDisplay;
        QCOMPARE(display.format, 8);
        QCOMPARE(display.font, 5);
        QCOMPARE(display.position, QPoint(10, 200));
        QCOMPARE(display.color, qRgb(255, 0, 0));

        // 8064 must run exactly one more command on the simulator, and none may be refused.
        const quint64 before = terminal.State().commandsRun;
        Click(dialog, 8064);
        QTRY_COMPARE(terminal.State().commandsRun, before + 1);
        QCOMPARE(terminal.State().commandsRefused, 0u);

        Click(dialog, 1044);
        QTRY_VERIFY(!terminal.State().clockDisplay.on);
    }

    void backlightAndBrightness() {
        SimTerminal terminal;
        CDlgSetBacklight dialog(terminal.link);
        Show(dialog);
        auto* slider = Control<QSlider>(dialog, 8042);
        // Home moves the slider from 255 to 0, and the simulator reports brightness 0; the 128
        // Right presses that follow step it one unit each, up to 128.
        QTest::keyClick(slider, Qt::Key_Home);
        QTRY_COMPARE(terminal.State().brightness, 0);
        for (int i = 0; i < 128; ++i) {
            QTest::keyClick(slider, Qt::Key_Right);
        }
        QTRY_COMPARE(terminal.State().brightness, 128);
        Click(dialog, 8041);
        QTRY_VERIFY(!terminal.State().backlightOn);
        Click(dialog, 8040);
        QTRY_VERIFY(terminal.State().backlightOn);
    }

    void touchModeAndDemonstration() {
        SimTerminal terminal;
        QTemporaryDir dir;
        QSettings settings(dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
        CDlgSetTouch dialog(terminal.commands, settings);
        Show(dialog);
        Click(dialog, 1038);
        Click(dialog, 1039);
        QTRY_COMPARE(terminal.State().touchMode, 4);

        // Queued with zero delay, this runs inside the modal loop that clicking 1033 opens and
        // presses Escape on the demonstration, so that Click can return.
        QTimer::singleShot(0, [] {
            if (QWidget* demonstration = QApplication::activeModalWidget()) {
                QTest::keyClick(demonstration, Qt::Key_Escape);
            }
        });
        Click(dialog, 1033);
        // Leaving the demonstration counts one experience and sets the touch mode back to 0.
        QTRY_COMPARE(terminal.State().touchExperiences, 1);
        QTRY_COMPARE(terminal.State().touchMode, 0);
        QTRY_VERIFY(terminal.State().lastCommand.startsWith(QStringLiteral("0x13")));
        QCOMPARE(terminal.State().commandsRefused, 0u);
    }

    void saveThenBrowse() {
        SimTerminal terminal;
        terminal.link.SetPollInterval(20);
        CDlgSavePicture save(terminal.commands);
        Show(save);
        // Saving is synchronous: by the time Click on OK returns, the dialog is closed and slot 7
        // of the simulator holds a picture.
        QTest::keyClicks(Control<QComboBox>(save, 8070)->lineEdit(), "7");
        Click(save, 1);
        QVERIFY(!save.isVisible());
        QCOMPARE(terminal.reporter.LastKind(), ResultKind::Success);
        QVERIFY(!terminal.sim.Slot(7).isNull());

        CDlgShowPicture browse(terminal.commands);
        Show(browse);
        // 8083 jumps to the last slot, which is 7 with eight slots, and shows it on the terminal.
        Click(browse, 8083);
        QCOMPARE(Control<QLineEdit>(browse, 8081)->text(), QStringLiteral("7"));
        QTRY_VERIFY(terminal.State().lastCommand.startsWith(QStringLiteral("0x30")));
        QCOMPARE(terminal.reporter.LastKind(), ResultKind::Success);
    }

    void terminalBaud() {
        SimTerminal terminal;
        CDlgSetBaud dialog(terminal.commands);
        Show(dialog);
        Control<QComboBox>(dialog, 8031)->setCurrentText(QStringLiteral("57600"));
        Click(dialog, 1);
        QVERIFY(!dialog.isVisible());
        // The simulator only records the new rate as pending.
        QTRY_COMPARE(terminal.State().pendingRate, 57600);
    }
};

QTEST_MAIN(TestDialogsSim)
#include "test_dialogs_sim.moc"
