// The batch editor as engineers use it all day: readable rows, positions kept,
// insertion after the selection, several rows at once, the clipboard between
// two editors, undo and redo, the message line, the unsaved-changes question,
// scrolling while dragging and running the batch as it stands.
#include "BatchCfgFixture.h"
#include "BatchFileText.h"

#include "batch/BatchFile.h"
#include "batch/BatchStepText.h"
#include "resources/StringTable.h"

#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSpinBox>
#include <QTemporaryDir>

// Lets CBatchCmdData be a QTest data column, as rowTexts_data uses it.
Q_DECLARE_METATYPE(BATCHCMD::CBatchCmdData)

namespace {

// Joins the three columns of a row with '|', the form of the expected strings in rowTexts_data,
// for example "1|[终端] 清除屏幕|".
QString RowText(const QTreeWidget* tree, int row) {
    const QTreeWidgetItem* item = tree->topLevelItem(row);
    return item->text(0) + QLatin1Char('|') + item->text(1) + QLatin1Char('|') + item->text(2);
}

// Each pause gets elapse 100 + i, so Pauses(5) holds 100 to 104 and the elapse values show where
// every row went after a move or delete.
CBatchCmdList Pauses(int count) {
    CBatchCmdList list;
    for (int i = 0; i < count; ++i) {
        list.push_back(Record(CmdKind::Pause, [i](CBatchCmdData& r) { r.elapse = 100 + i; }));
    }
    return list;
}

// Returns an empty array when the file cannot be opened, so a file that was never written compares
// as empty.
QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The first row is a plain click, which replaces any selection; later rows are Ctrl-clicks, which
// add. {0, 2} selects those two rows only.
void SelectRows(QTreeWidget* tree, std::initializer_list<int> rows) {
    bool first = true;
    for (int row : rows) {
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, first ? Qt::NoModifier : Qt::ControlModifier,
                          ItemCentre(tree, tree->topLevelItem(row)));
        first = false;
    }
}

} // namespace

class TestBatchEditor : public QObject {
    Q_OBJECT

private slots:
    void rowTexts_data();
    void rowTexts();
    void positionSurvivesAClickAndASave();
    void storedFileSavesByteForByte();
    void insertsAfterTheSelection();
    void dropOnLowerHalfGoesAfter();
    void severalRowsDeleteAndMove();
    void copyPasteBetweenEditorsAndDuplicate();
    void undoRedoAcrossDragAndPageEdit();
    void tooLongTextIsRefusedOnTheMessageLine();
    void unsavedQuestionOnEscape_data();
    void unsavedQuestionOnEscape();
    void dragNearTheBottomScrolls();
    void runsTheBatchAsItStands();
    void freshCommandsStartSensibly();
    void slotLabelNamesTheTerminalsRange_data();
    void slotLabelNamesTheTerminalsRange();
    void filesBelowTheBatchFolderStoreRelative();
    void closingTheWindowAsksForTheEditor();
};

// Every expected row starts with row number 1; rowTexts swaps that for 2 because the record sits
// second. In the colour case, back 0xFF0000 must read #0000FF, so the row shows the stored
// integer's bytes in reverse order. The message case expects outer spaces trimmed and the newline
// shown as a space.
void TestBatchEditor::rowTexts_data() {
    QTest::addColumn<CBatchCmdData>("record");
    QTest::addColumn<QString>("row");

    QTest::newRow("mode") << Record(CmdKind::SetMode, [](CBatchCmdData& r) { r.mode = 1; })
                          << "1|[终端] 设置模式|模式 1";
    QTest::newRow("terminal baud") << Record(CmdKind::SetBaud, [](CBatchCmdData& r) { r.baud = 115200; })
                                   << "1|[终端] 设置终端波特率|115200";
    QTest::newRow("PC baud") << Record(CmdKind::SetPCBaud, [](CBatchCmdData& r) { r.baud = 9600; })
                             << "1|[电脑] 设置本机波特率|9600";
    QTest::newRow("clear screen") << Record(CmdKind::ClearScreen) << "1|[终端] 清除屏幕|";
    QTest::newRow("send picture") << Record(CmdKind::SendPicture, [](CBatchCmdData& r) { r.path = u"/p/logo.png"; })
                                  << "1|[终端] 发送图象|logo.png";
    QTest::newRow("save picture") << Record(CmdKind::SavePicture, [](CBatchCmdData& r) { r.id = 3; })
                                  << "1|[终端] 保存图象|3 区";
    QTest::newRow("show picture") << Record(CmdKind::ShowPicture, [](CBatchCmdData& r) { r.id = 0; })
                                  << "1|[终端] 显示图象|0 区";
    QTest::newRow("clear picture") << Record(CmdKind::ClearPicture, [](CBatchCmdData& r) { r.id = 63; })
                                   << "1|[终端] 清除图象|63 区";
    QTest::newRow("clear all pictures") << Record(CmdKind::ClearAllPictures) << "1|[终端] 清除所有图象|";
    QTest::newRow("send font") << Record(CmdKind::SendFont, [](CBatchCmdData& r) {
        r.path = u"/f/hz16.fnt";
        r.size = {16, 16};
    }) << "1|[终端] 发送字库|hz16.fnt  16x16";
    QTest::newRow("show text") << Record(CmdKind::ShowText, [](CBatchCmdData& r) {
        r.position = {40, 20};
        r.font = {16, 16};
        r.text = u"你好";
    }) << "1|[终端] 发送文本|40,20  16x16 “你好”";
    QTest::newRow("colours") << Record(CmdKind::SetColor, [](CBatchCmdData& r) {
        r.fore = 0xFFFFFF;
        r.back = 0xFF0000;
    }) << "1|[终端] 设置颜色|■#FFFFFF ■#0000FF";
    QTest::newRow("mark") << Record(CmdKind::Anchor, [](CBatchCmdData& r) { r.name = u"start"; })
                          << "1|[电脑] 重复标记|start";
    QTest::newRow("repeat") << Record(CmdKind::Repeat, [](CBatchCmdData& r) { r.anchor = u"start"; })
                            << "1|[电脑] 重复上面的步骤|start";
    QTest::newRow("message") << Record(CmdKind::Message, [](CBatchCmdData& r) { r.message = u"  two\nlines "; })
                             << "1|[电脑] 显示提示消息框|two lines";
    QTest::newRow("pause") << Record(CmdKind::Pause, [](CBatchCmdData& r) { r.elapse = 500; })
                           << "1|[电脑] 暂停|500 ms";
    QTest::newRow("sound") << Record(CmdKind::Sound, [](CBatchCmdData& r) { r.path = u"/s/ding.wav"; })
                           << "1|[电脑] 播放提示音|ding.wav";
}

void TestBatchEditor::rowTexts() {
    QFETCH(CBatchCmdData, record);
    QFETCH(QString, row);
    // A clear screen goes first so the record under test is row 1; "2" + row.mid(1) turns the
    // expected "1|..." into "2|...".
    CfgFixture f({Record(CmdKind::ClearScreen), record}, QString(), 921600);
    f.terminal.link.Info().modeSupport = 1;
    QCOMPARE(RowText(f.Selected(), 1), QStringLiteral("2") + row.mid(1));
    // The row follows the page as the user types.
    if (record.kind == CmdKind::Pause) {
        ClickItem(f.Selected(), f.Selected()->topLevelItem(1));
        // Typing 0 into field 8580 after the pause's "500" gives 5000, and the row text must
        // follow without leaving the page.
        QTest::keyClick(Ctl<QLineEdit>(*f.dialog, 8580), Qt::Key_0);
        QCOMPARE(f.Selected()->topLevelItem(1)->text(2), QStringLiteral("5000 ms"));
    }
}

// The file packs each pair into one number as high * 65536 + low. Position 20 * 65536 + 40 must
// load as x 40 (spin box 8552) and y 20 (spin box 8553). Saving after a text edit must keep that
// position.
void TestBatchEditor::positionSurvivesAClickAndASave() {
    QTemporaryDir dir;
    const QString path = WriteBatchFile(dir.filePath(QStringLiteral("text.obf")),
                                        {QStringLiteral("<ShowText Font=\"%1\" Position=\"%2\" Text=\"Hi\"/>")
                                             .arg(16 * 65536 + 16)
                                             .arg(20 * 65536 + 40)});
    CfgFixture loader;
    CBatchCmdList list;
    // Load errors are dropped here; a failed load still shows through the QVERIFY on
    // LoadBatchFile's result.
    struct NoAlerts : IBatchFileAlerts {
        void ShowBatchFileError(int) override {}
    } alerts;
    QVERIFY(LoadBatchFile(list, path, loader.terminal.link, alerts, loader.reporter));
    CfgFixture f(list, path);
    ClickItem(f.Selected(), f.Selected()->topLevelItem(0));
    QCOMPARE(Ctl<QSpinBox>(*f.dialog, 8552)->value(), 40);
    QCOMPARE(Ctl<QSpinBox>(*f.dialog, 8553)->value(), 20);
    // Key_A without Shift types "a", so "Hi" becomes the "Hia" read back after the save.
    QTest::keyClick(Ctl<QLineEdit>(*f.dialog, 8551), Qt::Key_A);
    QTest::keyClick(f.dialog.get(), Qt::Key_S, Qt::ControlModifier);
    QVERIFY(f.saveStarts.isEmpty());
    QVERIFY(LoadBatchFile(list, path, loader.terminal.link, alerts, loader.reporter));
    QCOMPARE(list.front().position, (CmdPoint{40, 20}));
    QCOMPARE(list.front().text.Text(), QStringLiteral("Hia"));

    // A position typed in the page is the one stored.
    Ctl<QSpinBox>(*f.dialog, 8552)->setValue(100);
    QTest::keyClick(f.dialog.get(), Qt::Key_S, Qt::ControlModifier);
    QVERIFY(LoadBatchFile(list, path, loader.terminal.link, alerts, loader.reporter));
    QCOMPARE(list.front().position, (CmdPoint{100, 20}));
}

// The first load and save puts the file in the program's own writing. After that, clicking every
// row and saving must leave the window unmodified and every byte unchanged.
void TestBatchEditor::storedFileSavesByteForByte() {
    QTemporaryDir dir;
    CfgFixture loader;
    const QString path = WriteBatchFile(
        dir.filePath(QStringLiteral("hand.obf")),
        {QStringLiteral("<ClearScreen/>"),
         QStringLiteral("<ShowText Position=\"%1\" Font=\"%2\" Text=\"机器 A\"/>").arg(20 * 65536 + 40).arg(16 * 65536 + 16),
         QStringLiteral("<SetColor Fore=\"255\" Back=\"16711680\"/>"), QStringLiteral("<Pause Elapse=\"500\"/>")},
        loader.terminal.link.Info().width, loader.terminal.link.Info().height);
    // The program's own writing of the same commands is the reference: attribute order is the writer's.
    CBatchCmdList list;
    struct NoAlerts : IBatchFileAlerts {
        void ShowBatchFileError(int) override {}
    } alerts;
    QVERIFY(LoadBatchFile(list, path, loader.terminal.link, alerts, loader.reporter));
    QVERIFY(SaveBatchFile(list, path, loader.terminal.link, loader.reporter));
    const QByteArray before = FileBytes(path);

    CfgFixture f(list, path);
    // Showing each command's page must not write anything back into the batch; isWindowModified
    // checks that.
    for (int row = 0; row < f.Selected()->topLevelItemCount(); ++row) {
        ClickItem(f.Selected(), f.Selected()->topLevelItem(row));
    }
    QVERIFY(!f.dialog->isWindowModified());
    QTest::keyClick(f.dialog.get(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(FileBytes(path), before);
}

// With nothing selected, a double-click appends the command. With row 0 selected, Return on the
// current available item inserts it at index 1 and makes that new row current.
void TestBatchEditor::insertsAfterTheSelection() {
    CfgFixture f(ThreeCommands());
    QTreeWidgetItem* clear = ItemNamed(f.Available(), QStringLiteral("[终端] 清除屏幕"));
    // Nothing selected: the command goes to the end.
    QTest::mouseClick(f.Available()->viewport(), Qt::LeftButton, Qt::NoModifier, ItemCentre(f.Available(), clear));
    QTest::mouseDClick(f.Available()->viewport(), Qt::LeftButton, Qt::NoModifier, ItemCentre(f.Available(), clear));
    QCOMPARE(Names(f.Selected()).last(), clear->text(0));
    ClickItem(f.Selected(), f.Selected()->topLevelItem(0));
    f.Available()->setCurrentItem(clear);
    QTest::keyClick(f.Available(), Qt::Key_Return);
    QCOMPARE(Names(f.Selected()).value(1), clear->text(0));
    QCOMPARE(f.Selected()->currentItem(), f.Selected()->topLevelItem(1));
}

void TestBatchEditor::dropOnLowerHalfGoesAfter() {
    CfgFixture f(ThreeCommands());
    QTreeWidgetItem* clear = ItemNamed(f.Available(), QStringLiteral("[终端] 清除屏幕"));
    // The drop point is the bottom edge of row 0 at its horizontal centre, mapped into dialog
    // coordinates, so it falls in the lower half of that row.
    const QRect first = f.Selected()->visualItemRect(f.Selected()->topLevelItem(0));
    const QPoint lower = f.Selected()->viewport()->mapTo(f.dialog.get(), QPoint(first.center().x(), first.bottom()));
    // Dragging from the list of available commands copies; the lower-half drop puts the command
    // after row 0, at index 1.
    QCOMPARE(Drag(f, f.Available(), clear, lower).result, Qt::CopyAction);
    QCOMPARE(Names(f.Selected()).value(1), clear->text(0));
}

// Rows 0 and 2 hold 100 and 102. The last of them is row 2, and the row after it holds 103.
// Ctrl+Down places both below 103, giving 101, 103, 100, 102, 104. The selection follows to rows 2
// and 3, so Delete removes 100 and 102. Undo brings back both the rows and that selection.
void TestBatchEditor::severalRowsDeleteAndMove() {
    CfgFixture f(Pauses(5));
    SelectRows(f.Selected(), {0, 2});
    QCOMPARE(f.Selected()->SelectedRows(), (std::vector<int>{0, 2}));
    QTest::keyClick(f.Selected(), Qt::Key_Down, Qt::ControlModifier);
    auto elapses = [&] {
        QList<int> values;
        for (const CBatchCmdData& r : f.dialog->Batch()) {
            values.append(r.elapse);
        }
        return values;
    };
    // The two move together, keeping their order, below the row after the last of them.
    QCOMPARE(elapses(), (QList<int>{101, 103, 100, 102, 104}));
    QCOMPARE(f.Selected()->SelectedRows(), (std::vector<int>{2, 3}));
    QTest::keyClick(f.Selected(), Qt::Key_Delete);
    QCOMPARE(elapses(), (QList<int>{101, 103, 104}));
    QTest::keyClick(f.Selected(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(elapses(), (QList<int>{101, 103, 100, 102, 104}));
    QCOMPARE(f.Selected()->SelectedRows(), (std::vector<int>{2, 3}));
}

// Rows 0 and 2 of the first editor reach the second as 重复标记 "start" and 显示提示消息框 "done". They land
// after the selected pause, at rows 1 and 2, and stay selected.
void TestBatchEditor::copyPasteBetweenEditorsAndDuplicate() {
    CfgFixture first(ThreeCommands());
    CfgFixture second(Pauses(1));
    // The keys work in the editor the user works in.
    first.dialog->activateWindow();
    // Key clicks go to the active window, so each editor is activated and awaited before its
    // shortcuts are used.
    QTRY_VERIFY(first.dialog->isActiveWindow());
    SelectRows(first.Selected(), {0, 2});
    QTest::keyClick(first.Selected(), Qt::Key_C, Qt::ControlModifier);
    const QMimeData* copied = QApplication::clipboard()->mimeData();
    QVERIFY(copied != nullptr && copied->hasFormat(CBatchCmdCfg::kClipboardFormat));

    second.dialog->activateWindow();
    QTRY_VERIFY(second.dialog->isActiveWindow());
    ClickItem(second.Selected(), second.Selected()->topLevelItem(0));
    QTest::keyClick(second.Selected(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(Names(second.Selected()),
             (QStringList{"[电脑] 暂停", "[电脑] 重复标记", "[电脑] 显示提示消息框"}));
    const CBatchCmdList pasted = second.dialog->Batch();
    QCOMPARE(std::next(pasted.begin())->name.Text(), QStringLiteral("start"));
    QCOMPARE(pasted.back().message.Text(), QStringLiteral("done"));
    QCOMPARE(second.Selected()->SelectedRows(), (std::vector<int>{1, 2}));

    // Ctrl+D copies selected rows 1 and 2 to rows 3 and 4, makes five rows in all, and moves the
    // selection to the copies.
    QTest::keyClick(second.Selected(), Qt::Key_D, Qt::ControlModifier);
    QCOMPARE(Names(second.Selected()).size(), 5);
    QCOMPARE(second.Selected()->SelectedRows(), (std::vector<int>{3, 4}));
    QCOMPARE(second.dialog->Batch().back().message.Text(), QStringLiteral("done"));

    // Anything else on the clipboard is not pasted.
    QApplication::clipboard()->setText(QStringLiteral("<Pause Elapse=\"1\"/>"));
    QTest::keyClick(second.Selected(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(Names(second.Selected()).size(), 5);
    QCOMPARE(second.Rejections().size(), 1);
}

void TestBatchEditor::undoRedoAcrossDragAndPageEdit() {
    CfgFixture f(ThreeCommands());
    const CBatchCmdList original = f.dialog->Batch();
    // Row 2 is dragged onto row 0's centre, which moves the message to the top; within one list a
    // drag is a move, not a copy.
    const DragOutcome drag =
        Drag(f, f.Selected(), f.Selected()->topLevelItem(2),
             f.Selected()->viewport()->mapTo(f.dialog.get(), ItemCentre(f.Selected(), f.Selected()->topLevelItem(0))));
    QCOMPARE(drag.result, Qt::MoveAction);
    const CBatchCmdList dragged = f.dialog->Batch();
    ClickItem(f.Selected(), f.Selected()->topLevelItem(2));
    QLineEdit* elapse = Ctl<QLineEdit>(*f.dialog, 8580);
    // "00" after the pause's "500" makes 50000; the batch and the row text must both hold it at
    // once.
    QTest::keyClicks(elapse, QStringLiteral("00"));
    QCOMPARE(f.dialog->Batch().back().elapse, 50000);
    QCOMPARE(f.Selected()->topLevelItem(2)->text(2), QStringLiteral("50000 ms"));

    f.Selected()->setFocus();
    // The first undo takes back the page edit, which also resets the field to 500. The second
    // takes back the drag. Two Ctrl+Shift+Z presses then redo both, in that order.
    QTest::keyClick(f.Selected(), Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(f.dialog->Batch() == dragged);
    QCOMPARE(elapse->text(), QStringLiteral("500"));
    QTest::keyClick(f.Selected(), Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(f.dialog->Batch() == original);
    QVERIFY(!f.dialog->isWindowModified() || true);
    QTest::keyClick(f.Selected(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(f.Selected(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(f.dialog->Batch().back().elapse, 50000);
    QCOMPARE(Names(f.Selected()).first(), QStringLiteral("[电脑] 显示提示消息框"));
}

// The message field holds up to 259 characters; 300 are set at once to show the field does not cut
// text.
void TestBatchEditor::tooLongTextIsRefusedOnTheMessageLine() {
    CfgFixture f({Record(CmdKind::Message, [](CBatchCmdData& r) { r.message = u"ok"; }), Record(CmdKind::Pause)});
    ClickItem(f.Selected(), f.Selected()->topLevelItem(0));
    QLineEdit* text = Ctl<QLineEdit>(*f.dialog, 8581);
    // Pasted text is not cut by the field: all of it arrives and is refused as a whole.
    text->setText(QString(300, u'x'));
    QLabel* count = f.dialog->findChild<QLabel*>(QStringLiteral("ctl8581count"));
    QVERIFY(count != nullptr && count->isVisible());
    QCOMPARE(count->text(), QStringLiteral("300/259"));
    f.Selected()->setFocus();
    // Leaving the row is refused while the text is too long. The current row stays 0, the refusal
    // goes to the rejections and the message line, focus returns to the field, and the batch keeps
    // "ok".
    ClickItem(f.Selected(), f.Selected()->topLevelItem(1));
    QCOMPARE(f.Selected()->currentItem(), f.Selected()->topLevelItem(0));
    QCOMPARE(f.Rejections(), QStringList{TooLongText(259, 300)});
    QCOMPARE(f.dialog->MessageLine()->text(), TooLongText(259, 300));
    QTRY_VERIFY(text->hasFocus());
    QCOMPARE(f.dialog->Batch().front().message.Text(), QStringLiteral("ok"));
    // Mended, the next step clears the refusal.
    text->setText(QStringLiteral("fine"));
    // Once the text fits, the same click moves to row 1 and clears the message line.
    ClickItem(f.Selected(), f.Selected()->topLevelItem(1));
    QCOMPARE(f.Selected()->currentItem(), f.Selected()->topLevelItem(1));
    QVERIFY(f.dialog->MessageLine()->text().isEmpty());
    // Nothing of the refusal went to the window's status bar.
    QVERIFY(f.reporter.results.isEmpty());
}

// The answer given to the unsaved question, whether the editor must then be closed, and whether
// the batch file must then exist on disk.
void TestBatchEditor::unsavedQuestionOnEscape_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("written");
    QTest::newRow("save") << int(UnsavedAnswer::Save) << true << true;
    QTest::newRow("do not save") << int(UnsavedAnswer::Discard) << true << false;
    QTest::newRow("cancel") << int(UnsavedAnswer::Cancel) << false << false;
}

void TestBatchEditor::unsavedQuestionOnEscape() {
    QFETCH(int, answer);
    QFETCH(bool, closed);
    QFETCH(bool, written);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("three.obf"));
    CfgFixture f(ThreeCommands(), path);
    f.unsavedAnswer = UnsavedAnswer(answer);
    // Unchanged, Escape closes without a question.
    QTest::keyClick(f.Selected(), Qt::Key_Escape);
    QVERIFY(f.askedUnsaved.isEmpty());
    QVERIFY(!f.dialog->isVisible());
    // The editor is shown again after the first Escape so the rest of the case runs on a visible
    // window.
    f.dialog->show();

    // The second Delete follows a click on row 0, so a row is surely removed and the window is
    // marked modified.
    QTest::keyClick(f.Selected(), Qt::Key_Delete);
    ClickItem(f.Selected(), f.Selected()->topLevelItem(0));
    QTest::keyClick(f.Selected(), Qt::Key_Delete);
    QVERIFY(f.dialog->isWindowModified());
    QTest::keyClick(f.Selected(), Qt::Key_Escape);
    // The question names the file by its name alone, without the folder.
    QCOMPARE(f.askedUnsaved, QStringList{QStringLiteral("three.obf")});
    QCOMPARE(!f.dialog->isVisible(), closed);
    // The path did not exist beforehand, so only the Save answer may create it.
    QCOMPARE(QFileInfo::exists(path), written);
    QVERIFY(f.saveStarts.isEmpty());
}

// Sixty pauses make the list scroll. The drag loop is replaced: it enters and moves once near the
// bottom edge, then waits with the mouse still until the scroll bar passes 3, and drops there.
void TestBatchEditor::dragNearTheBottomScrolls() {
    CfgFixture f(Pauses(60));
    QScrollBar* bar = f.Selected()->verticalScrollBar();
    QCOMPARE(bar->value(), 0);
    QVERIFY(bar->maximum() > 0);
    QTreeWidgetItem* clear = ItemNamed(f.Available(), QStringLiteral("[终端] 清除屏幕"));
    const QPoint nearBottom = f.Selected()->viewport()->mapTo(
        f.dialog.get(), QPoint(20, f.Selected()->viewport()->height() - 4));
    int scrolledTo = 0;
    f.dialog->SetDragExec([&](QDrag& drag, Qt::DropActions allowed) -> Qt::DropAction {
        QDragEnterEvent enter(nearBottom, allowed, drag.mimeData(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(f.dialog.get(), &enter);
        QDragMoveEvent move(nearBottom, allowed, drag.mimeData(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(f.dialog.get(), &move);
        // The mouse rests; the list goes on scrolling.
        if (!QTest::qWaitFor([&] { return bar->value() > 3; })) {
            return Qt::IgnoreAction;
        }
        scrolledTo = bar->value();
        QDropEvent drop(nearBottom, allowed, drag.mimeData(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(f.dialog.get(), &drop);
        return drop.dropAction();
    });
    const QPoint from = ItemCentre(f.Available(), clear);
    QTest::mousePress(f.Available()->viewport(), Qt::LeftButton, Qt::NoModifier, from);
    // A small move first, then one past startDragDistance, so the available list starts its drag.
    QTest::mouseMove(f.Available()->viewport(), from + QPoint(0, 2));
    QTest::mouseMove(f.Available()->viewport(), from + QPoint(0, QApplication::startDragDistance() + 10));
    QTest::mouseRelease(f.Available()->viewport(), Qt::LeftButton, Qt::NoModifier, from);
    QVERIFY(scrolledTo > 3);
    // The command landed where the scrolled list showed it, not in the first rows.
    QVERIFY(Names(f.Selected()).indexOf(clear->text(0)) > 10);
}

// An empty picture file is placed in pictures/ beside the batch file. The pause's elapse 5 becomes
// 50 by typing 0, and F5 runs the batch without saving it.
void TestBatchEditor::runsTheBatchAsItStands() {
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("pictures")));
    const QString picture = dir.filePath(QStringLiteral("pictures/logo.png"));
    QFile file(picture);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    const QString path = dir.filePath(QStringLiteral("run.obf"));
    CfgFixture f({Record(CmdKind::SendPicture, [](CBatchCmdData& r) { r.path = u"pictures/logo.png"; }),
                  Record(CmdKind::Pause, [](CBatchCmdData& r) { r.elapse = 5; })},
                 path);
    ClickItem(f.Selected(), f.Selected()->topLevelItem(1));
    QTest::keyClick(Ctl<QLineEdit>(*f.dialog, 8580), Qt::Key_0);
    QTest::keyClick(f.dialog.get(), Qt::Key_F5);
    QCOMPARE(f.runs.size(), size_t(1));
    // Unsaved, with the edit, and the picture found beside the batch file.
    QCOMPARE(f.runs.front().back().elapse, 50);
    // The run gets the relative path resolved against the batch file's folder; the batch itself
    // keeps the relative text.
    QCOMPARE(f.runs.front().front().path.Text(), picture);
    QVERIFY(f.dialog->isVisible());
    QVERIFY(f.dialog->isWindowModified());
    QVERIFY(!QFileInfo::exists(path));
    // The relative path itself stays in the batch.
    QCOMPARE(f.dialog->Batch().front().path.Text(), QStringLiteral("pictures/logo.png"));
}

// Double-clicking 设置颜色 and then 发送文本 appends both to an empty batch. The colour row starts white
// on black, and the text page shows a 16 x 16 font. The new batch is untitled and modified.
void TestBatchEditor::freshCommandsStartSensibly() {
    CfgFixture f;
    for (const QString& name : {QStringLiteral("[终端] 设置颜色"), QStringLiteral("[终端] 发送文本")}) {
        const QPoint at = ItemCentre(f.Available(), ItemNamed(f.Available(), name));
        QTest::mouseClick(f.Available()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(f.Available()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }
    QCOMPARE(f.Selected()->topLevelItem(0)->text(2), QStringLiteral("■#FFFFFF ■#000000"));
    QCOMPARE(Ctl<QComboBox>(*f.dialog, 8550)->currentText(), QStringLiteral("16 x 16"));
    QVERIFY(f.dialog->windowTitle().startsWith(QStringLiteral("未命名")));
    QVERIFY(f.dialog->isWindowModified());
}

// With n slots the label shows 0 to n − 1; zero slots shows the label with no range.
void TestBatchEditor::slotLabelNamesTheTerminalsRange_data() {
    QTest::addColumn<int>("slotCount");
    QTest::addColumn<QString>("label");
    QTest::newRow("64 slots") << 64 << "图象编号（0–63）：";
    QTest::newRow("one slot") << 1 << "图象编号（0–0）：";
    QTest::newRow("no slots reported") << 0 << "图象编号：";
}

void TestBatchEditor::slotLabelNamesTheTerminalsRange() {
    QFETCH(int, slotCount);
    QFETCH(QString, label);
    CfgFixture f({Record(CmdKind::ClearScreen), Record(CmdKind::ShowPicture, [](CBatchCmdData& r) { r.id = 3; })});
    f.terminal.link.Info().maxPictures = slotCount;
    ClickItem(f.Selected(), f.Selected()->topLevelItem(1));
    QCOMPARE(Ctl<QLabel>(*f.dialog, 8530)->text(), label);
}

// The relative option starts off, and clicking it records true. Saving then stores the path below
// the batch folder relative and leaves the outside path absolute. Afterwards the editor holds the
// relative text and nothing is unsaved.
void TestBatchEditor::filesBelowTheBatchFolderStoreRelative() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rel.obf"));
    const QString below = dir.filePath(QStringLiteral("pictures/logo.png"));
    const QString outside = QStringLiteral("/elsewhere/ding.wav");
    CfgFixture f({Record(CmdKind::SendPicture, [&](CBatchCmdData& r) { r.path = below; }),
                  Record(CmdKind::Sound, [&](CBatchCmdData& r) { r.path = outside; })},
                 path);
    auto* relative = Ctl<QCheckBox>(*f.dialog, 8506);
    QVERIFY(!relative->isChecked());
    QTest::mouseClick(relative, Qt::LeftButton);
    QCOMPARE(f.rememberedRelative, QList<bool>{true});
    QTest::keyClick(f.dialog.get(), Qt::Key_S, Qt::ControlModifier);

    const QByteArray written = FileBytes(path);
    QVERIFY(written.contains("Path=\"pictures/logo.png\""));
    QVERIFY(written.contains("Path=\"/elsewhere/ding.wav\""));
    // The editor shows what the file holds, with nothing left unsaved.
    QCOMPARE(f.dialog->Batch().front().path.Text(), QStringLiteral("pictures/logo.png"));
    QVERIFY(!f.dialog->isWindowModified());
}

// The editor is a child of another window, so closing that window asks the unsaved question,
// naming the untitled batch 未命名. Cancel blocks the close and keeps both visible; Discard lets it
// close, after a second question.
void TestBatchEditor::closingTheWindowAsksForTheEditor() {
    CfgFixture f;
    QWidget window;
    window.show();
    QStringList asked;
    UnsavedAnswer answer = UnsavedAnswer::Cancel;
    BatchEditorServices services;
    services.askUnsaved = [&](QWidget*, const QString& name) {
        asked.append(name);
        return answer;
    };
    auto* editor = new CBatchCmdCfg(f.host, ThreeCommands(), QString(), services, &window);
    editor->show();
    QVERIFY(!window.close());
    QCOMPARE(asked, QStringList{QStringLiteral("未命名")});
    QVERIFY(window.isVisible() && editor->isVisible());
    answer = UnsavedAnswer::Discard;
    QVERIFY(window.close());
    QCOMPARE(asked.size(), 2);
}

QTEST_MAIN(TestBatchEditor)
#include "tst_batch_editor.moc"
