// The batch configuration dialog and its parameter pages, driven through their
// controls: drags, the pages, the keyboard, the context menu, saving, and the
// main window's two commands.
#include "BatchCfgFixture.h"

#include "../shell/ShellTestSupport.h"

#include "app/RecentFileList.h"
#include "app/RememberedFolders.h"
#include "batch/BatchCfgCommands.h"
#include "batch/BatchCmdCfg.h"
#include "batch/BatchCmdPage.h"
#include "batch/BatchCmdTree.h"
#include "batch/BatchFile.h"
#include "dialogs/ColorButton.h"
#include "resources/StringTable.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDrag>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace BATCHCMD;

// Registers the record and list types with Qt's meta-type system, which QTest::addColumn and
// QFETCH need to carry them as data columns in pages_data and pages.
Q_DECLARE_METATYPE(BATCHCMD::CBatchCmdData)
Q_DECLARE_METATYPE(BATCHCMD::CBatchCmdList)


class TestBatchCfg : public QObject {
    Q_OBJECT

private slots:
    void drags_data();
    void drags();
    void refusingPageBlocksSelectionDragAndSave();
    void foreignDropsRefused();
    void pages_data();
    void pages();
    void textStoresOnceSizeChosen();
    void browseButtonsUseTheirFolders();
    void enterClosesNothingEscapeCloses();
    void keyboardEdits();
    void contextMenuDeletes();
    void saveWritesTreeOrder();
    void failedSaveKeepsDialogOpen();
    void frameCommands();
};

// Fills the table for drags. Source names the tree the drag starts in. Dragged is the name-column
// text of the dragged item. Target says where it is released: "item N" is the N-th row of the
// selected tree counted from 1, "empty" is below its rows, "itself" is the dragged item, and
// anything else is the available tree. After is the selected tree's names afterwards. Selected is
// the name expected to end selected, or empty when none is checked.
void TestBatchCfg::drags_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("dragged");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QString>("selected");

    // The name-column texts of ThreeCommands' anchor, pause and message records, and of the
    // clear-screen command, which only the available tree holds.
    const QString mark = QStringLiteral("[电脑] 重复标记");
    const QString pause = QStringLiteral("[电脑] 暂停");
    const QString message = QStringLiteral("[电脑] 显示提示消息框");
    const QString clear = QStringLiteral("[终端] 清除屏幕");

    // Item 2 is the pause at row 1, so the copied clear lands at row 1 and pushes pause and
    // message down.
    QTest::newRow("available onto item 2 of 3 goes before it")
        << "available" << clear << "item 2" << QStringList{mark, clear, pause, message} << clear;
    QTest::newRow("available onto empty space is appended")
        << "available" << clear << "empty" << QStringList{mark, pause, message, clear} << clear;
    // The available tree is not a batch, so nothing is copied and nothing is expected selected.
    QTest::newRow("available released in the available list does nothing")
        << "available" << clear << "available list" << QStringList{mark, pause, message} << QString();
    // The empty selected name makes drags check for no selection and the hint label instead of a
    // page.
    QTest::newRow("selected into the available list is deleted")
        << "selected" << pause << "available list" << QStringList{mark, message} << QString();
    QTest::newRow("selected onto empty space moves to the end")
        << "selected" << mark << "empty" << QStringList{pause, message, mark} << mark;
    // Item 1 is the mark at row 0, so the message moved there becomes the first row.
    QTest::newRow("selected onto another item goes before it")
        << "selected" << message << "item 1" << QStringList{message, mark, pause} << message;
    QTest::newRow("selected onto itself does nothing")
        << "selected" << pause << "itself" << QStringList{mark, pause, message} << pause;
}

// Builds the three-command batch, finds the dragged item by its shown name, and turns the target
// word into a point. Drag then presses, moves and drops. The checks cover the rows, the dialog's
// batch size and what is left selected.
void TestBatchCfg::drags() {
    QFETCH(QString, source);
    QFETCH(QString, dragged);
    QFETCH(QString, target);
    QFETCH(QStringList, after);
    QFETCH(QString, selected);

    CfgFixture f(ThreeCommands());
    // Any source other than "available" starts from the selected tree.
    QTreeWidget* from = source == "available" ? f.Available() : f.Selected();
    QTreeWidgetItem* item = ItemNamed(from, dragged);
    QVERIFY(item != nullptr);

    QPoint point;
    // "item 2".mid(5) is "2", minus 1 gives row 1. The point is mapped from the viewport into
    // dialog coordinates because Drag sends its enter, move and drop events to the dialog.
    if (target.startsWith("item ")) {
        QTreeWidgetItem* onto = f.Selected()->topLevelItem(target.mid(5).toInt() - 1);
        point = f.Selected()->viewport()->mapTo(f.dialog.get(), ItemCentre(f.Selected(), onto));
    } else if (target == "itself") {
        point = f.Selected()->viewport()->mapTo(f.dialog.get(), ItemCentre(f.Selected(), item));
    } else if (target == "empty") {
        // Ten pixels in and five up from the viewport's bottom-left corner, below the three rows
        // when they do not fill the viewport.
        point = f.Selected()->viewport()->mapTo(f.dialog.get(),
                                                f.Selected()->viewport()->rect().bottomLeft() + QPoint(10, -5));
    } else {
        // The remaining target, "available list", is the centre of the available tree's viewport.
        point = f.Available()->viewport()->mapTo(f.dialog.get(), f.Available()->viewport()->rect().center());
    }

    const DragOutcome outcome = Drag(f, from, item, point);
    // Started is only set inside the replaced exec step, so it proves the tree itself began the
    // drag.
    QVERIFY(outcome.started);
    QCOMPARE(Names(f.Selected()), after);
    // The dialog's batch must keep the same count as the rows shown, so tree and batch cannot
    // drift apart.
    QCOMPARE(f.dialog->Batch().size(), size_t(after.size()));
    // A copied or moved command ends selected with its page shown; a deleted one leaves the hint.
    if (!selected.isEmpty() && source == "selected") {
        // Column 1 is the selected tree's name column, because its rows also show a number (see
        // NameColumn).
        QCOMPARE(f.Selected()->SelectedItem()->text(1), selected);
        QVERIFY(f.dialog->CurrentPage() != nullptr);
    }
    if (source == "available" && !selected.isEmpty()) {
        QCOMPARE(f.Selected()->SelectedItem()->text(1), selected);
        // Comparing the row index with the expected list tells the new copy apart from an older
        // item showing the same name.
        QCOMPARE(f.Selected()->indexOfTopLevelItem(f.Selected()->SelectedItem()), after.indexOf(selected));
        QVERIFY(Shown(f.dialog->CurrentPage()));
        // After a copy from the available tree, keyboard focus is expected in the selected tree.
        QVERIFY(f.Selected()->hasFocus());
    }
    if (target == "available list" && source == "selected") {
        QCOMPARE(f.Selected()->SelectedItem(), nullptr);
        QVERIFY(Shown(Ctl<QLabel>(*f.dialog, 8500)));
    }
    // No drop target may remain once the drag ends, whichever case was taken.
    QCOMPARE(f.Selected()->DropTarget(), nullptr);
}

// A page whose field does not store must hold the selection where it is. It must also stop a drag
// from the selected tree and a save, each time showing the invalid-pause failure. Once mended, the
// same click must store the value.
void TestBatchCfg::refusingPageBlocksSelectionDragAndSave() {
    CfgFixture f(ThreeCommands());
    QTreeWidgetItem* pause = f.Selected()->topLevelItem(1);
    ClickItem(f.Selected(), pause);
    // 8580 is the pause page's delay field, which shows the 500 of ThreeCommands.
    QLineEdit* elapse = Ctl<QLineEdit>(*f.dialog, 8580);
    QVERIFY(Shown(elapse));
    QCOMPARE(elapse->text(), QStringLiteral("500"));
    // The field takes digits only from the keyboard; letters can still arrive by other ways.
    elapse->setText(QStringLiteral("abc"));

    // The text the message line is expected to show when the pause field does not store.
    const QString invalidPause = LoadString(20725);
    // Clicking the message row first tries to store the shown page; the refusal keeps the pause
    // row selected.
    ClickItem(f.Selected(), f.Selected()->topLevelItem(2));
    QCOMPARE(f.Selected()->SelectedItem(), pause);
    QCOMPARE(f.Rejections(), QStringList{invalidPause});
    QVERIFY(Shown(elapse));

    // The point is the available tree's corner in dialog coordinates. The drag is refused before
    // it starts, so the replaced exec step never runs.
    const DragOutcome drag =
        Drag(f, f.Selected(), f.Selected()->topLevelItem(0), f.Available()->mapTo(f.dialog.get(), QPoint(5, 5)));
    QVERIFY(!drag.started);
    QCOMPARE(f.Rejections().last(), invalidPause);
    QCOMPARE(f.Selected()->SelectedItem(), pause);
    QCOMPARE(f.Selected()->currentItem(), pause);

    // A path the save prompt would return. The empty saveStarts afterwards proves the prompt was
    // never reached.
    f.savePath = QDir(QDir::tempPath()).filePath(QStringLiteral("never-written.obf"));
    QTest::mouseClick(Ctl<QPushButton>(*f.dialog, 8501), Qt::LeftButton);
    QVERIFY(f.saveStarts.isEmpty());
    QCOMPARE(f.Rejections().last(), invalidPause);
    // Text numbers are cleared before comparing, so only the command fields decide that nothing
    // was stored.
    QVERIFY(WithoutTexts(f.dialog->Batch()) == ThreeCommands());

    // Mended, the same click goes through and stores the new value.
    elapse->setText(QStringLiteral("20"));
    ClickItem(f.Selected(), f.Selected()->topLevelItem(2));
    QCOMPARE(f.Selected()->SelectedItem(), f.Selected()->topLevelItem(2));
    // The second record is the pause, now holding the typed 20.
    QCOMPARE(std::next(f.dialog->Batch().begin())->elapse, 20);
}

// Drops the dialog did not start must be refused at enter, move and drop alike, and must leave the
// batch unchanged.
void TestBatchCfg::foreignDropsRefused() {
    CfgFixture f(ThreeCommands());
    // A point inside the selected tree's viewport, in the dialog coordinates the events are sent
    // in.
    const QPoint onList = f.Selected()->viewport()->mapTo(f.dialog.get(), QPoint(10, 10));

    QMimeData file;
    file.setUrls({QUrl::fromLocalFile(QDir::tempPath() + QStringLiteral("/a.obf"))});
    // The private format, but not from a drag this dialog started (another window of the program).
    QMimeData stray;
    stray.setData(CBatchCmdCfg::kDragFormat, QByteArray());
    for (const QMimeData* data : {&file, &stray}) {
        QDragEnterEvent enter(onList, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(f.dialog.get(), &enter);
        QVERIFY(!enter.isAccepted());
        QDragMoveEvent move(onList, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(f.dialog.get(), &move);
        QVERIFY(!move.isAccepted());
        // Calling Drop directly checks the drop path itself, not only the refused enter and move.
        QCOMPARE(f.dialog->Drop(data, onList), Qt::IgnoreAction);
    }
    QVERIFY(WithoutTexts(f.dialog->Batch()) == ThreeCommands());
}

// Fills the table for pages. Each row gives a batch whose last record's page gets shown and the
// terminal's maximum baud rate. It lists control probes, the string number of the expected failure
// (0 when storing succeeds) and the record expected last after storing.
void TestBatchCfg::pages_data() {
    QTest::addColumn<CBatchCmdList>("batch");
    QTest::addColumn<int>("maxBaud");
    QTest::addColumn<QStringList>("controls");
    QTest::addColumn<int>("rejection");
    QTest::addColumn<CBatchCmdData>("stored");

    // Controls: "id=text" compares the shown text (a list's current text, an edit's
    // text), "id=checked"/"id=unchecked", "id=hidden", "id=count N" for a list's entries.
    const CBatchCmdData mode5 = Record(CmdKind::SetMode, [](CBatchCmdData& r) { r.mode = 5; });
    // Mode 5 matches neither radio button. Storing the page anyway writes mode 1, as the stored
    // column shows.
    QTest::newRow("mode 5 checks neither choice")
        << CBatchCmdList{mode5} << 115200 << QStringList{"8520=unchecked", "8521=unchecked"} << 0
        << Record(CmdKind::SetMode, [](CBatchCmdData& r) { r.mode = 1; });
    const CBatchCmdData freshBaud = Record(CmdKind::SetBaud);
    // A fresh baud of 0 leaves the rate list blank with 10 rates offered at 115200. Storing fails
    // with string 20720 and the record stays as it was.
    QTest::newRow("baud 0 shows no rate and cannot be stored")
        << CBatchCmdList{freshBaud} << 115200 << QStringList{"8522=", "8522=count 10"} << 20720 << freshBaud;
    // The terminal's maximum of 921600 raises the rates offered to 13 and keeps the chosen rate on
    // storing.
    QTest::newRow("PC baud on a 921600 terminal: every rate")
        << CBatchCmdList{Record(CmdKind::SetPCBaud, [](CBatchCmdData& r) { r.baud = 921600; })} << 921600
        << QStringList{"8522=921600", "8522=count 13"} << 0
        << Record(CmdKind::SetPCBaud, [](CBatchCmdData& r) { r.baud = 921600; });
    const CBatchCmdData save7 = Record(CmdKind::SavePicture, [](CBatchCmdData& r) { r.id = 7; });
    // The send-picture record points at the running program's own file. The save-picture page
    // after it hides controls 8532 to 8536 and shows only the slot field 8531.
    QTest::newRow("save picture after send picture shows the slot only")
        << CBatchCmdList{Record(CmdKind::SendPicture,
                                [](CBatchCmdData& r) { r.path = QCoreApplication::applicationFilePath(); }),
                         save7}
        << 115200 << QStringList{"8532=hidden", "8533=hidden", "8534=hidden", "8535=hidden", "8536=hidden", "8531=7"}
        << 0 << save7;
    const CBatchCmdData pauseMinus1 = Record(CmdKind::Pause, [](CBatchCmdData& r) { r.elapse = -1; });
    // -1 as an unsigned 32-bit number is 4294967295, the text the field shows. Storing it gives
    // back -1.
    QTest::newRow("pause -1 comes back unchanged")
        << CBatchCmdList{pauseMinus1} << 115200 << QStringList{"8580=4294967295"} << 0 << pauseMinus1;
    const CBatchCmdData slotMinus1 = Record(CmdKind::ShowPicture, [](CBatchCmdData& r) { r.id = -1; });
    // The slot field wraps -1 the same way, and the picture path field 8533 stays hidden.
    QTest::newRow("slot -1 comes back unchanged")
        << CBatchCmdList{slotMinus1} << 115200 << QStringList{"8531=4294967295", "8533=hidden"} << 0 << slotMinus1;
    const CBatchCmdData text20 = Record(CmdKind::ShowText, [](CBatchCmdData& r) {
        r.font = {20, 20};
        r.position = {40, 20};
        r.text = u"hello";
    });
    // A 20 x 20 font is not in the size list, so the list shows no text and storing fails with
    // string 20724.
    QTest::newRow("text in a size not offered shows no size")
        << CBatchCmdList{text20} << 115200 << QStringList{"8550=", "8551=hello"} << 20724 << text20;
    // No probes; the fresh record must store unchanged.
    QTest::newRow("fresh colours store black")
        << CBatchCmdList{Record(CmdKind::SetColor)} << 115200 << QStringList{} << 0 << Record(CmdKind::SetColor);
    const CBatchCmdData font = Record(CmdKind::SendFont, [](CBatchCmdData& r) { r.size = {65535, 65535}; });
    // 65535 x 65535 matches none of the 5 sizes. The failure is the size's 20724 even though the
    // file field 8541 is empty too.
    QTest::newRow("font without size or file reports the size only")
        << CBatchCmdList{font} << 115200 << QStringList{"8540=", "8540=count 5", "8541="} << 20724 << font;
    const CBatchCmdData repeat = Record(CmdKind::Repeat, [](CBatchCmdData& r) {
        r.anchor = u"start";
        r.prompt = u"again?";
    });
    QTest::newRow("repeat shows mark and prompt")
        << CBatchCmdList{repeat} << 115200 << QStringList{"8571=start", "8572=again?"} << 0 << repeat;
    const CBatchCmdData sound = Record(CmdKind::Sound, [](CBatchCmdData& r) { r.path = u"/no/such.wav"; });
    // The path is shown as given, but storing fails with string 20726 because the file does not
    // exist.
    QTest::newRow("sound with a missing file")
        << CBatchCmdList{sound} << 115200 << QStringList{"8582=/no/such.wav"} << 20726 << sound;
}

// Clicking every row leaves the last record's page shown. Earlier failures are allowed only in
// rows that expect one.
void TestBatchCfg::pages() {
    QFETCH(CBatchCmdList, batch);
    QFETCH(int, maxBaud);
    QFETCH(QStringList, controls);
    QFETCH(int, rejection);
    QFETCH(CBatchCmdData, stored);

    CfgFixture f(batch, QString(), maxBaud);
    for (int i = 0; i < f.Selected()->topLevelItemCount(); ++i) {
        ClickItem(f.Selected(), f.Selected()->topLevelItem(i));
        QVERIFY(f.Rejections().isEmpty() || rejection != 0);
    }
    // Drops the click messages, so the checks below see only what StoreShownPage reports.
    f.messages.clear();

    for (const QString& probe : controls) {
        // "8531=7" gives id 8531 and "7", and "8522=" gives an empty expected text. A "count 10"
        // probe is read after its sixth character as 10.
        const int id = probe.section('=', 0, 0).toInt();
        const QString expected = probe.section('=', 1);
        QWidget* control = Ctl<QWidget>(*f.dialog, id);
        QVERIFY2(control != nullptr, qPrintable(probe));
        if (expected == "hidden") {
            QVERIFY2(!control->isVisible(), qPrintable(probe));
            continue;
        }
        QVERIFY2(control->isVisible(), qPrintable(probe));
        if (auto* radio = qobject_cast<QRadioButton*>(control)) {
            QCOMPARE(radio->isChecked() ? QStringLiteral("checked") : QStringLiteral("unchecked"), expected);
        } else if (auto* list = qobject_cast<QComboBox*>(control); list && expected.startsWith("count ")) {
            QCOMPARE(list->count(), expected.mid(6).toInt());
        } else if (list) {
            QCOMPARE(list->currentText(), expected);
        } else {
            // A control that is neither a radio button nor a list is taken as a line edit.
            QCOMPARE(qobject_cast<QLineEdit*>(control)->text(), expected);
        }
    }

    // The record before storing, to prove a refused store leaves it untouched.
    const CBatchCmdData before = f.dialog->Batch().back();
    QCOMPARE(f.dialog->StoreShownPage(), rejection == 0);
    if (rejection != 0) {
        QCOMPARE(f.Rejections(), QStringList{LoadString(rejection)});
        QCOMPARE(f.dialog->Batch().back() == before, true);
    } else {
        QVERIFY(f.messages.isEmpty());
        // The text numbers are taken from the dialog's record, so the comparison rests on the
        // command fields alone.
        stored.nameTextId = before.nameTextId;
        stored.descriptionTextId = before.descriptionTextId;
        QCOMPARE(f.dialog->Batch().back() == stored, true);
    }
}

// A 20 x 20 size is not offered. Choosing an offered size and typing text lets the page store, and
// the position is kept.
void TestBatchCfg::textStoresOnceSizeChosen() {
    CfgFixture f({Record(CmdKind::ShowText, [](CBatchCmdData& r) {
        r.font = {20, 20};
        r.position = {40, 20};
    })});
    ClickItem(f.Selected(), f.Selected()->topLevelItem(0));
    auto* sizes = Ctl<QComboBox>(*f.dialog, 8550);
    // Seven sizes are offered; index 3 reads "6 x 10".
    QCOMPARE(sizes->count(), 7);
    QCOMPARE(sizes->itemText(3), QStringLiteral("6 x 10"));
    // Index 4 is the size that stores as 8 x 16 below.
    sizes->setCurrentIndex(4);
    QTest::keyClicks(Ctl<QLineEdit>(*f.dialog, 8551), QStringLiteral("22 C"));
    QVERIFY(f.dialog->StoreShownPage());
    const CBatchCmdData stored = f.dialog->Batch().front();
    QCOMPARE(stored.font, (CmdSize{8, 16}));
    // The position the page did not touch stays as the file had it.
    QCOMPARE(stored.position, (CmdPoint{40, 20}));
    QCOMPARE(stored.text.Text(), QStringLiteral("22 C"));
}

// Each browse button must open its chooser in its own remembered folder, the sound one in none.
// After a pick, the chosen file's folder must be remembered and the path shown.
void TestBatchCfg::browseButtonsUseTheirFolders() {
    QTemporaryDir dir;
    const QString picture = dir.filePath(QStringLiteral("logo.png"));
    const QString font = dir.filePath(QStringLiteral("hz16.fnt"));
    // Real files, so the paths the open prompt returns exist.
    for (const QString& path : {picture, font}) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("x");
    }
    CfgFixture f({Record(CmdKind::SendPicture), Record(CmdKind::SendFont), Record(CmdKind::Sound)});
    // The remembered folders the first two choosers are expected to start in.
    f.folders.picture = QStringLiteral("/pictures/");
    f.folders.font = QStringLiteral("/fonts/");

    ClickItem(f.Selected(), f.Selected()->topLevelItem(0));
    f.openPath = picture;
    QTest::mouseClick(Ctl<QPushButton>(*f.dialog, 8534), Qt::LeftButton);
    QCOMPARE(Ctl<QLineEdit>(*f.dialog, 8533)->text(), picture);
    // The remembered picture folder becomes the chosen file's folder, with a trailing slash.
    QCOMPARE(f.folders.picture, dir.path() + QLatin1Char('/'));

    ClickItem(f.Selected(), f.Selected()->topLevelItem(1));
    // The first font size, which stores as 16 x 16.
    Ctl<QComboBox>(*f.dialog, 8540)->setCurrentIndex(0);
    f.openPath = font;
    QTest::mouseClick(Ctl<QPushButton>(*f.dialog, 8542), Qt::LeftButton);
    QCOMPARE(f.folders.font, dir.path() + QLatin1Char('/'));

    ClickItem(f.Selected(), f.Selected()->topLevelItem(2));
    f.openPath = QStringLiteral("/sounds/bell.wav");
    // The sound path need not exist to be shown in its field.
    QTest::mouseClick(Ctl<QPushButton>(*f.dialog, 8583), Qt::LeftButton);
    QCOMPARE(Ctl<QLineEdit>(*f.dialog, 8582)->text(), f.openPath);

    QCOMPARE(f.openStarts, (QStringList{QStringLiteral("/pictures/"), QStringLiteral("/fonts/"), QString()}));
    // The sound dialog has no remembered folder; the others were left where the files are.
    QCOMPARE(f.folders.font, dir.path() + QLatin1Char('/'));
    const CBatchCmdList batch = f.dialog->Batch();
    QCOMPARE(batch.front().path.Text(), picture);
    QCOMPARE(std::next(batch.begin())->path.Text(), font);
    QCOMPARE(std::next(batch.begin())->size, (CmdSize{16, 16}));
}

// Return and keypad Enter in the text field, the selected tree or the save button must not close,
// save or insert. Escape on a batch that was never saved asks about it and closes on the discard
// answer.
void TestBatchCfg::enterClosesNothingEscapeCloses() {
    CfgFixture f(ThreeCommands());
    QTreeWidgetItem* message = f.Selected()->topLevelItem(2);
    ClickItem(f.Selected(), message);
    QLineEdit* text = Ctl<QLineEdit>(*f.dialog, 8581);
    text->setFocus();
    QTRY_VERIFY(text->hasFocus());
    // Both keys are sent to each of the three focus targets in turn.
    for (QWidget* focus : std::initializer_list<QWidget*>{text, f.Selected(), Ctl<QPushButton>(*f.dialog, 8501)}) {
        focus->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
    }
    QVERIFY(f.dialog->isVisible());
    QVERIFY(f.saveStarts.isEmpty());
    QCOMPARE(Names(f.Selected()).size(), 3);

    // The batch was never saved: Escape asks, and 不保存 loses it.
    f.unsavedAnswer = UnsavedAnswer::Discard;
    QTest::keyClick(text, Qt::Key_Escape);
    // The batch has no file name, so the question names it with the unnamed title.
    QCOMPARE(f.askedUnsaved, QStringList{QStringLiteral("未命名")});
    QVERIFY(!f.dialog->isVisible());
    QCOMPARE(f.dialog->result(), int(QDialog::Rejected));
    QVERIFY(f.saveStarts.isEmpty());
}

// Enter and double-click insert after the selection, and Delete removes the selected row. Ctrl+Up
// and Ctrl+Down move the selected row, and the page follows it.
void TestBatchCfg::keyboardEdits() {
    CfgFixture f(ThreeCommands());
    const QStringList three = Names(f.Selected());
    // Selects the pause at row 1, so insertions land after it.
    ClickItem(f.Selected(), f.Selected()->topLevelItem(1));

    // Enter on an available command puts it after the selected one.
    QTreeWidgetItem* clear = ItemNamed(f.Available(), QStringLiteral("[终端] 清除屏幕"));
    f.Available()->setCurrentItem(clear);
    f.Available()->setFocus();
    QTest::keyClick(f.Available(), Qt::Key_Return);
    // The available tree shows the name in column 0, the selected tree in column 1.
    QCOMPARE(Names(f.Selected()), (QStringList{three[0], three[1], clear->text(0), three[2]}));
    QCOMPARE(f.Selected()->SelectedItem()->text(1), clear->text(0));
    QVERIFY(f.dialog->isVisible());

    // Double-click does the same, after the command just inserted.
    QTest::mouseClick(f.Available()->viewport(), Qt::LeftButton, Qt::NoModifier, ItemCentre(f.Available(), clear));
    QTest::mouseDClick(f.Available()->viewport(), Qt::LeftButton, Qt::NoModifier, ItemCentre(f.Available(), clear));
    QCOMPARE(Names(f.Selected()).size(), 5);
    QCOMPARE(f.Selected()->indexOfTopLevelItem(f.Selected()->SelectedItem()), 3);

    // Delete removes the selected row 3 and leaves nothing selected, so the hint label 8500 shows.
    QTest::keyClick(f.Selected(), Qt::Key_Delete);
    QCOMPARE(Names(f.Selected()), (QStringList{three[0], three[1], clear->text(0), three[2]}));
    QVERIFY(Shown(Ctl<QLabel>(*f.dialog, 8500)));

    // Row 3 is the message. Two Ctrl+Up take it to row 1, and the first two Ctrl+Down bring it
    // back to row 3. The third Ctrl+Down finds it already last and changes nothing.
    ClickItem(f.Selected(), f.Selected()->topLevelItem(3));
    QTest::keyClick(f.Selected(), Qt::Key_Up, Qt::ControlModifier);
    QTest::keyClick(f.Selected(), Qt::Key_Up, Qt::ControlModifier);
    QCOMPARE(Names(f.Selected()), (QStringList{three[0], three[2], three[1], clear->text(0)}));
    QTest::keyClick(f.Selected(), Qt::Key_Down, Qt::ControlModifier);
    QTest::keyClick(f.Selected(), Qt::Key_Down, Qt::ControlModifier);
    QTest::keyClick(f.Selected(), Qt::Key_Down, Qt::ControlModifier);
    QCOMPARE(Names(f.Selected()), (QStringList{three[0], three[1], clear->text(0), three[2]}));
    QCOMPARE(f.Selected()->SelectedItem()->text(1), three[2]);
    // The message's page is still the one shown, with its text.
    QCOMPARE(Ctl<QLineEdit>(*f.dialog, 8581)->text(), QStringLiteral("done"));
}

// The context menu names the clicked row's command and offers delete-all. No menu opens where no
// row is selected.
void TestBatchCfg::contextMenuDeletes() {
    CfgFixture f(ThreeCommands());
    // Sends a mouse context-menu event at a viewport point and returns the popup it opened, or
    // nullptr.
    auto openMenu = [&](const QPoint& at) -> QMenu* {
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, f.Selected()->viewport()->mapToGlobal(at));
        QApplication::sendEvent(f.Selected()->viewport(), &event);
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    };

    QMenu* menu = openMenu(ItemCentre(f.Selected(), f.Selected()->topLevelItem(1)));
    QVERIFY(menu != nullptr);
    QCOMPARE(menu->actions().value(0)->text(), QStringLiteral("删除 [电脑] 暂停"));
    QCOMPARE(menu->actions().value(1)->text(), QStringLiteral("全部删除(&A)"));
    menu->actions().value(0)->trigger();
    menu->close();
    QCOMPARE(Names(f.Selected()),
             (QStringList{QStringLiteral("[电脑] 重复标记"), QStringLiteral("[电脑] 显示提示消息框")}));

    // Below the items nothing is selected any more, so no menu opens.
    QVERIFY(openMenu(f.Selected()->viewport()->rect().bottomLeft() + QPoint(5, -5)) == nullptr);

    menu = openMenu(ItemCentre(f.Selected(), f.Selected()->topLevelItem(0)));
    QVERIFY(menu != nullptr);
    // The second action deletes every row.
    menu->actions().value(1)->trigger();
    menu->close();
    QCOMPARE(f.Selected()->topLevelItemCount(), 0);
    QVERIFY(f.dialog->Batch().empty());
    QVERIFY(Shown(Ctl<QLabel>(*f.dialog, 8500)));
}

// The batch is first saved and loaded back, so the dialog starts from a file. Dragging the message
// to the top and using save-as must write the tree's order to the new file. The copy is then
// remembered as the file name, the batch folder and the first recent entry.
void TestBatchCfg::saveWritesTreeOrder() {
    QTemporaryDir dir;
    const QString original = dir.filePath(QStringLiteral("original.obf"));
    BatchTestTerminal writer(BatchTestTerminal::State{});
    RecordingReporter quiet;
    QVERIFY(SaveBatchFile(ThreeCommands(), original, writer.link, quiet));

    CBatchCmdList loaded;
    struct NoAlerts : IBatchFileAlerts {
        // Any load error fails the test at once.
        void ShowBatchFileError(int) override { QFAIL("the fixture did not load"); }
    } alerts;
    QVERIFY(LoadBatchFile(loaded, original, writer.link, alerts, quiet));

    CfgFixture f(loaded, original);
    f.folders.batch = QStringLiteral("/batches/");
    // Move the message to the top by dragging it onto the first item.
    const DragOutcome drag =
        Drag(f, f.Selected(), f.Selected()->topLevelItem(2),
             f.Selected()->viewport()->mapTo(f.dialog.get(), ItemCentre(f.Selected(), f.Selected()->topLevelItem(0))));
    // Dropping onto the first row is a move, not a copy.
    QCOMPARE(drag.result, Qt::MoveAction);

    const QString copy = dir.filePath(QStringLiteral("copy.obf"));
    f.savePath = copy;
    QVERIFY(f.dialog->isWindowModified());
    // Save-as (8504) prompts with the loaded file as the start and writes to copy.obf.
    QTest::mouseClick(Ctl<QPushButton>(*f.dialog, 8504), Qt::LeftButton);
    QVERIFY(!f.dialog->isWindowModified());
    QCOMPARE(f.messages.last().text, QStringLiteral("已保存 ") + QDir::toNativeSeparators(copy));
    // Save as proposes the loaded file; the next save writes to the name chosen, without asking.
    QTest::keyClick(f.Selected(), Qt::Key_Down, Qt::ControlModifier);
    QVERIFY(f.dialog->isWindowModified());
    // Back as the file has it, the batch has nothing unsaved.
    QTest::keyClick(f.Selected(), Qt::Key_Up, Qt::ControlModifier);
    QVERIFY(!f.dialog->isWindowModified());
    // Ctrl+S now saves to copy.obf with no prompt, so saveStarts keeps its single entry.
    QTest::keyClick(f.dialog.get(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(f.saveStarts, (QStringList{original}));
    QCOMPARE(f.dialog->FileName(), copy);
    QVERIFY(f.dialog->windowTitle().startsWith(QStringLiteral("copy.obf")));
    // The remembered batch folder follows the file just saved.
    QCOMPARE(f.folders.batch, dir.path() + QLatin1Char('/'));
    QCOMPARE(QFileInfo(f.recent.FullPath(0)).fileName(), QStringLiteral("copy.obf"));
    QVERIFY(f.dialog->isVisible());

    CBatchCmdList saved;
    QVERIFY(LoadBatchFile(saved, copy, writer.link, alerts, quiet));
    // The file holds the order after the drag: message, mark, pause.
    QCOMPARE(saved.size(), size_t(3));
    QCOMPARE(saved.front().kind, CmdKind::Message);
    QCOMPARE(saved.front().message.Text(), QStringLiteral("done"));
    QCOMPARE(saved.back().kind, CmdKind::Pause);
}

// A save onto a folder fails once, leaves the dialog open and records neither a recent file nor a
// folder. A cancelled save prompt then changes nothing.
void TestBatchCfg::failedSaveKeepsDialogOpen() {
    QTemporaryDir dir;
    CfgFixture f(ThreeCommands());
    f.folders.batch = QStringLiteral("/batches/");
    // A folder stands where the file should go: the write cannot replace it.
    f.savePath = dir.path();
    QTest::mouseClick(Ctl<QPushButton>(*f.dialog, 8501), Qt::LeftButton);
    // Exactly one failure is shown for the write that could not happen.
    QCOMPARE(f.Rejections().size(), 1);
    QVERIFY(QFileInfo(dir.path()).isDir());
    QVERIFY(f.dialog->isVisible());
    // A file that was not written is neither a recent entry nor the next dialog's folder.
    QCOMPARE(f.recent.UsedCount(), 0);
    QCOMPARE(f.folders.batch, QStringLiteral("/batches/"));

    // Cancelling the save dialog changes nothing.
    f.savePath.clear();
    // An empty savePath answers the prompt as cancelled: no new failure, no file name, and the
    // batch stays modified.
    QTest::mouseClick(Ctl<QPushButton>(*f.dialog, 8501), Qt::LeftButton);
    QCOMPARE(f.Rejections().size(), 1);
    QCOMPARE(f.dialog->FileName(), QString());
    QVERIFY(f.dialog->isWindowModified());
}

// Commands 32830 and 32831 are disabled until a terminal is connected. Executed, they open two
// non-modal editors at once: one with an empty batch, and one with the three-command file chosen
// from the remembered batch folder.
void TestBatchCfg::frameCommands() {
    QTemporaryDir settingsDir;
    // Keeps the frame's stored settings in a temporary folder.
    IsolateSettings(settingsDir);
    FrameFixture fixture;
    CAppFrame& frame = fixture.frame;
    frame.UpdateCommandUi();
    QVERIFY(!frame.CommandTable().Action(32830)->isEnabled());
    QVERIFY(!frame.CommandTable().Action(32831)->isEnabled());

    ScriptedPeer peer;
    QVERIFY(ConnectScripted(frame, peer));
    frame.UpdateCommandUi();
    QVERIFY(frame.CommandTable().Action(32830)->isEnabled());

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("three.obf"));
    // The frame itself serves as the reporter for the save.
    QVERIFY(SaveBatchFile(ThreeCommands(), path, frame.Workbench().Link(), frame));

    BatchCfgPrompts prompts;
    QStringList opened;
    prompts.chooseOpenFile = [&](QWidget*, const QString& start, const QString& filter) {
        opened.append(start + QLatin1Char('|') + filter);
        return path;
    };
    // Registers the two commands with the scripted open prompt, before they are executed.
    RegisterBatchConfigCommands(frame, prompts);
    frame.Workbench().Folders().batch = QStringLiteral("/batches/");

    // The editors open beside the window and stay open: both are there at once.
    QVERIFY(frame.ExecuteCommand(32830));
    QVERIFY(frame.ExecuteCommand(32831));
    QStringList shown;
    for (auto* dialog : frame.findChildren<CBatchCmdCfg*>()) {
        QVERIFY(dialog->isVisible());
        QVERIFY(!dialog->isModal());
        shown.append(QStringLiteral("%1 %2").arg(dialog->FileName()).arg(dialog->Batch().size()));
        dialog->reject();
    }
    shown.sort();
    // Sorted, so the order findChildren returns does not matter. An empty file name with 0
    // commands is the new batch.
    QCOMPARE(shown, (QStringList{QStringLiteral(" 0"), path + QStringLiteral(" 3")}));
    // The open prompt ran once, starting in the remembered folder with the batch file filter.
    QCOMPARE(opened, QStringList{QStringLiteral("/batches/|") + BatchFileFilter()});
    // After the open, the remembered batch folder is the opened file's folder.
    QCOMPARE(frame.Workbench().Folders().batch, dir.path() + QLatin1Char('/'));
}

// Creates the QApplication the widgets need and runs every slot of TestBatchCfg.
QTEST_MAIN(TestBatchCfg)
#include "test_batch_cfg.moc"
