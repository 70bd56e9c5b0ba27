// The clock, backlight, touch and terminal baud dialogs driven through their
// controls against a scripted terminal.
#include "DialogTestTerminal.h"

#include "dialogs/ColorButton.h"
#include "dialogs/DlgSetBacklight.h"
#include "dialogs/DlgSetBaud.h"
#include "dialogs/DlgSetTime.h"
#include "dialogs/DlgSetTouch.h"
#include "dialogs/DlgTouchExp.h"
#include "link/TerminalText.h"
#include "resources/StringTable.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSlider>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QTimer>
#include <QtTest>

#include <memory>

using SettingsMap = QMap<QString, QVariant>;

namespace {

// The default colour that the clock dialog opens with and stores.
constexpr quint32 kWhite = 0xFFFFFF;
// Named for the colour that the simulator test shows it becomes, qRgb(255, 0, 0): red is carried
// in the low byte.
constexpr quint32 kRed = 0x0000FF;

// Error boxes and colour choices answered without a modal loop.
struct RecordedPrompts {
    // Builds services whose clock returns now and whose prompts only record what they are given.
    // The lambdas capture this, so the RecordedPrompts must outlive the dialog that uses them.
    ClockDialogServices Services(const QDateTime& now = {}) {
        ClockDialogServices services;
        services.now = [now] { return now; };
        // Records each error text instead of opening a modal box, so the tests can go on and count
        // the errors.
        services.errorBox = [this](QWidget*, const QString& text) { errors.append(text); };
        // Records the colour the dialog offers and answers with chosenColor; an empty chosenColor
        // stands for a cancelled choice.
        services.chooseColor = [this](QWidget*, quint32 initial) -> std::optional<quint32> {
            offeredColors.append(initial);
            return chosenColor;
        };
        return services;
    }

    QStringList errors;
    QList<quint32> offeredColors;
    // Empty unless a test sets it, so the colour choice is cancelled by default.
    std::optional<quint32> chosenColor;
};

void Click(const QWidget& dialog, int id) {
    QAbstractButton* button = Control<QAbstractButton>(dialog, id);
    QVERIFY2(button != nullptr, qPrintable(QStringLiteral("no control %1").arg(id)));
    // Near the left edge: a radio button takes clicks on its indicator and caption only.
    const int middle = button->height() / 2;
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(middle, middle));
}

// Selects all the text and deletes it, then types each character, so that the edit's validation
// sees every keystroke, as it would from a user.
void Retype(QLineEdit* edit, const QString& text) {
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

// Reduces the reporter's entries to their texts, in order, so a whole sequence of results can be
// compared at once.
QStringList Texts(const QList<RecordingReporter::Entry>& results) {
    QStringList texts;
    for (const RecordingReporter::Entry& e : results) {
        texts.append(e.text);
    }
    return texts;
}

} // namespace

class TestSettingsDialogs : public QObject {
    Q_OBJECT

private:
    // Recreated by init before each test function and each data row, so no stored choice carries
    // over from one test to the next.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QSettings> m_settings;

    // Writes each value under section/key, for example DeviceRTC/FontID, which is where the
    // dialogs read their stored choice.
    void Store(const QString& section, const SettingsMap& values) {
        for (auto it = values.begin(); it != values.end(); ++it) {
            m_settings->setValue(section + QLatin1Char('/') + it.key(), it.value());
        }
    }

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Uses an INI file in a fresh temporary directory, so childGroups() starts out empty in every
    // test.
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        m_settings = std::make_unique<QSettings>(m_dir->filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    }

    // The settings object is destroyed first, because QSettings may write its file on destruction,
    // and that must happen before the directory is removed.
    void cleanup() {
        m_settings.reset();
        m_dir.reset();
    }

    // Radio ids: 1043 and 1047 go with TimeFormat 8 and FontID 5, while 8050 and 1045 are what the
    // dialog falls back to.
    void clockOpensWithStoredChoice_data() {
        QTest::addColumn<SettingsMap>("stored");
        QTest::addColumn<int>("formatRadio");
        QTest::addColumn<int>("fontRadio");
        QTest::addColumn<QString>("x");
        QTest::addColumn<QString>("y");
        QTest::addColumn<quint32>("color");
        QTest::newRow("nothing stored") << SettingsMap{} << 8050 << 1045 << "0"
                                        << "0" << kWhite;
        QTest::newRow("stored choice")
            << SettingsMap{{"TimeFormat", 8}, {"FontID", 5}, {"PosX", 10}, {"PosY", 200}, {"Color", kRed}} << 1043
            << 1047 << "10"
            << "200" << kRed;
        // Unknown codes fall back to the default radios, but the negative X is shown as stored,
        // "-5". Y, which was not stored, reads "0".
        QTest::newRow("unknown codes and a negative position")
            << SettingsMap{{"TimeFormat", 9}, {"FontID", -1}, {"PosX", -5}} << 8050 << 1045 << "-5"
            << "0" << kWhite;
    }

    void clockOpensWithStoredChoice() {
        QFETCH(SettingsMap, stored);
        Store(QStringLiteral("DeviceRTC"), stored);
        DialogTestTerminal terminal;
        RecordedPrompts prompts;
        // The dialog only reads settings at construction, so this test sends nothing.
        CDlgSetTime dialog(terminal.commands, *m_settings, nullptr, prompts.Services());

        QFETCH(int, formatRadio);
        QFETCH(int, fontRadio);
        QVERIFY(Control<QRadioButton>(dialog, formatRadio)->isChecked());
        QVERIFY(Control<QRadioButton>(dialog, fontRadio)->isChecked());
        QTEST(Control<QLineEdit>(dialog, 8062)->text(), "x");
        QTEST(Control<QLineEdit>(dialog, 8063)->text(), "y");
        QTEST(Control<CColorButton>(dialog, 8060)->Color(), "color");
        // The second colour button, 8061, stays hidden in the clock dialog.
        QVERIFY(Control<CColorButton>(dialog, 8061)->isHidden());
        QVERIFY(terminal.sink.Sent().isEmpty());
    }

    void clockDisplayFormatIsSent() {
        DialogTestTerminal terminal;
        RecordedPrompts prompts;
        prompts.chosenColor = kRed;
        CDlgSetTime dialog(terminal.commands, *m_settings, nullptr, prompts.Services());
        ShowAndWait(dialog);

        Click(dialog, 1043);
        Click(dialog, 1047);
        Retype(Control<QLineEdit>(dialog, 8062), QStringLiteral("10"));
        Retype(Control<QLineEdit>(dialog, 8063), QStringLiteral("200"));
        Click(dialog, 8060);
        // The colour choice is offered the current colour, white, and the prompt answers with
        // kRed.
        QCOMPARE(prompts.offeredColors, QList<quint32>{kWhite});
        Click(dialog, 8065);

        // Clicking 8065 sends exactly one display packet, built from format 8, font 5, position
        // 10, 200 and the red colour; the message reports success.
        QCOMPARE(terminal.sink.Sent(), QList<QByteArray>{Hex("FD 60 00 09 01 08 05 F8 00 00 0A 00 C8 DD CC BB AA")});
        QCOMPARE(terminal.reporter.LastText(), LoadString(20544));
        QVERIFY(prompts.errors.isEmpty());
        // Sending the format does not store it.
        QVERIFY(m_settings->childGroups().isEmpty());
    }

    void clockInvalidChoiceSendsAndStoresNothing_data() {
        QTest::addColumn<QString>("x");
        QTest::addColumn<QString>("y");
        QTest::addColumn<int>("error");
        QTest::newRow("empty X") << ""
                                 << "5" << 20727;
        // When both fields are empty, only the X error appears, because X is checked before Y.
        QTest::newRow("empty X and Y reports X first") << ""
                                                       << "" << 20727;
        QTest::newRow("empty Y") << "5"
                                 << "" << 20728;
        // 65536 is one past the largest 16-bit value, so it is rejected as an X value.
        QTest::newRow("X beyond 16 bits") << "65536"
                                          << "5" << 20727;
        QTest::newRow("negative Y") << "5"
                                    << "-1" << 20728;
    }

    void clockInvalidChoiceSendsAndStoresNothing() {
        QFETCH(QString, x);
        QFETCH(QString, y);
        QFETCH(int, error);
        DialogTestTerminal terminal;
        RecordedPrompts prompts;
        CDlgSetTime dialog(terminal.commands, *m_settings, nullptr, prompts.Services());
        ShowAndWait(dialog);
        Control<QLineEdit>(dialog, 8062)->setText(x);
        Control<QLineEdit>(dialog, 8063)->setText(y);

        Click(dialog, 8065);
        // The invalid field stops the send: exactly one error is raised, no packet is written and
        // no result is reported.
        QCOMPARE(prompts.errors, QStringList{LoadString(error)});
        QVERIFY(terminal.sink.Sent().isEmpty());
        QVERIFY(terminal.reporter.results.isEmpty());

        QTest::keyClick(&dialog, Qt::Key_Escape);
        QVERIFY(!dialog.isVisible());
        // Closing with the invalid field raises the error a second time, and nothing at all is
        // stored.
        QCOMPARE(prompts.errors.size(), 2);
        QVERIFY(m_settings->childGroups().isEmpty());
    }

    // All three ways of closing, Escape, Enter in the X box and the close box, must store the
    // choice.
    void clockClosingStoresChoice_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("Escape") << "escape";
        QTest::newRow("Enter in the X box") << "enter";
        QTest::newRow("close box") << "close";
    }

    void clockClosingStoresChoice() {
        QFETCH(QString, how);
        DialogTestTerminal terminal;
        RecordedPrompts prompts;
        CDlgSetTime dialog(terminal.commands, *m_settings, nullptr, prompts.Services());
        ShowAndWait(dialog);
        // Clicking 1047 selects font 5, which closing then stores as DeviceRTC/FontID.
        Click(dialog, 1047);
        if (how == QLatin1String("escape")) {
            QTest::keyClick(&dialog, Qt::Key_Escape);
        } else if (how == QLatin1String("enter")) {
            QTest::keyClick(Control<QLineEdit>(dialog, 8062), Qt::Key_Return);
        } else {
            dialog.close();
        }

        QVERIFY(!dialog.isVisible());
        // Keys that were not chosen read back as defaults: format 0, a white colour and a
        // background of 0xFF0000.
        const ClockDisplaySettings stored = LoadClockDisplaySettings(*m_settings);
        QCOMPARE(m_settings->value("DeviceRTC/FontID").toInt(), 5);
        QCOMPARE(stored.timeFormat, 0);
        QCOMPARE(stored.color, kWhite);
        QCOMPARE(stored.bkColor, 0xFF0000u);
        QVERIFY(terminal.sink.Sent().isEmpty());
    }

    // Button 1 must accept the dialog and button 2 reject it, and both must still store the
    // choice.
    void clockButtonsCloseAndKeepTheChoice_data() {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("result");
        QTest::newRow("确定") << 1 << int(QDialog::Accepted);
        QTest::newRow("关闭") << 2 << int(QDialog::Rejected);
    }

    void clockButtonsCloseAndKeepTheChoice() {
        QFETCH(int, button);
        DialogTestTerminal terminal;
        RecordedPrompts prompts;
        CDlgSetTime dialog(terminal.commands, *m_settings, nullptr, prompts.Services());
        ShowAndWait(dialog);
        QCOMPARE(Control<QPushButton>(dialog, 1)->text(), QStringLiteral("确定"));
        QCOMPARE(Control<QPushButton>(dialog, 2)->text(), QStringLiteral("关闭"));
        Click(dialog, 1047);
        Click(dialog, button);
        QVERIFY(!dialog.isVisible());
        QTEST(dialog.result(), "result");
        QCOMPARE(m_settings->value("DeviceRTC/FontID").toInt(), 5);
        QVERIFY(terminal.sink.Sent().isEmpty());
    }

    // The PC's time is shown as the time buttons would send it, and follows the clock.
    void clockShowsThePcTimeAsItGoes() {
        DialogTestTerminal terminal;
        RecordedPrompts prompts;
        QDateTime now(QDate(2026, 12, 31), QTime(23, 59, 58));
        ClockDialogServices services = prompts.Services();
        // Captures now by reference, so moving now ahead below changes what the dialog reads on
        // its next refresh.
        services.now = [&now] { return now; };
        CDlgSetTime dialog(terminal.commands, *m_settings, nullptr, services);
        ShowAndWait(dialog);
        auto* shown = dialog.findChild<QLabel*>(QStringLiteral("PcTime"));
        QVERIFY(shown != nullptr);
        QCOMPARE(shown->text(), QStringLiteral("电脑时间：2026-12-31 23:59:58"));
        now = now.addSecs(3);
        // Three seconds after 23:59:58 on 31 December comes 00:00:01 on 1 January; QTRY waits for
        // the dialog's own refresh.
        QTRY_COMPARE(shown->text(), QStringLiteral("电脑时间：2027-01-01 00:00:01"));
    }

    void clockTimeIsSent_data() {
        QTest::addColumn<int>("button");
        QTest::addColumn<QDateTime>("now");
        // The 999 ms are dropped rather than rounded up, since rounding would carry the time into
        // the next year and change the packet.
        const QDateTime local(QDate(2026, 12, 31), QTime(23, 59, 58, 999));
        QTest::newRow("local time") << 8064 << local;
        // 08:59:58 at UTC+9 is 23:59:58 UTC on 31 December. The UTC button 8066 must therefore
        // send the same bytes as the local button 8064 does in the first row.
        QTest::newRow("UTC from a clock nine hours ahead")
            << 8066 << QDateTime(QDate(2027, 1, 1), QTime(8, 59, 58), QTimeZone(9 * 3600));
    }

    void clockTimeIsSent() {
        QFETCH(int, button);
        QFETCH(QDateTime, now);
        DialogTestTerminal terminal;
        RecordedPrompts prompts;
        CDlgSetTime dialog(terminal.commands, *m_settings, nullptr, prompts.Services(now));
        ShowAndWait(dialog);
        Click(dialog, button);
        QCOMPARE(terminal.sink.Sent(), QList<QByteArray>{Hex("FD 61 00 07 1A 0C 1F 17 3B 3A 04 DD CC BB AA")});
        QCOMPARE(terminal.reporter.LastText(), LoadString(20546));
    }

    void clockDisplayOffAndClearScreen() {
        DialogTestTerminal terminal;
        RecordedPrompts prompts;
        CDlgSetTime dialog(terminal.commands, *m_settings, nullptr, prompts.Services());
        ShowAndWait(dialog);
        // Clicking 1044 reports nothing; its packet is the all-zero display packet that heads the
        // list below.
        Click(dialog, 1044);
        QVERIFY(terminal.reporter.results.isEmpty());
        // Clicking 1040 then sends the clear-screen packet and reports result 20550.
        Click(dialog, 1040);
        QCOMPARE(terminal.sink.Sent(), (QList<QByteArray>{Hex("FD 60 00 09 00 00 00 00 00 00 00 00 00 DD CC BB AA"),
                                                          Hex("FD 02 00 00 DD CC BB AA")}));
        QCOMPARE(terminal.reporter.LastText(), LoadString(20550));
    }

    void backlightSendsEverySliderStep() {
        DialogTestTerminal terminal;
        CDlgSetBacklight dialog(terminal.link);
        ShowAndWait(dialog);
        auto* slider = Control<QSlider>(dialog, 8042);
        QCOMPARE(slider->minimum(), 0);
        QCOMPARE(slider->maximum(), 255);
        QCOMPARE(slider->value(), 255);
        QVERIFY(terminal.sink.Sent().isEmpty());

        // Home sends 0, and each of the 128 Right steps sends the new value, which makes 129
        // packets.
        QTest::keyClick(slider, Qt::Key_Home);
        for (int i = 0; i < 128; ++i) {
            QTest::keyClick(slider, Qt::Key_Right);
        }
        QList<QByteArray> sent = terminal.sink.Sent();
        QCOMPARE(sent.size(), 129);
        for (int position = 0; position < sent.size(); ++position) {
            // Byte 4 of each packet carries the slider value, so packet n carries n, from 0 up to
            // 128 (0x80).
            QCOMPARE(quint8(sent[position].at(4)), quint8(position));
        }
        QCOMPARE(sent.last(), Hex("FD 0B 00 01 80 DD CC BB AA"));

        // A drag sends at every position it passes and once more where it ends.
        slider->setSliderDown(true);
        // Moving while held down sends 200 once; releasing sends 200 again, which gives two
        // identical packets.
        slider->setSliderPosition(200);
        slider->setSliderDown(false);
        sent = terminal.sink.Sent().mid(129);
        QCOMPARE(sent, QList<QByteArray>(2, Hex("FD 0B 00 01 C8 DD CC BB AA")));

        terminal.sink.entries.clear();
        // The on and off buttons each send one packet but report no result.
        Click(dialog, 8040);
        Click(dialog, 8041);
        QCOMPARE(terminal.sink.Sent(),
                 (QList<QByteArray>{Hex("FD 0A 00 00 DD CC BB AA"), Hex("FD 09 00 00 DD CC BB AA")}));
        QVERIFY(terminal.reporter.results.isEmpty());

        // Return on the slider closes the dialog without sending anything further.
        QTest::keyClick(slider, Qt::Key_Return);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(terminal.sink.Sent().size(), 2);
    }

    void touchOpensWithStoredMode_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("radio");
        // Nothing stored opens on 1035, while the unknown value 8 falls back to 1034, the same
        // radio as stored 3.
        QTest::newRow("nothing stored") << QVariant() << 1035;
        QTest::newRow("touch off") << QVariant(3) << 1034;
        QTest::newRow("press and release") << QVariant(7) << 1038;
        QTest::newRow("unknown value") << QVariant(8) << 1034;
    }

    void touchOpensWithStoredMode() {
        QFETCH(QVariant, stored);
        if (stored.isValid()) {
            m_settings->setValue("DeviceTouch/Mode", stored);
        }
        DialogTestTerminal terminal;
        CDlgSetTouch dialog(terminal.commands, *m_settings);
        QFETCH(int, radio);
        QVERIFY(Control<QRadioButton>(dialog, radio)->isChecked());
    }

    void touchModeIsSentAndStored_data() {
        QTest::addColumn<int>("radio");
        QTest::addColumn<QByteArray>("packet");
        QTest::addColumn<int>("message");
        QTest::addColumn<int>("storedValue");
        // In these rows the stored value is the sent mode byte plus three: 00 gives 3, 04 gives 7
        // and 03 gives 6. Radio 0 means no click, so the row relies on stored 3 having preselected
        // the radio.
        QTest::newRow("stored touch off") << 0 << Hex("FD 52 00 01 00 DD CC BB AA") << 20644 << 3;
        QTest::newRow("press and release") << 1038 << Hex("FD 52 00 01 04 DD CC BB AA") << 20646 << 7;
        QTest::newRow("every 100 ms") << 1037 << Hex("FD 52 00 01 03 DD CC BB AA") << 20646 << 6;
    }

    void touchModeIsSentAndStored() {
        QFETCH(int, radio);
        m_settings->setValue("DeviceTouch/Mode", 3);
        DialogTestTerminal terminal;
        CDlgSetTouch dialog(terminal.commands, *m_settings);
        ShowAndWait(dialog);
        if (radio != 0) {
            Click(dialog, radio);
        }
        Click(dialog, 1039);
        QFETCH(QByteArray, packet);
        QCOMPARE(terminal.sink.Sent(), QList<QByteArray>{packet});
        QFETCH(int, message);
        QCOMPARE(terminal.reporter.LastText(), LoadString(message));

        // Escape stores the mode that was sent, and closing sends nothing more.
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QVERIFY(!dialog.isVisible());
        QTEST(m_settings->value("DeviceTouch/Mode").toInt(), "storedValue");
        QCOMPARE(terminal.sink.Sent().size(), 1);
    }

    void touchCalibrationByEnterOnItsButton() {
        DialogTestTerminal terminal;
        CDlgSetTouch dialog(terminal.commands, *m_settings);
        ShowAndWait(dialog);
        // Enter on a push button presses it instead of closing the dialog.
        QTest::keyClick(Control<QPushButton>(dialog, 1032), Qt::Key_Return);
        QVERIFY(dialog.isVisible());
        QCOMPARE(terminal.sink.Sent(), QList<QByteArray>{Hex("FD 50 00 04 5A A5 5A A5 DD CC BB AA")});
        QCOMPARE(terminal.reporter.LastText(), LoadString(20640));
    }

    void touchDemonstrationStopsInOrder() {
        DialogTestTerminal terminal;
        CDlgSetTouch dialog(terminal.commands, *m_settings);
        ShowAndWait(dialog);
        bool stopped = false;
        // Queued with zero delay, this runs inside the modal loop of the demonstration that
        // clicking 1033 opens. It clicks Stop (id 2) there so that Click can return.
        QTimer::singleShot(0, [&] {
            QWidget* demonstration = QApplication::activeModalWidget();
            QVERIFY(demonstration != nullptr);
            QCOMPARE(demonstration->windowTitle(), QStringLiteral("触摸体验"));
            QPushButton* stop = Control<QPushButton>(*demonstration, 2);
            QCOMPARE(stop->text(), QStringLiteral("停止"));
            QTest::mouseClick(stop, Qt::LeftButton);
            stopped = true;
        });
        Click(dialog, 1033);
        QVERIFY(stopped);

        const QList<QByteArray> sent = terminal.sink.Sent();
        // Stopping sends five packets, each followed by a result in the same order: one start
        // packet, touch off, a call with FF FF 00 00, clear screen and a stop text.
        QCOMPARE(sent.size(), 5);
        QCOMPARE(sent[0], Hex("FD 53 00 04 5A A5 5A A5 DD CC BB AA"));
        QCOMPARE(sent[1], Hex("FD 52 00 01 00 DD CC BB AA"));
        QCOMPARE(sent[2], Hex("FD 05 00 04 FF FF 00 00 DD CC BB AA"));
        QCOMPARE(sent[3], Hex("FD 02 00 00 DD CC BB AA"));
        // The text packet's command byte depends on the 32 by 32 font, and the encoded text sits
        // between the fixed fields and the trailer.
        const QByteArray text = EncodeTerminalText(QStringLiteral("触摸体验已停止"));
        QCOMPARE(sent[4], Hex("FD") + char(CDevLink::TextCommandForFont({32, 32})) + Hex("00 13 00 00 00 00") + text +
                              Hex("DD CC BB AA"));
        QCOMPARE(Texts(terminal.reporter.results), (QStringList{LoadString(20642), LoadString(20644), LoadString(20630),
                                                                LoadString(20550), LoadString(20620)}));
    }

    void touchDemonstrationWithoutTerminalSendsNothing() {
        DialogTestTerminal terminal;
        // With the link disconnected before construction, opening and leaving the demonstration
        // sends nothing and reports nothing.
        terminal.link.Disconnect();
        CDlgTouchExp demonstration(terminal.commands);
        ShowAndWait(demonstration);
        QTest::keyClick(&demonstration, Qt::Key_Escape);
        QVERIFY(!demonstration.isVisible());
        QVERIFY(terminal.sink.Sent().isEmpty());
        QVERIFY(terminal.reporter.results.isEmpty());
    }

    void baudListAndPreselection_data() {
        QTest::addColumn<int>("maxBaud");
        QTest::addColumn<int>("terminalBaud");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QString>("selected");
        const QStringList upTo57600 = {"1200", "2400", "4800", "9600", "14400", "19200", "38400", "56000", "57600"};
        QTest::newRow("MaxBaud 57600 at 38400") << 57600 << 38400 << upTo57600 << "38400";
        // With a terminal rate of 0, 19200 is preselected.
        QTest::newRow("handshake only") << 57600 << 0 << upTo57600 << "19200";
        // A present rate above MaxBaud is not in the list, so nothing is selected.
        QTest::newRow("present rate above MaxBaud") << 57600 << 115200 << upTo57600 << "";
        // With MaxBaud 1000, no listed rate fits, so the list is empty.
        QTest::newRow("MaxBaud 1000") << 1000 << 9600 << QStringList{} << "";
    }

    void baudListAndPreselection() {
        QFETCH(int, maxBaud);
        QFETCH(int, terminalBaud);
        DialogTestTerminal terminal;
        // The info is changed after the connection is made but before the dialog is built, which
        // is when the dialog reads it.
        terminal.link.Info().maxBaud = maxBaud;
        terminal.link.Info().terminalBaud = terminalBaud;
        CDlgSetBaud dialog(terminal.commands);
        auto* rates = Control<QComboBox>(dialog, 8031);
        QStringList items;
        for (int i = 0; i < rates->count(); ++i) {
            items.append(rates->itemText(i));
        }
        QTEST(items, "items");
        QTEST(rates->currentText(), "selected");
    }

    void baudOkSendsAndCloses() {
        DialogTestTerminal terminal({"Baudrate = 38400"});
        CDlgSetBaud dialog(terminal.commands);
        ShowAndWait(dialog);
        // Return on the box accepts with the preselected 38400 and sends one packet.
        QTest::keyClick(Control<QComboBox>(dialog, 8031), Qt::Key_Return);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(terminal.sink.Sent(), QList<QByteArray>{Hex("FD 01 00 05 5A A5 5A A5 06 DD CC BB AA")});
        // The terminal takes the rate when it restarts; the result says so.
        QCOMPARE(terminal.reporter.LastText(), LoadString(20540) + QStringLiteral("，请重新启动终端；重启后将以 38400 连接"));
    }

    void baudWithoutSelectionStaysOpen() {
        DialogTestTerminal terminal({"MaxBaud = 1000"});
        CDlgSetBaud dialog(terminal.commands);
        ShowAndWait(dialog);
        Click(dialog, 1);
        QVERIFY(dialog.isVisible());
        QCOMPARE(terminal.reporter.LastKind(), ResultKind::Failure);
        QCOMPARE(terminal.reporter.LastText(), LoadString(20520));
        QVERIFY(terminal.sink.Sent().isEmpty());
        // With nothing selectable, OK reports a failure, keeps the dialog open and gives focus
        // back to the rate box.
        QTRY_VERIFY(Control<QComboBox>(dialog, 8031)->hasFocus());
    }
};

QTEST_MAIN(TestSettingsDialogs)
#include "test_settings_dialogs.moc"
