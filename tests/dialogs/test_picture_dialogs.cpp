// The save and browse dialogs for stored pictures, driven through their
// controls against a scripted terminal.
#include "DialogTestTerminal.h"

#include "pictures/DlgSavePicture.h"
#include "pictures/DlgShowPicture.h"
#include "pictures/SlotField.h"
#include "resources/StringTable.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

// Builds the show packet expected for a slot: fixed leading bytes, the slot as a single byte, then
// the fixed trailer. The slot must fit in one byte.
QByteArray ShowPacket(int slot) {
    return Hex("FD 30 00 02 00") + char(slot) + Hex("DD CC BB AA");
}

// Clicks the centre of the push button. If the control is missing, QVERIFY2 names its id.
void Click(const QWidget& dialog, int id) {
    QPushButton* button = Control<QPushButton>(dialog, id);
    QVERIFY2(button != nullptr, qPrintable(QStringLiteral("no control %1").arg(id)));
    QTest::mouseClick(button, Qt::LeftButton);
}

// Collects the combo box's items in list order, so they can be compared with an expected list.
QStringList ItemTexts(const QComboBox* box) {
    QStringList texts;
    for (int i = 0; i < box->count(); ++i) {
        texts.append(box->itemText(i));
    }
    return texts;
}

} // namespace

class TestPictureDialogs : public QObject {
    Q_OBJECT

private slots:
    // Pairs slot texts with capacities; -1 marks a rejected text. With capacity 8, slots 0 to 7
    // are valid, so 8 is one past the end. Leading zeros and surrounding spaces are accepted,
    // while a sign or trailing letters are not. A number too large for 32 bits is rejected rather
    // than wrapped, and capacity 0 accepts nothing.
    void slotField_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("capacity");
        QTest::addColumn<int>("slot");
        QTest::newRow("highest slot") << "7" << 8 << 7;
        QTest::newRow("lowest slot") << "0" << 8 << 0;
        QTest::newRow("one past the highest") << "8" << 8 << -1;
        QTest::newRow("leading zeros") << "007" << 8 << 7;
        QTest::newRow("surrounding spaces") << " 3 " << 8 << 3;
        QTest::newRow("empty") << "" << 8 << -1;
        QTest::newRow("sign") << "-1" << 8 << -1;
        QTest::newRow("letters after digits") << "3a" << 8 << -1;
        QTest::newRow("beyond 32 bits") << "99999999999" << 65536 << -1;
        QTest::newRow("no slots at all") << "0" << 0 << -1;
    }

    void slotField() {
        QFETCH(QString, text);
        QFETCH(int, capacity);
        // The range is built from the capacity first, and the text is then read against that
        // range.
        QTEST(ReadSlotField(text, SlotRangeForCapacity(capacity)), "slot");
    }

    void saveListsEverySlot_data() {
        QTest::addColumn<int>("capacity");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("eight slots") << 8 << QStringList{"0", "1", "2", "3", "4", "5", "6", "7"};
        QTest::newRow("no slots") << 0 << QStringList{};
    }

    // The terminal's info reports MaxPictures. The dialog lists one item per slot, starting at 0,
    // and selects none of them.
    void saveListsEverySlot() {
        QFETCH(int, capacity);
        DialogTestTerminal terminal({QStringLiteral("MaxPictures = %1").arg(capacity)});
        CDlgSavePicture dialog(terminal.commands);
        auto* slotBox = Control<QComboBox>(dialog, 8070);
        QTEST(ItemTexts(slotBox), "items");
        QCOMPARE(slotBox->currentText(), QString());
    }

    void saveRejectsInvalidSlotThenSaves() {
        DialogTestTerminal terminal({"MaxPictures = 8"});
        CDlgSavePicture dialog(terminal.commands);
        ShowAndWait(dialog);
        QLineEdit* edit = Control<QComboBox>(dialog, 8070)->lineEdit();

        // The box's validator drops the letter and keeps 8, which lies outside 0-7. OK then
        // reports the failure with the valid range, keeps the dialog open and sends nothing.
        QTest::keyClicks(edit, "x8");
        QCOMPARE(edit->text(), QStringLiteral("8"));
        Click(dialog, 1);
        QVERIFY(dialog.isVisible());
        QCOMPARE(terminal.reporter.LastKind(), ResultKind::Failure);
        QCOMPARE(terminal.reporter.LastText(), QStringLiteral("图象编号无效 (0-7)"));
        QVERIFY(terminal.sink.Sent().isEmpty());

        // From here on, the scripted peer answers the save packet for slot 7 with a single byte.
        terminal.peer.Expect(Hex("FD 32 00 02 00 07 DD CC BB AA"), Hex("07"));
        // Backspace removes the 8, and Return in the box presses the default button.
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClick(edit, Qt::Key_7);
        QTest::keyClick(edit, Qt::Key_Return);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(terminal.reporter.LastKind(), ResultKind::Success);
        QCOMPARE(terminal.reporter.LastText(), QStringLiteral("保存图象完毕，已保存到 7 区"));
        // Typing added no items, so the list still holds the eight slots.
        QCOMPARE(Control<QComboBox>(dialog, 8070)->count(), 8);
    }

    void saveClosesAfterFailedSave() {
        DialogTestTerminal terminal({"MaxPictures = 8"});
        // No packet is expected, so the peer stays silent; only two read attempts are made before
        // the save gives up.
        terminal.link.SetReadAttempts(2);
        CDlgSavePicture dialog(terminal.commands);
        ShowAndWait(dialog);
        // Index 3 is slot 3, because the items start at 0.
        Control<QComboBox>(dialog, 8070)->setCurrentIndex(3);
        Click(dialog, 1);
        // The dialog closes even though the save failed.
        QVERIFY(!dialog.isVisible());
        // Not one byte came back: the text says why that may be.
        QCOMPARE(terminal.reporter.LastText(),
                 QStringLiteral("保存图象失败（3 区），请查看通信日志（%1）").arg(SilentTerminalText()));
    }

    void saveEscapeSendsNothing() {
        DialogTestTerminal terminal({"MaxPictures = 8"});
        CDlgSavePicture dialog(terminal.commands);
        ShowAndWait(dialog);
        QTest::keyClicks(Control<QComboBox>(dialog, 8070)->lineEdit(), "3");
        // Escape cancels: nothing is sent and nothing is reported, even though a valid slot was
        // typed.
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QVERIFY(!dialog.isVisible());
        QVERIFY(terminal.sink.Sent().isEmpty());
        QVERIFY(terminal.reporter.results.isEmpty());
    }

    void browseButtons() {
        DialogTestTerminal terminal;
        CDlgShowPicture dialog(terminal.commands);
        ShowAndWait(dialog);
        // The default info gives slots 0 to 63. The field starts at 0, and merely showing the
        // dialog sends nothing.
        QCOMPARE(Control<QLineEdit>(dialog, 8081)->text(), QStringLiteral("0"));
        QVERIFY(terminal.sink.Sent().isEmpty());

        for (int i = 0; i < 3; ++i) {
            // 8082 steps forward, showing 1, 2 and 3 as each is reached; 8084 then jumps back to
            // slot 0 and shows it.
            Click(dialog, 8082);
        }
        Click(dialog, 8084);
        QCOMPARE(terminal.sink.Sent(), (QList<QByteArray>{ShowPacket(1), ShowPacket(2), ShowPacket(3), ShowPacket(0)}));
        QCOMPARE(terminal.reporter.LastText(), QStringLiteral("显示图象完毕：0 区"));

        // At either end the field keeps the slot shown last and nothing more is sent.
        terminal.sink.entries.clear();
        // At slot 0, 8085 would step below the lower end, so it sends nothing. 8083 jumps to 63
        // and shows it. At 63, 8082 would step past the upper end, so it sends nothing.
        Click(dialog, 8085);
        Click(dialog, 8083);
        Click(dialog, 8082);
        QCOMPARE(Control<QLineEdit>(dialog, 8081)->text(), QStringLiteral("63"));
        QCOMPARE(terminal.sink.Sent(), QList<QByteArray>{ShowPacket(63)});
    }

    void browseTypingShowsEachValidNumber() {
        DialogTestTerminal terminal;
        CDlgShowPicture dialog(terminal.commands);
        ShowAndWait(dialog);
        QLineEdit* field = Control<QLineEdit>(dialog, 8081);
        // Each keystroke that leaves a valid number shows that slot: 1 after the first key, 12
        // after the second.
        field->selectAll();
        QTest::keyClicks(field, "12");
        QCOMPARE(terminal.sink.Sent(), (QList<QByteArray>{ShowPacket(1), ShowPacket(12)}));

        terminal.sink.entries.clear();
        // The first Backspace leaves 1, which is shown; the second leaves the field empty, which
        // reports a failure with the range 0-63 instead of sending.
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClick(field, Qt::Key_Backspace);
        QCOMPARE(terminal.sink.Sent(), QList<QByteArray>{ShowPacket(1)});
        QCOMPARE(terminal.reporter.LastKind(), ResultKind::Failure);
        QCOMPARE(terminal.reporter.LastText(), QStringLiteral("图象编号无效 (0-63)"));

        terminal.sink.entries.clear();
        const int failures = int(terminal.reporter.results.size());
        // Stepping from an empty field adds exactly one failure, sends nothing and leaves the
        // field empty.
        Click(dialog, 8082);
        QCOMPARE(terminal.reporter.results.size(), failures + 1);
        QCOMPARE(field->text(), QString());
        QVERIFY(terminal.sink.Sent().isEmpty());
    }

    void browseWithoutSlotsReportsAtOnce() {
        DialogTestTerminal terminal({"MaxPictures = 0"});
        CDlgShowPicture dialog(terminal.commands);
        // With no slots, the constructor reports the failure before the dialog is even shown.
        QCOMPARE(terminal.reporter.LastKind(), ResultKind::Failure);
        QCOMPARE(terminal.reporter.LastText(), QStringLiteral("该终端没有图象存储位置"));
        ShowAndWait(dialog);
        Click(dialog, 8084);
        // Clicking 8084 adds a second report rather than sending a packet.
        QCOMPARE(terminal.reporter.results.size(), 2);
        QVERIFY(terminal.sink.Sent().isEmpty());
    }

    void browseEnterCloses() {
        DialogTestTerminal terminal;
        CDlgShowPicture dialog(terminal.commands);
        ShowAndWait(dialog);
        // Return in the field closes the dialog without showing the slot typed in it.
        QTest::keyClick(Control<QLineEdit>(dialog, 8081), Qt::Key_Return);
        QVERIFY(!dialog.isVisible());
        QVERIFY(terminal.sink.Sent().isEmpty());
    }
};

QTEST_MAIN(TestPictureDialogs)
#include "test_picture_dialogs.moc"
