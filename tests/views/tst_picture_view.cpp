/*
 * Exercises the picture view, its send-and-save slot list and the picture toolbar, together with
 * the frame and, where anything is sent, a serial simulator. Test pictures come from
 * PatternPicture, whose colours survive 16-bit 5-6-5 exactly, so shown pixels can be compared with
 * source pixels directly. Tests either build a view in its own window with ShownView or reach the
 * frame's view by adding files to its file list. Upload progress comes from emitting the upload
 * monitor's signals by hand or from a real upload to the simulator. init clears the stored
 * settings before each test, so options and colours start from their defaults.
 */
#include "ViewTestSupport.h"

#include "bars/BarPic.h"
#include "bars/BarStatus.h"
#include "bars/BarStd.h"
#include "link/BulkSendMonitor.h"
#include "pictures/Dither.h"
#include "pictures/DlgExportPicture.h"
#include "pictures/MyPictureList.h"
#include "pictures/MyPictureView.h"
#include "resources/StringTable.h"

#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <QtTest>

namespace {

// Halves each channel with integer division, for example 0xF8 to 0x7C. This is how the checks
// expect unsent rows to look during an upload.
QRgb Dimmed(QRgb colour) {
    return qRgb(qRed(colour) / 2, qGreen(colour) / 2, qBlue(colour) / 2);
}

// Clicks the button once the window has brought its commands' states up to date, as it does when idle.
void ClickPictureBarButton(CAppFrame& frame, int id) {
    // The refresh comes first so that the button's enabled and visible state matches the current
    // view. If the button is missing or hidden, QVERIFY ends only this helper and the calling test
    // goes on.
    frame.UpdateCommandUi();
    QToolButton* button = frame.PictureBar().Button(frame.CommandTable().Action(id));
    QVERIFY(button != nullptr && button->isVisible());
    QTest::mouseClick(button, Qt::LeftButton);
}

} // namespace

// One object runs every slot. The settings and file folders last for the whole run, while init
// wipes the stored settings before each test.
class TestPictureView : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_settingsDir;
    QTemporaryDir m_files;

    // Saves a PatternPicture of the given size as PNG and returns its path, or an empty string if
    // saving failed.
    QString Picture(const QString& name, int width, int height) {
        return SavePicture(PatternPicture(width, height), m_files.filePath(name));
    }

    // A picture view of its own window whose client area has this size.
    static std::unique_ptr<CMyPictureView> ShownView(CAppFrame& frame, QSize client) {
        auto view = std::make_unique<CMyPictureView>(frame.Workbench(), frame);
        // Sizes the client area rather than the widget, so centring and scrolling can be checked
        // against exact client sizes.
        view->ResizeClient(client);
        view->show();
        return view;
    }

    // The colour the view shows at a point of its client area.
    static QRgb Shown(CMyPictureView& view, QPoint clientPoint) {
        // Grabs the whole widget, so client points are offset by the client area's top-left corner
        // before the pixel is read.
        return view.grab().toImage().pixel(view.ClientRect().topLeft() + clientPoint);
    }

private Q_SLOTS:
    void initTestCase() { IsolateSettings(m_settingsDir); }

    // Runs before each test. It keeps toggles and colours persisted by one test, such as
    // keep-aspect or the background colour, from changing the next test's defaults.
    void init() {
        CSettingsStore store;
        store.Settings().clear();
    }

    // With a 320 x 240 picture in a 401 x 300 client, the free space halves to 81 / 2 = 40 and 60
    // / 2 = 30. In a 200 x 150 client the picture starts at the origin.
    void aPictureIsCentredNeverScaledAndScrollsWhenLarger_data() {
        QTest::addColumn<QSize>("client");
        QTest::addColumn<QPoint>("origin");
        QTest::newRow("larger than the client: at the origin") << QSize(200, 150) << QPoint(0, 0);
        QTest::newRow("smaller than the client: centred") << QSize(401, 300) << QPoint(40, 30);
    }

    void aPictureIsCentredNeverScaledAndScrollsWhenLarger() {
        QFETCH(QSize, client);
        QFETCH(QPoint, origin);
        FrameFixture f;
        const QImage picture = PatternPicture(320, 240);
        const auto view = ShownView(f.frame, client);
        // A target size of 0 x 0 leaves the picture at its own 320 x 240, as TargetSize confirms.
        QVERIFY(view->OpenPicture(SavePicture(picture, m_files.filePath("centred.png")), 0, 0));
        QCOMPARE(view->TargetSize(), QSize(320, 240));
        QCOMPARE(view->ContentSize(), QSize(320, 240));
        QCOMPARE(Shown(*view, origin), picture.pixel(0, 0));
        QCOMPARE(Shown(*view, origin + QPoint(17, 9)), picture.pixel(17, 9));
        // The furthest scroll is 320 - 200 = 120 across and 240 - 150 = 90 down. From there, the
        // client's top-left and top-right pixels show picture pixels (120, 90) and (120 + width -
        // 1, 90).
        if (origin.isNull()) {
            view->ScrollToPosition(QPoint(120, 90));
            QCOMPARE(view->ScrollPosition(), QPoint(120, 90));
            QCOMPARE(Shown(*view, QPoint(0, 0)), picture.pixel(120, 90));
            QCOMPARE(Shown(*view, QPoint(view->ClientRect().width() - 1, 0)),
                     picture.pixel(120 + view->ClientRect().width() - 1, 90));
        }
    }

    void halfwayThroughAnUploadTheSentRowsAreBrightAndTheRestDim() {
        FrameFixture f;
        const QImage picture = PatternPicture(320, 240);
        const auto view = ShownView(f.frame, QSize(320, 240));
        QVERIFY(view->OpenPicture(SavePicture(picture, m_files.filePath("progress.png")), 0, 0));
        CBulkSendMonitor& monitor = f.frame.Workbench().UploadMonitor();

        // A 320 x 240 picture at 2 bytes per pixel is 153600 bytes. Half of it, 76800, is 76800 /
        // 640 = 120 full rows. Rows 0 to 119 are expected unchanged and rows 120 to 239 dimmed.
        Q_EMIT monitor.UploadProgressed(UploadMode::Picture, 153600, 76800);
        QCOMPARE(view->Progress(), 76800);
        const QImage shown = view->grab().toImage();
        const QPoint client = view->ClientRect().topLeft();
        for (int y : {0, 60, 119}) {
            QCOMPARE(shown.pixel(client + QPoint(33, y)), picture.pixel(33, y));
        }
        for (int y : {120, 200, 239}) {
            QCOMPARE(shown.pixel(client + QPoint(33, y)), Dimmed(picture.pixel(33, y)));
        }

        // Font progress leaves the picture's progress alone. A sent count past the total resets it
        // to -1. After an upload ends, a late partial count leaves nothing dimmed.
        Q_EMIT monitor.UploadProgressed(UploadMode::Font, 153600, 153600);
        QCOMPARE(view->Progress(), 76800);
        Q_EMIT monitor.UploadProgressed(UploadMode::Picture, 153600, 153601);
        QCOMPARE(view->Progress(), -1);
        Q_EMIT monitor.UploadProgressed(UploadMode::Picture, 153600, 640);
        Q_EMIT monitor.UploadEnded(UploadMode::Picture);
        QCOMPARE(view->Progress(), -1);
        QCOMPARE(Shown(*view, QPoint(33, 200)), picture.pixel(33, 200));
    }

    void theTerminalsAreaIsOutlinedOnPaperOfTheWindowsColour_data() {
        QTest::addColumn<bool>("windowColour");
        QTest::newRow("window-coloured background: outlined") << true;
        QTest::newRow("other background: no outline needed") << false;
    }

    void theTerminalsAreaIsOutlinedOnPaperOfTheWindowsColour() {
        QFETCH(bool, windowColour);
        FrameFixture f;
        if (!windowColour) {
            // The colour keeps red in the low byte, as the batch test shows when 0x0000FF paints
            // red. Any colour other than the default window colour removes the need for an
            // outline.
            f.settings.WriteInt("Settings", "PictureBkColor", 0x0000FF);
        }
        const auto view = ShownView(f.frame, QSize(200, 150));
        QVERIFY(view->OpenPicture(Picture("outlined.png", 20, 20), 100, 80));
        const QRgb paper = view->palette().color(QPalette::Base).rgb();
        // The terminal's 100 x 80 area starts at (50, 35) of the client area.
        QCOMPARE(Shown(*view, QPoint(48, 35)), paper);
        QCOMPARE(Shown(*view, QPoint(49, 35)) != paper, windowColour);
        QCOMPARE(Shown(*view, QPoint(150, 70)) != paper, windowColour);
        QCOMPARE(Shown(*view, QPoint(80, 115)) != paper, windowColour);
    }

    // Keys and the wheel go through the window to the focused view.
    void ctrlPlusMinusAndTheWheelZoomThroughTheWindow() {
        // The frame must be the active window, because the keys and the wheel are sent to its
        // window handle, not to the view.
        FrameFixture f;
        f.frame.resize(900, 650);
        f.frame.show();
        QVERIFY(QTest::qWaitForWindowActive(&f.frame));
        const QImage picture = PatternPicture(32, 24);
        f.frame.FileList().AddListFiles({SavePicture(picture, m_files.filePath("zoom.png"))}, FileGroup::Picture);
        auto* view = dynamic_cast<CMyPictureView*>(f.frame.PictureView());
        QVERIFY(view != nullptr);
        view->setFocus();
        QTRY_VERIFY(view->hasFocus());
        QWindow* window = f.frame.windowHandle();
        QCOMPARE(view->Zoom(), 1);

        // Zoom steps go 1, 2, 4, then fit. In this large window, fit scales the 32 x 24 picture by
        // more than 4. Ctrl+Plus at fit stays at fit, and Ctrl+Minus from fit goes back to 4.
        QTest::keyClick(window, Qt::Key_Plus, Qt::ControlModifier);
        QCOMPARE(view->Zoom(), 2);
        QCOMPARE(view->PictureRect().size(), QSize(64, 48));
        const QImage shown = view->grab().toImage();
        const QPoint at = view->PictureRect().topLeft();
        // At zoom 2, picture pixel (17, 9) covers view pixels 34 to 35 and 18 to 19 from the
        // picture's corner. The extra 1 lands inside that block.
        QCOMPARE(shown.pixel(at + QPoint(2 * 17 + 1, 2 * 9 + 1)), picture.pixel(17, 9));
        QTest::keyClick(window, Qt::Key_Plus, Qt::ControlModifier);
        QCOMPARE(view->Zoom(), 4);
        // A small picture in a large window fits larger still.
        QTest::keyClick(window, Qt::Key_Plus, Qt::ControlModifier);
        QCOMPARE(view->Zoom(), int(CMyPictureView::kZoomFit));
        QVERIFY(view->Scale() > 4);
        QTest::keyClick(window, Qt::Key_Plus, Qt::ControlModifier);
        QCOMPARE(view->Zoom(), int(CMyPictureView::kZoomFit));
        QTest::keyClick(window, Qt::Key_Minus, Qt::ControlModifier);
        QCOMPARE(view->Zoom(), 4);

        const QPointF local = view->mapTo(&f.frame, view->rect().center());
        // A wheel delta of -120 with Ctrl held is one step back, from 4 to 2, which doubles the 32
        // x 24 content to 64 x 48.
        QWheelEvent wheel(local, f.frame.mapToGlobal(local), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::ControlModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(window, &wheel);
        QCOMPARE(view->Zoom(), 2);
        QCOMPARE(view->ContentSize(), QSize(64, 48));
    }

    void theProgressDialogLeavesThePictureUncovered_data() {
        QTest::addColumn<QRect>("picture");
        QTest::addColumn<QPoint>("place");
        // The expected places work out as follows, for a 200 x 100 dialog. With room below, the
        // dialog is centred on the picture's centre x, (400 + 719) / 2 - 100 = 459, and placed 8
        // pixels under its bottom, 340 + 8 = 348. At the bottom of the screen it goes 8 pixels
        // right of the picture, 420 + 8 = 428, centred on y, (700 + 939) / 2 - 50 = 769. When the
        // picture fills the screen, it goes to the screen's bottom-right corner, (1280 - 200, 1000
        // - 100).
        QTest::newRow("room below") << QRect(400, 100, 320, 240) << QPoint(459, 348);
        QTest::newRow("at the bottom: beside it") << QRect(100, 700, 320, 240) << QPoint(428, 769);
        QTest::newRow("filling the screen: the corner") << QRect(0, 0, 1280, 1000) << QPoint(1080, 900);
    }

    void theProgressDialogLeavesThePictureUncovered() {
        QFETCH(QRect, picture);
        QFETCH(QPoint, place);
        const QRect screen(0, 0, 1280, 1000);
        const QPoint at = CMyPictureView::ProgressDialogPlace(picture, QSize(200, 100), screen);
        QCOMPARE(at, place);
        QVERIFY(screen.contains(QRect(at, QSize(200, 100))));
    }

    // The arrow is clicked, and the menu entry chosen by keys, through the window.
    void theSendAndSaveListIsReachedByItsArrowAndByTheDeviceMenu() {
        // Sending and saving needs a connected terminal, so the arrow is only enabled after
        // ConnectSimulator.
        FrameFixture f;
        const auto sim = StartSimulator(TopRateConfig());
        f.frame.resize(1100, 650);
        f.frame.show();
        QVERIFY(QTest::qWaitForWindowActive(&f.frame));
        QVERIFY(ConnectSimulator(f.frame, *sim));
        f.frame.FileList().AddListFiles({Picture("arrow.png", 32, 32)}, FileGroup::Picture);
        f.frame.UpdateCommandUi();
        auto* arrow = f.frame.StandardBar().findChild<QToolButton*>(QStringLiteral("DropDownArrow"));
        QVERIFY(arrow != nullptr && arrow->isEnabled());
        QCOMPARE(arrow->toolTip(), LoadTooltip(CBarStd::kSendAndSaveId));
        QVERIFY(!arrow->toolTip().contains(QStringLiteral("不保存")));
        // A drop-down arrow one can see: a triangle of dark pixels, not a dot.
        const QImage image = arrow->grab().toImage();
        int dark = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                dark += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
            }
        }
        // Counts pixels darker than mid-grey. At least 15 means a drawn triangle rather than a
        // single dot.
        QVERIFY2(dark >= 15, qPrintable(QString::number(dark)));

        // The click goes through the frame's window handle at the arrow's centre, so the frame's
        // own event routing brings up the list. Escape must then close the popup.
        QTest::mouseClick(f.frame.windowHandle(), Qt::LeftButton, {}, arrow->mapTo(&f.frame, arrow->rect().center()));
        QTRY_VERIFY(qobject_cast<CMyPictureList*>(QApplication::activePopupWidget()) != nullptr);
        QTest::keyClick(QApplication::activePopupWidget()->windowHandle(), Qt::Key_Escape);
        QTRY_VERIFY(QApplication::activePopupWidget() == nullptr);

        // Alt+D opens the device menu and V chooses the send-and-save entry. The list has one row
        // per picture slot the connected terminal reports.
        QTest::keyClick(f.frame.windowHandle(), Qt::Key_D, Qt::AltModifier);
        QTRY_VERIFY(QApplication::activePopupWidget() == f.frame.DeviceMenu());
        QTest::keyClick(f.frame.DeviceMenu()->windowHandle(), Qt::Key_V);
        QTRY_VERIFY(qobject_cast<CMyPictureList*>(QApplication::activePopupWidget()) != nullptr);
        auto* list = qobject_cast<CMyPictureList*>(QApplication::activePopupWidget());
        QCOMPARE(list->List()->model()->rowCount(), f.frame.Workbench().Link().Info().maxPictures);
        QTest::keyClick(list->windowHandle(), Qt::Key_Escape);
    }

    // A real upload: the progress dialog shows beside the picture it lights up.
    void anUploadsProgressDialogLeavesThePictureUncovered() {
        FrameFixture f;
        const auto sim = StartSimulator(TopRateConfig());
        f.frame.resize(1100, 700);
        f.frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.frame));
        QVERIFY(ConnectSimulator(f.frame, *sim));
        f.frame.FileList().AddListFiles({Picture("placed.png", 320, 240)}, FileGroup::Picture);
        auto* view = dynamic_cast<CMyPictureView*>(f.frame.PictureView());
        const QRect picture(view->mapToGlobal(view->PictureRect().topLeft()), view->PictureRect().size());
        QRect dialogPlace;
        // Uses view as the connection's context. While the upload is reported, the lambda records
        // the geometry of the modal progress dialog. SendToTerminal returns only after the upload,
        // so dialogPlace is set by the time the checks run.
        QObject::connect(&f.frame.Workbench().UploadMonitor(), &CBulkSendMonitor::UploadProgressed, view, [&] {
            if (QWidget* dialog = QApplication::activeModalWidget()) {
                dialogPlace = dialog->frameGeometry();
            }
        });
        QVERIFY(view->SendToTerminal(-1));
        QVERIFY(!dialogPlace.isEmpty());
        QVERIFY(!dialogPlace.intersects(picture));
    }

    // Moving the pointer over row 3 makes it the current and selected row, without a click. Escape
    // must delete the popup, which the QPointer then shows as null.
    void theEntryUnderThePointerIsHighlighted() {
        FrameFixture f;
        f.frame.Workbench().Link().Info().maxPictures = 20;
        QPointer<CMyPictureList> list = CMyPictureList::Open(QRect(100, 100, 40, 30), f.frame);
        QVERIFY(QTest::qWaitForWindowExposed(list));
        QListView* entries = list->List();
        const QModelIndex third = entries->model()->index(3, 0);
        const QPoint over = entries->viewport()->mapTo(list, entries->visualRect(third).center());
        QTest::mouseMove(list->windowHandle(), over);
        QTRY_COMPARE(entries->currentIndex().row(), 3);
        QVERIFY(entries->selectionModel()->isSelected(third));
        QTest::keyClick(list->windowHandle(), Qt::Key_Escape);
        QTRY_VERIFY(list.isNull());
    }

    // A capacity of 0 means no terminal information and gives no rows. The list shows at most 1500
    // rows even when the terminal reports 2000 slots.
    void theListHasOneEntryPerSlotUpTo1500_data() {
        QTest::addColumn<int>("capacity");
        QTest::addColumn<int>("entries");
        QTest::newRow("no terminal information") << 0 << 0;
        QTest::newRow("8 slots") << 8 << 8;
        QTest::newRow("2000 slots") << 2000 << 1500;
    }

    void theListHasOneEntryPerSlotUpTo1500() {
        QFETCH(int, capacity);
        QFETCH(int, entries);
        FrameFixture f;
        CMyPictureList list(capacity, f.frame);
        QAbstractItemModel* model = list.List()->model();
        QCOMPARE(model->rowCount(), entries);
        if (entries > 0) {
            // Without a terminal nothing is known of any slot.
            QCOMPARE(model->index(0, 0).data().toString(), QStringLiteral("发送并保存到 0 区：未知"));
            // Without a terminal, the last row is numbered entries - 1, slots count from 0, and
            // every slot reads as unknown.
            QCOMPARE(model->index(entries - 1, 0).data().toString(),
                     QStringLiteral("发送并保存到 %1 区：未知").arg(entries - 1));
        }
    }

    void theListIsPlacedInsideTheUsableArea_data() {
        QTest::addColumn<QRect>("button");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QRect>("expected");
        // The expected rectangles work out as follows. The list goes below the button (y = 80)
        // when it fits. Otherwise it is shifted left to end at 790 (790 - 120 = 670), or set to
        // the area's left edge 10 when it is wider than 780. If below does not fit it goes above,
        // as with 500 - 200 = 300. When it fits on neither side it is clipped on the side with
        // more room: above, 400 - 10 = 390 against 590 - 430 = 160; below, 590 - 130 = 460 against
        // 100 - 10 = 90.
        QTest::newRow("below the button") << QRect(100, 50, 40, 30) << QSize(120, 200) << QRect(100, 80, 120, 200);
        QTest::newRow("moved left to end at the right edge")
            << QRect(740, 50, 40, 30) << QSize(120, 200) << QRect(670, 80, 120, 200);
        QTest::newRow("wider than the area starts at its left edge")
            << QRect(100, 50, 40, 30) << QSize(900, 200) << QRect(10, 80, 900, 200);
        QTest::newRow("above the button when it fits there")
            << QRect(100, 500, 40, 30) << QSize(120, 200) << QRect(100, 300, 120, 200);
        QTest::newRow("above and clipped when there is more room above")
            << QRect(100, 400, 40, 30) << QSize(120, 500) << QRect(100, 10, 120, 390);
        QTest::newRow("below and clipped when there is more room below")
            << QRect(100, 100, 40, 30) << QSize(120, 500) << QRect(100, 130, 120, 460);
    }

    void theListIsPlacedInsideTheUsableArea() {
        QFETCH(QRect, button);
        QFETCH(QSize, size);
        QFETCH(QRect, expected);
        // The usable area: bottom edge at 590, right edge at 790.
        QCOMPARE(CMyPictureList::PopupRect(button, size, QRect(10, 10, 780, 580)), expected);
    }

    void choosingAnEntryIssuesItsSlotCommandAndEscapeNothing() {
        FrameFixture f;
        QList<int> issued;
        // Catches ids 33000 to 34500, so choosing slot n shows up as command 33000 + n.
        f.application.Commands().AddRange(33000, 34500, [&](int id) { issued.append(id); });
        f.frame.Workbench().Link().Info().maxPictures = 20;

        QPointer<CMyPictureList> list = CMyPictureList::Open(QRect(100, 100, 40, 30), f.frame);
        QListView* entries = list->List();
        const QModelIndex seventh = entries->model()->index(7, 0);
        QTest::mouseClick(entries->viewport(), Qt::LeftButton, {}, entries->visualRect(seventh).center());
        // A click chooses the entry, issues 33007 for slot 7 and closes the list. Return on the
        // current row does the same for slot 3.
        QTRY_VERIFY(list.isNull());
        QCOMPARE(issued, QList<int>{33007});

        list = CMyPictureList::Open(QRect(100, 100, 40, 30), f.frame);
        list->List()->setCurrentIndex(list->List()->model()->index(3, 0));
        QTest::keyClick(list->List(), Qt::Key_Return);
        QTRY_VERIFY(list.isNull());
        QCOMPARE(issued, QList<int>({33007, 33003}));

        list = CMyPictureList::Open(QRect(100, 100, 40, 30), f.frame);
        list->List()->setCurrentIndex(list->List()->model()->index(5, 0));
        QTest::keyClick(list->List(), Qt::Key_Escape);
        QTRY_VERIFY(list.isNull());
        // Flushes pending events so that any command Escape might queue would be recorded. The
        // count must stay at 2.
        QCoreApplication::processEvents();
        QCOMPARE(issued.size(), 2);
    }

    void reselectingDoesNotReloadButTheSettingsRecompose() {
        FrameFixture f;
        const QString path = Picture("recompose.png", 64, 48);
        const QStringList paths = {path, Picture("other.png", 8, 8)};
        f.frame.FileList().AddListFiles(paths, FileGroup::Picture);
        auto* view = dynamic_cast<CMyPictureView*>(f.frame.PictureView());
        QVERIFY(view != nullptr);
        // The image's cacheKey identifies the composed picture. Selecting the same file again
        // keeps the key, so nothing is reloaded or recomposed.
        const qint64 loaded = view->Picture()->image.cacheKey();
        f.frame.FileList().SelectListFile(path);
        QCOMPARE(view->Picture()->image.cacheKey(), loaded);

        QVERIFY(f.frame.ExecuteCommand(CMyPictureView::kKeepAspectId));
        QVERIFY(!view->KeepAspect());
        const qint64 toggled = view->Picture()->image.cacheKey();
        QVERIFY(toggled != loaded);

        // Blue is chosen in the colour dialog and stored as 0xFF0000, with blue in the high byte.
        // A change of background recomposes the image but keeps the same file.
        QTimer::singleShot(0, [] {
            auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog != nullptr);
            dialog->setCurrentColor(QColor(0, 0, 255));
            dialog->accept();
        });
        QVERIFY(f.frame.ExecuteCommand(CMyPictureView::kBackgroundId));
        QCOMPARE(view->BackgroundColour(), quint32(0xFF0000));
        QVERIFY(view->Picture()->image.cacheKey() != toggled);
        QCOMPARE(view->PicturePath(), path);
    }

    void thePictureCommandsFollowTheViewAndItsPicture() {
        FrameFixture f;
        const auto sim = StartSimulator(TopRateConfig());
        const QString path = Picture("commands.png", 32, 32);
        CBarStd& bar = f.frame.StandardBar();
        f.frame.FileList().AddListFiles({path}, FileGroup::Picture);
        // Button 32901 is shown while the picture view is active, but is disabled until a terminal
        // is connected. Action 32902 is checked while the picture view is shown.
        QVERIFY(bar.IsButtonVisible(32901));
        f.frame.UpdateCommandUi();
        QVERIFY(!f.frame.CommandTable().Action(32901)->isEnabled());
        QVERIFY(f.frame.CommandTable().Action(32902)->isChecked());

        QVERIFY(ConnectSimulator(f.frame, *sim));
        f.frame.UpdateCommandUi();
        QVERIFY(f.frame.CommandTable().Action(32901)->isEnabled());

        // Switching to the home view hides 32901 and unchecks 32902. After a refresh 32901 is
        // disabled even though the terminal is connected. Returning to the picture view shows the
        // button again.
        f.frame.ShowHomeView();
        QVERIFY(!bar.IsButtonVisible(32901));
        QVERIFY(!f.frame.CommandTable().Action(32902)->isChecked());
        f.frame.UpdateCommandUi();
        QVERIFY(!f.frame.CommandTable().Action(32901)->isEnabled());
        f.frame.ShowPictureView();
        QVERIFY(bar.IsButtonVisible(32901));
    }

    // A file that fails to decode clears the view, even though a good picture was open before. The
    // status bar names the path and the reason.
    void aFileThatIsNoPictureLeavesTheViewEmpty() {
        FrameFixture f;
        const QString path = SaveFile("not a picture", m_files.filePath("broken.png"));
        CMyPictureView* view = dynamic_cast<CMyPictureView*>(f.frame.ShowPictureView());
        QVERIFY(view->OpenPicture(Picture("good.png", 16, 16), 0, 0));
        QVERIFY(!view->OpenPicture(path, 0, 0));
        QVERIFY(view->PicturePath().isEmpty());
        QCOMPARE(view->TargetSize(), QSize(0, 0));
        QCOMPARE(f.frame.StatusBar().Pane(0)->Text(),
                 QStringLiteral("打开图象文件错误 %1：不是能打开的图象类型").arg(path));
    }

    void theBatchStepSendsWithItsSettingsAndPutsTheViewsBack() {
        FrameFixture f;
        const auto sim = StartSimulator(TopRateConfig());
        QVERIFY(ConnectSimulator(f.frame, *sim));
        QImage small(160, 120, QImage::Format_RGB32);
        small.fill(qRgb(0, 255, 0));
        const QString path = SavePicture(small, m_files.filePath("batch.png"));
        f.frame.FileList().AddListFiles({path}, FileGroup::Picture);
        auto* view = dynamic_cast<CMyPictureView*>(f.frame.PictureView());
        // Once connected, the target becomes the terminal's 320 x 240 screen rather than the
        // picture's 160 x 120.
        QCOMPARE(view->TargetSize(), QSize(320, 240));
        const quint32 ownColour = view->BackgroundColour();

        // Stretched over the whole screen instead of centred on the red background.
        QVERIFY(CMyPictureView::SendPictureFile(f.frame, path, false, 0x0000FF, 3));
        // The batch step stretches the green picture over the whole 320 x 240 slot, so even pixel
        // (0, 0) is green. Afterwards the view shows its own composition again, with keep-aspect
        // and its own background restored.
        const QImage slot = sim->Slot(3);
        QCOMPARE(slot.size(), QSize(320, 240));
        QCOMPARE(slot.pixel(0, 0), qRgb(0, 255, 0));
        QCOMPARE(view->Picture()->image.pixel(0, 0), qRgb(0, 255, 0));
        QVERIFY(view->KeepAspect());
        QCOMPARE(view->BackgroundColour(), ownColour);

        // With keep-aspect on, 160 x 120 is centred in 320 x 240 at (80, 60). Pixel (0, 0)
        // therefore shows the red background and (160, 120) falls inside the picture.
        QVERIFY(CMyPictureView::SendPictureFile(f.frame, path, true, 0x0000FF, 4));
        QCOMPARE(sim->Slot(4).pixel(0, 0), qRgb(255, 0, 0));
        QCOMPARE(sim->Slot(4).pixel(160, 120), qRgb(0, 255, 0));
    }

    // Disconnecting drops the terminal's target size, so the composed image returns to the
    // picture's own 100 x 80 while the same file stays open.
    void disconnectingRefitsThePictureToItsOwnSize() {
        FrameFixture f;
        const auto sim = StartSimulator(TopRateConfig());
        QVERIFY(ConnectSimulator(f.frame, *sim));
        const QString path = Picture("refit.png", 100, 80);
        f.frame.FileList().AddListFiles({path}, FileGroup::Picture);
        auto* view = dynamic_cast<CMyPictureView*>(f.frame.PictureView());
        QCOMPARE(view->TargetSize(), QSize(320, 240));
        QVERIFY(f.frame.Disconnect());
        QCOMPARE(view->TargetSize(), QSize(100, 80));
        QCOMPARE(view->Picture()->image.size(), QSize(100, 80));
        QCOMPARE(view->PicturePath(), path);
    }

    // The first FrameFixture is destroyed at the end of this block, before the second is built.
    // The second must therefore read back the toggled keep-aspect, dither and orientation
    // settings. The background colour is stored under Settings/PictureBkColor, the key the outline
    // test writes.
    void theSettingsLastFromOneRunToTheNext() {
        {
            FrameFixture f;
            auto* view = dynamic_cast<CMyPictureView*>(f.frame.ShowPictureView());
            QVERIFY(view->KeepAspect());
            QVERIFY(f.frame.ExecuteCommand(CMyPictureView::kKeepAspectId));
            QVERIFY(!view->Dither());
            QVERIFY(view->ApplyOrientation());
            QVERIFY(f.frame.ExecuteCommand(CMyPictureView::kDitherId));
            QVERIFY(f.frame.ExecuteCommand(CMyPictureView::kOrientationId));
        }
        FrameFixture f;
        auto* view = dynamic_cast<CMyPictureView*>(f.frame.ShowPictureView());
        QVERIFY(!view->KeepAspect());
        QVERIFY(view->Dither());
        QVERIFY(!view->ApplyOrientation());
        QCOMPARE(f.settings.GetInt("Settings", "PictureBkColor", 0), int(view->BackgroundColour()));
    }

    // The preview is what the terminal shows, dithered or not, and a batch step uses the view's setting.
    void ditheringFromThePictureToolbarIsShownAndSent() {
        FrameFixture f;
        f.frame.resize(1280, 800);
        f.frame.show();
        const auto sim = StartSimulator(TopRateConfig());
        QVERIFY(ConnectSimulator(f.frame, *sim));
        const QString path = SavePicture(DitherGradient(320, 240), m_files.filePath("gradient.png"));
        f.frame.FileList().AddListFiles({path}, FileGroup::Picture);
        auto* view = dynamic_cast<CMyPictureView*>(f.frame.PictureView());
        const QImage plain = view->Picture()->image;
        // Without dithering, the preview is a plain RGB16 conversion of the source.
        QCOMPARE(plain, DitherGradient(320, 240).convertToFormat(QImage::Format_RGB16));

        // Clicking the toolbar button turns dithering on, with the error-diffusion result
        // DitherTo565, and checks its action.
        ClickPictureBarButton(f.frame, CMyPictureView::kDitherId);

        QVERIFY(view->Dither());
        f.frame.UpdateCommandUi();
        QVERIFY(f.frame.CommandTable().Action(CMyPictureView::kDitherId)->isChecked());
        QCOMPARE(view->Picture()->image, DitherTo565(DitherGradient(320, 240)));
        QVERIFY(f.frame.ExecuteCommand(CMyPictureView::kSendId));
        // The simulator's screen changes only as the upload is processed, so QTRY_COMPARE waits
        // for it to equal the dithered preview.
        QTRY_COMPARE(sim->Snapshot().screen, view->Picture()->image);

        // Given a black background with keep-aspect on, the 320 x 240 picture still fills the
        // slot. The slot is expected to be dithered, which comes from the view's dither setting.
        QVERIFY(CMyPictureView::SendPictureFile(f.frame, path, true, 0x000000, 2));
        QCOMPARE(sim->Slot(2), DitherTo565(DitherGradient(320, 240)));
    }

    void exportWritesTheKindChosenInTheDialog() {
        FrameFixture f;
        f.frame.resize(1280, 800);
        f.frame.show();
        const QString path = Picture("export.png", 40, 30);
        f.frame.FileList().AddListFiles({path}, FileGroup::Picture);
        auto* view = dynamic_cast<CMyPictureView*>(f.frame.PictureView());
        const QString header = m_files.filePath("exported");

        // The lambda runs inside the dialog's modal loop. Choosing the C header kind changes the
        // proposed name's extension from .bin to .h before the path is replaced.
        QTimer::singleShot(0, [header] {
            auto* dialog = qobject_cast<CDlgExportPicture*>(QApplication::activeModalWidget());
            QVERIFY(dialog != nullptr);
            auto* file = dialog->findChild<QLineEdit*>("path");
            QVERIFY(file->text().endsWith("export.bin"));
            auto* kind = dialog->findChild<QComboBox*>("kind");
            kind->setCurrentIndex(kind->findText(QStringLiteral("C 头文件 (*.h)")));
            QVERIFY(file->text().endsWith("export.h"));
            file->setText(header + ".h");
            dialog->accept();
        });
        ClickPictureBarButton(f.frame, CMyPictureView::kExportId);

        QFile file(header + ".h");
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        // 40 x 30 pixels at 2 bytes each gives an array of 2400 bytes, named after the chosen
        // file's base name.
        QVERIFY(text.contains("static const uint8_t exported[2400]"));
        QVERIFY(text.contains("#define EXPORTED_BYTE_ORDER 4321"));
        QCOMPARE(f.frame.StatusBar().Pane(0)->Text(), QStringLiteral("图象已导出 %1.h").arg(header));
        QVERIFY(view->HasUsablePicture());
    }

    // The dither button's arrow offers the three kinds; the button turns the last one chosen on and off.
    void theDitherMenuChoosesTheKind() {
        // The dither button's menu lists the kinds in the order none, diffusion, ordered, so index
        // 2 below is ordered.
        FrameFixture f;
        f.frame.resize(1280, 800);
        f.frame.show();
        const QString path = SavePicture(DitherGradient(64, 48), m_files.filePath("kinds.png"));
        f.frame.FileList().AddListFiles({path}, FileGroup::Picture);
        auto* view = dynamic_cast<CMyPictureView*>(f.frame.PictureView());
        QToolButton* button = f.frame.PictureBar().Button(f.frame.CommandTable().Action(CMyPictureView::kDitherId));
        QVERIFY(button != nullptr && button->menu() != nullptr);
        QStringList kinds;
        for (QAction* action : button->menu()->actions()) {
            kinds.append(action->text());
        }
        QCOMPARE(kinds, (QStringList{"不抖动(&N)", "误差扩散(&D)", "有序抖动(&O)"}));

        f.frame.UpdateCommandUi();
        button->menu()->actions().at(2)->trigger();
        QCOMPARE(view->DitherMode(), DitherKind::Ordered);
        QCOMPARE(view->Picture()->image, OrderedDitherTo565(DitherGradient(64, 48)));
        // The first click turns dithering off, to kind None. The second brings back Ordered, the
        // last kind chosen, and only that kind's action is checked.
        ClickPictureBarButton(f.frame, CMyPictureView::kDitherId);
        QCOMPARE(view->DitherMode(), DitherKind::None);
        ClickPictureBarButton(f.frame, CMyPictureView::kDitherId);
        QCOMPARE(view->DitherMode(), DitherKind::Ordered);
        f.frame.UpdateCommandUi();
        QVERIFY(f.frame.CommandTable().Action(CMyPictureView::kDitherOrderedId)->isChecked());
        QVERIFY(!f.frame.CommandTable().Action(CMyPictureView::kDitherDiffusionId)->isChecked());
    }

    void hoveringThePictureShowsTheSourceColourAndTheTerminalValue() {
        FrameFixture f;
        f.frame.resize(1280, 800);
        f.frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.frame));
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(qRgb(0x12, 0x34, 0x56));
        const QString path = SavePicture(image, m_files.filePath("hover.png"));
        QTest::mouseMove(&f.frame.StatusBar(), QPoint(5, 5));
        f.frame.FileList().AddListFiles({path}, FileGroup::Picture);
        auto* view = dynamic_cast<CMyPictureView*>(f.frame.PictureView());
        const QRect shown = view->PictureRect();
        // 3.5 and 2.5 times the current scale land in the middle of picture pixel (3, 2) at any
        // zoom.
        const QPoint at = shown.topLeft() + QPoint(int(3.5 * view->Scale()), int(2.5 * view->Scale()));

        // The 5-6-5 value truncates each channel: 0x12 >> 3 = 2, 0x34 >> 2 = 13 and 0x56 >> 3 =
        // 10. They pack as 2 << 11 | 13 << 5 | 10 = 4096 + 416 + 10 = 4522 = 0x11AA.
        QTest::mouseMove(view, at);

        // 12 34 56 in 5-6-5: red 2, green 13, blue 10 = 0x11AA.
        QTRY_COMPARE(f.frame.StatusBar().Pane(0)->Text(), QStringLiteral("(3, 2) 原色 #123456 → 终端 0x11AA"));
        // A synthetic Leave event must restore the idle text at once, as with the font view.
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(view, &leave);
        QCOMPARE(f.frame.StatusBar().Pane(0)->Text(), f.frame.StatusBar().IdleText());
    }
};

QTEST_MAIN(TestPictureView)
#include "tst_picture_view.moc"
