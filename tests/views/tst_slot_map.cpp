// The slot map: what the window stored in each of the terminal's slots, kept
// across restarts of the program, and forgotten when the slots are cleared.
#include "ViewTestSupport.h"

#include "bars/BarStatus.h"
#include "bars/BarStd.h"
#include "link/SlotCatalogue.h"
#include "pictures/DlgShowPicture.h"
#include "pictures/MyPictureList.h"
#include "pictures/MyPictureView.h"
#include "pictures/SlotMapGrid.h"

#include <QApplication>
#include <QFileDialog>
#include <QMenu>
#include <QTimer>
#include <QtTest>

namespace {

// Runs work on the slot map once the window's browse command has opened it, then closes it.
void WithSlotMap(CAppFrame& frame, const std::function<void(CDlgShowPicture&)>& work) {
    bool ran = false;
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, work, &ran] {
        auto* dialog = dynamic_cast<CDlgShowPicture*>(QApplication::activeModalWidget());
        if (dialog != nullptr && !ran) {
            ran = true;
            timer->stop();
            timer->deleteLater();
            work(*dialog);
            dialog->reject();
        }
    });
    timer->start();
    frame.UpdateCommandUi();
    QVERIFY(frame.ExecuteCommand(32859));
    QVERIFY(ran);
}

// Opens a picture file in the window's picture view, as 打开图象 does.
void OpenPicture(CAppFrame& frame, const QString& path) {
    QTimer::singleShot(0, [path] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog != nullptr);
        dialog->selectFile(path);
        static_cast<QDialog*>(dialog)->accept();
    });
    QVERIFY(frame.ExecuteCommand(32900));
    frame.UpdateCommandUi();
}

QImage TwoColourPicture(QRgb left, QRgb right) {
    QImage image(320, 240, QImage::Format_RGB32);
    image.fill(right);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width() / 2; ++x) {
            image.setPixel(x, y, left);
        }
    }
    return image;
}

QImage IconImage(const QListWidgetItem* item, QSize size) {
    return item->icon().pixmap(size).toImage().convertToFormat(QImage::Format_RGB32);
}

// Chooses an entry of a slot's context menu, opened with a right click on the slot.
void ChooseFromContextMenu(CSlotMapGrid& grid, int slot, int entry) {
    const QRect rect = grid.visualItemRect(grid.item(slot));
    QContextMenuEvent event(QContextMenuEvent::Mouse, rect.center(), grid.viewport()->mapToGlobal(rect.center()));
    QApplication::sendEvent(grid.viewport(), &event);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu != nullptr);
    QAction* action = menu->actions().value(entry);
    QVERIFY(action != nullptr && action->isEnabled());
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
}

} // namespace

class TestSlotMap : public QObject {
    Q_OBJECT

    QTemporaryDir m_settingsDir;
    QTemporaryDir m_files;
    // Each test's own slot cache: its simulator may get the pseudo-terminal number of the one before.
    std::unique_ptr<QTemporaryDir> m_cache;

private Q_SLOTS:
    void initTestCase() { IsolateSettings(m_settingsDir); }
    void init() { m_cache = std::make_unique<QTemporaryDir>(); }

    void aStoredPictureShowsInTheMapAfterARestartUntilTheSlotsAreCleared() {
        const auto sim = StartSimulator(TopRateConfig());
        const QString path =
            SavePicture(TwoColourPicture(qRgb(255, 0, 0), qRgb(0, 0, 255)), m_files.filePath("flag.png"));
        {
            FrameFixture f(m_cache->path());
            f.frame.resize(1000, 700);
            QVERIFY(ConnectSimulator(f.frame, *sim));
            OpenPicture(f.frame, path);
            // Stored through the map's context menu of slot 2.
            WithSlotMap(f.frame, [](CDlgShowPicture& map) {
                CSlotMapGrid& grid = *map.Grid();
                QCOMPARE(grid.count(), SimConfig().maxPictures);
                QVERIFY2(grid.item(2)->text().contains(QStringLiteral("未知")), qPrintable(grid.item(2)->text()));
                ChooseFromContextMenu(grid, 2, 0);
                QVERIFY2(grid.item(2)->text().contains(QStringLiteral("flag.png")), qPrintable(grid.item(2)->text()));
            });
            QCOMPARE(f.frame.StatusBar().Pane(0)->Text(), QStringLiteral("图象发送完毕 %1，已保存到 2 区").arg(path));
            QCOMPARE(sim->Slot(2).pixelColor(10, 10), QColor(255, 0, 0));
        }

        // The next start of the program knows what slot 2 holds; slot 3 it does not.
        FrameFixture f(m_cache->path());
        QVERIFY(ConnectSimulator(f.frame, *sim));
        WithSlotMap(f.frame, [](CDlgShowPicture& map) {
            CSlotMapGrid& grid = *map.Grid();
            QVERIFY2(grid.item(2)->text().startsWith(QStringLiteral("2 区\nflag.png\n")),
                     qPrintable(grid.item(2)->text()));
            const QImage icon = IconImage(grid.item(2), grid.iconSize());
            QCOMPARE(icon.pixelColor(icon.width() / 4, icon.height() / 2), QColor(255, 0, 0));
            QCOMPARE(icon.pixelColor(icon.width() * 3 / 4, icon.height() / 2), QColor(0, 0, 255));
            QCOMPARE(grid.item(3)->text(), QStringLiteral("3 区\n未知"));
            // A click shows the slot on the terminal and names it.
            QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualItemRect(grid.item(2)).center());
        });
        QCOMPARE(f.frame.StatusBar().Pane(0)->Text(), QStringLiteral("显示图象完毕：2 区"));
        QVERIFY(LogLines(f.frame.Log()).contains(ToHex(Hex("FD 30 00 02 00 02 DD CC BB AA"))));

        // 发送并保存到 names what each slot holds.
        CBarStd& bar = f.frame.StandardBar();
        OpenPicture(f.frame, path);
        Q_EMIT bar.DropDownPressed(CBarStd::kSendPictureId, QRect(bar.mapToGlobal(QPoint(0, 0)), QSize(60, 40)));
        auto* list = f.frame.findChild<CMyPictureList*>();
        QVERIFY(list != nullptr);
        QCOMPARE(list->List()->model()->index(2, 0).data().toString(), QStringLiteral("发送并保存到 2 区：flag.png"));
        QCOMPARE(list->List()->model()->index(3, 0).data().toString(), QStringLiteral("发送并保存到 3 区：未知"));
        QTest::keyClick(list->List(), Qt::Key_Escape);

        // Clearing every slot (a batch's 清除所有图象) leaves every slot known empty.
        QVERIFY(f.bench.DevCommands().ClearAllPictures());
        WithSlotMap(f.frame, [](CDlgShowPicture& map) {
            CSlotMapGrid& grid = *map.Grid();
            QCOMPARE(grid.item(2)->text().section('\n', 0, 1), QStringLiteral("2 区\n空"));
            QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualItemRect(grid.item(2)).center());
        });
        QCOMPARE(f.frame.StatusBar().Pane(0)->Text(), QStringLiteral("2 区是空的，终端显示的是清屏后的屏幕"));
    }

    void savingTheScreenIntoASlotForgetsWhatWasStoredThere() {
        const auto sim = StartSimulator(TopRateConfig());
        const QString path =
            SavePicture(TwoColourPicture(qRgb(0, 255, 0), qRgb(0, 0, 0)), m_files.filePath("green.png"));
        FrameFixture f(m_cache->path());
        QVERIFY(ConnectSimulator(f.frame, *sim));
        OpenPicture(f.frame, path);
        QVERIFY(f.frame.ExecuteCommand(CMyPictureView::kFirstSlotId + 5));
        QCOMPARE(f.bench.SlotCatalogue().Entry(5).state, SlotEntry::State::Picture);
        QVERIFY(f.bench.DevCommands().SavePicture(5));
        QCOMPARE(f.frame.StatusBar().Pane(0)->Text(), QStringLiteral("保存图象完毕，已保存到 5 区"));
        WithSlotMap(f.frame, [&f](CDlgShowPicture& map) {
            CSlotMapGrid& grid = *map.Grid();
            QCOMPARE(grid.item(5)->text(), QStringLiteral("5 区\n未知"));
            // Clearing one slot from its context menu.
            ChooseFromContextMenu(grid, 5, 1);
            QCOMPARE(grid.item(5)->text().section('\n', 0, 1), QStringLiteral("5 区\n空"));
            QCOMPARE(f.frame.StatusBar().Pane(0)->Text(), QStringLiteral("删除图象完毕：5 区已清空"));
            // A click shows slot 0 though the map opened on it.
            QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualItemRect(grid.item(0)).center());
            QCOMPARE(f.frame.StatusBar().Pane(0)->Text(), QStringLiteral("显示图象完毕：0 区"));
        });
    }
};

QTEST_MAIN(TestSlotMap)
#include "tst_slot_map.moc"
