#include "ShellTestSupport.h"

#include "bars/BarDev.h"
#include "bars/BarPic.h"
#include "bars/BarStatus.h"
#include "bars/BarStd.h"
#include "panes/PaneOutput.h"
#include "panes/PaneWorkspace.h"
#include "panes/TrafficFilterBar.h"
#include "resources/StringTable.h"
#include "toolkit/MyViewBase.h"
#include "workbench/FileViews.h"

#include <QAction>
#include <QComboBox>
#include <QCursor>
#include <QDialog>
#include <QDir>
#include <QEnterEvent>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QStackedWidget>
#include <QStatusTipEvent>
#include <QTableView>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

namespace {

// Commands whose actions RegisterDialogs replaces with counters; 32832 among them is still enabled
// while disconnected, as the data table below expects.
const QList<int> kDialogCommands = {32858, 32859, 32855, 32854, 32856, 32853, 32830, 32831, 32832};

// A view that stands in for the picture and font views: it only keeps the path it was given.
class StandInView : public CMyViewBase, public IPictureFileView, public IFontFileView {
public:
    using CMyViewBase::CMyViewBase;
    QString PicturePath() const override { return path; }
    bool OpenPicture(const QString& picture, int, int) override {
        path = picture;
        return true;
    }
    void ClosePicture(bool) override { path.clear(); }
    QString FontPath() const override { return path; }
    bool LoadFontLibrary(const QString& library, int, int) override {
        path = library;
        return true;
    }
    void CloseFontLibrary(bool) override { path.clear(); }
    // One path serves both interfaces: opening a picture or loading a font library replaces it,
    // and closing either clears it, so a test can read back what the frame passed in.
    QString path;
};

// A picture view that sends pictures only while the terminal is connected.
class SendingPictureView : public StandInView {
public:
    // Registers 32901 to count sends, enabled only while the frame reports a connection, and 32824
    // to count calls, so a test can see the view's handlers take a command. The frame is captured
    // by reference and must outlive the view.
    SendingPictureView(CAppFrame& frame, QWidget* parent) : StandInView(parent) {
        Commands().Add(
            32901, [this](int) { ++sent; }, [&frame](CCmdUI& ui) { ui.Enable(frame.IsConnected()); });
        Commands().Add(32824, [this](int) { ++homeCommands; });
    }
    int sent = 0;
    int homeCommands = 0;
};

// A picture view that remembers the size it was last asked to fit the picture to.
class FittingPictureView : public StandInView {
public:
    using StandInView::StandInView;
    bool OpenPicture(const QString& path, int width, int height) override {
        fittedTo = QSize(width, height);
        return StandInView::OpenPicture(path, width, height);
    }
    // (-1, -1) means OpenPicture has never run; a real call stores the width and height it was
    // given, even 0 x 0.
    QSize fittedTo{-1, -1};
};

// Notes whether the watched widget has painted.
class PaintSeen : public QObject {
public:
    bool seen = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // Once a paint is seen the flag stays set; returning false lets every event go on to the
        // watched widget.
        seen = seen || event->type() == QEvent::Paint;
        return false;
    }
};

} // namespace

class TestFrame : public QObject {
    Q_OBJECT

private:
    // Holds the isolated settings for the whole test case; initTestCase points the store at it
    // once.
    QTemporaryDir m_dir;
    // Counts, per command id, how often a replaced dialog command ran; init clears it before each
    // test.
    QHash<int, int> m_dialogRuns;

    // Refreshes the command UI first, so the action's enabled state reflects the frame at the
    // moment of the call and not at an earlier refresh.
    bool Enabled(CAppFrame& frame, int id) {
        frame.UpdateCommandUi();
        return frame.CommandTable().Action(id)->isEnabled();
    }

    // Replaces each dialog command with a counter. deviceCommandsOpenTheirDialogs does not call
    // it, because it needs the real dialogs.
    void RegisterDialogs(CAppFrame& frame) {
        for (int id : kDialogCommands) {
            frame.SetCommandAction(id, [this, id] { ++m_dialogRuns[id]; });
        }
    }

    // Reads a status pane by command id, unlike Pane(0), which is read by position.
    static QString PaneText(CAppFrame& frame, int id) { return frame.StatusBar().PaneById(id)->Text(); }

private Q_SLOTS:
    void initTestCase() { IsolateSettings(m_dir); }

    // Empties the shared settings store so each FrameFixture starts from defaults.
    void init() {
        CSettingsStore store;
        store.Settings().clear();
        m_dialogRuns.clear();
    }

    // Every id in the first list must be disabled with no connection and every id in the second
    // enabled; 32830 and 32831 are off while 32832 stays on.
    void whileDisconnectedOnlyTheAlwaysCommandsAreEnabled_data() {
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("enabled");
        for (int id : {32857, 32858, 32859, 32855, 32854, 32856, 32853, 32830, 32831, 32851, 32852, 32810, 32811, 32901,
                       35102, 32902, 32903}) {
            QTest::addRow("%d disabled", id) << id << false;
        }
        for (int id : {32832, 32850, 32900, 35100, 32824, 32825, 32826, 57665}) {
            QTest::addRow("%d enabled", id) << id << true;
        }
    }

    void whileDisconnectedOnlyTheAlwaysCommandsAreEnabled() {
        QFETCH(int, id);
        QFETCH(bool, enabled);
        FrameFixture f;
        // Gives 57665 an application-level handler, empty here, so the frame has something to
        // enable for it.
        f.application.Commands().Add(57665, {});
        RegisterDialogs(f.frame);
        QCOMPARE(Enabled(f.frame, id), enabled);
    }

    void batchCommandsAreEnabledWhenConnected() {
        FrameFixture f;
        ScriptedPeer peer;
        QVERIFY(ConnectScripted(f.frame, peer));
        for (int id : {32830, 32831, 32832}) {
            QVERIFY2(Enabled(f.frame, id), qPrintable(QString::number(id)));
        }
    }

    void deviceCommandsOpenTheirDialogs_data() {
        QTest::addColumn<int>("id");
        for (int id : {32858, 32859, 32855, 32854, 32856, 32853}) {
            QTest::addRow("%d", id) << id;
        }
    }

    void deviceCommandsOpenTheirDialogs() {
        QFETCH(int, id);
        FrameFixture f;
        ScriptedPeer peer;
        QVERIFY(ConnectScripted(f.frame, peer));
        QWidget* owner = nullptr;
        // Runs once the modal dialog's event loop has started: it records the dialog's parent and
        // rejects the dialog so ExecuteCommand can return.
        QTimer::singleShot(0, [&] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                owner = dialog->parentWidget();
                dialog->reject();
            }
        });
        QVERIFY(f.frame.ExecuteCommand(id));
        // The dialog must be parented to the frame itself.
        QCOMPARE(owner, &f.frame);
    }

    void connectingEnablesTheDeviceAndBatchCommandsAndFillsThePanes() {
        FrameFixture f;
        RegisterDialogs(f.frame);
        // Before connecting, the info panes show only their labels.
        f.frame.UpdateCommandUi();
        QCOMPARE(PaneText(f.frame, 32800), LoadString(32800));
        QCOMPARE(PaneText(f.frame, 32801), LoadString(32801));

        ScriptedPeer peer;
        QVERIFY(ConnectScripted(f.frame, peer));
        QCOMPARE(f.frame.StatusBar().Pane(0)->Text(), LoadString(20530));
        for (int id : {32857, 32858, 32859, 32855, 32854, 32856, 32853, 32830, 32831, 32832}) {
            QVERIFY2(Enabled(f.frame, id), qPrintable(QString::number(id)));
        }
        // 32850 acts as the connect toggle: it is checked with one caption while connected and
        // unchecked with another after Disconnect.
        QAction* connect = f.frame.CommandTable().Action(32850);
        QVERIFY(connect->isChecked());
        QCOMPARE(connect->text(), LoadString(20002));
        QVERIFY(!f.frame.DeviceBar().PortBox()->isEnabled());
        // Each info pane appends the terminal's value, framed by blanks as in " 320 x 240 ", to
        // its label; ScriptedPeer supplies those values.
        QCOMPARE(PaneText(f.frame, 32800), LoadString(32800) + " 320 x 240 ");
        QCOMPARE(PaneText(f.frame, 32801), LoadString(32801) + " 1.6 ");
        QCOMPARE(PaneText(f.frame, 32802), LoadString(32802) + " 115200 ");
        QCOMPARE(PaneText(f.frame, 32803), LoadString(32803) + " 8 ");

        // With the connection up, triggering the replaced dialog command runs its counter once.
        f.frame.CommandTable().Action(32858)->trigger();
        QCOMPARE(m_dialogRuns.value(32858), 1);

        QVERIFY(f.frame.Disconnect());
        QVERIFY(!Enabled(f.frame, 32857));
        QVERIFY(!connect->isChecked());
        QCOMPARE(connect->text(), LoadString(20001));
        // The port box is locked only while connected.
        QVERIFY(f.frame.DeviceBar().PortBox()->isEnabled());
        QCOMPARE(PaneText(f.frame, 32800), LoadString(32800));
        QCOMPARE(PaneText(f.frame, 32803), LoadString(32803));
    }

    void workingModeItemsFollowTheTerminal() {
        FrameFixture f;
        ScriptedPeer peer;
        QVERIFY(ConnectScripted(f.frame, peer));
        // The two mode items are absent from the device menu and disabled while the terminal
        // reports no mode support.
        QAction* modeZero = f.frame.CommandTable().Action(32851);
        QAction* modeOne = f.frame.CommandTable().Action(32852);
        QVERIFY(!f.frame.DeviceMenu()->actions().contains(modeZero));
        QVERIFY(!Enabled(f.frame, 32851));

        // With modeSupport at 1, a refresh puts both items at the top of the menu, the first one
        // checked; a second refresh must not insert them again.
        f.frame.Workbench().Link().Info().modeSupport = 1;
        f.frame.UpdateConnectionUi();
        QList<QAction*> items = f.frame.DeviceMenu()->actions();
        QCOMPARE(items.value(0), modeZero);
        QCOMPARE(items.value(1), modeOne);
        QCOMPARE(modeZero->text(), LoadString(20282));
        QVERIFY(Enabled(f.frame, 32851));
        QVERIFY(modeZero->isChecked());
        QVERIFY(!modeOne->isChecked());
        f.frame.UpdateConnectionUi();
        QCOMPARE(f.frame.DeviceMenu()->actions().count(modeZero), 1);

        // Back at 0, a refresh removes both items.
        f.frame.Workbench().Link().Info().modeSupport = 0;
        f.frame.UpdateConnectionUi();
        QVERIFY(!f.frame.DeviceMenu()->actions().contains(modeZero));
        QVERIFY(!f.frame.DeviceMenu()->actions().contains(modeOne));

        // With support still on at disconnect, the items stay in the menu but are disabled.
        f.frame.Workbench().Link().Info().modeSupport = 1;
        f.frame.UpdateConnectionUi();
        f.frame.Disconnect();
        QVERIFY(f.frame.DeviceMenu()->actions().contains(modeZero));
        QVERIFY(!Enabled(f.frame, 32851));
    }

    void viewCommandsComeFromTheShownView() {
        FrameFixture f;
        SendingPictureView* view = nullptr;
        // The factory keeps a pointer to the view the frame creates, so the test can read its
        // counters.
        f.frame.SetPictureViewFactory([&](QWidget* parent) { return view = new SendingPictureView(f.frame, parent); });
        // No view is shown yet, so nothing handles 32901.
        QVERIFY(!Enabled(f.frame, 32901));

        f.frame.ShowPictureView();
        // The view is shown, but its updater keeps 32901 disabled until the frame reports a
        // connection.
        QVERIFY(!Enabled(f.frame, 32901));
        ScriptedPeer peer;
        QVERIFY(ConnectScripted(f.frame, peer));
        QVERIFY(Enabled(f.frame, 32901));
        f.frame.CommandTable().Action(32901)->trigger();
        QCOMPARE(view->sent, 1);

        // The shown view's handler takes 32824, and running it leaves the picture view active.
        f.frame.ExecuteCommand(32824);
        QCOMPARE(view->homeCommands, 1);
        QCOMPARE(f.frame.ActiveView(), static_cast<CMyViewBase*>(view));

        f.frame.ShowHomeView();
        // Once the home view replaces the picture view, 32901 loses its handler again.
        QVERIFY(!Enabled(f.frame, 32901));
    }

    void theShownPictureIsFittedAgainWhenTheConnectionChanges() {
        FrameFixture f;
        FittingPictureView* view = nullptr;
        f.frame.SetPictureViewFactory([&](QWidget* parent) { return view = new FittingPictureView(parent); });
        f.frame.ShowPictureView();
        // Opened at 0 x 0, the same picture must be refitted to the terminal's 320 x 240 on
        // connect and to 0 x 0 on disconnect, keeping its path.
        view->OpenPicture("/data/a.png", 0, 0);
        ScriptedPeer peer;
        QVERIFY(ConnectScripted(f.frame, peer));
        QCOMPARE(view->fittedTo, QSize(320, 240));
        QCOMPARE(view->PicturePath(), QStringLiteral("/data/a.png"));
        f.frame.Disconnect();
        QCOMPARE(view->fittedTo, QSize(0, 0));
    }

    void theBackgroundButtonShowsTheColour() {
        FrameFixture f;
        // 0x0000FF shows as pure red, so the value's low byte is red. The swatch fills the 32 x 32
        // icon from 6 pixels in, and the pixel at (5, 5) is fully transparent.
        f.frame.PictureBar().ShowBackgroundColour(0x0000FF);
        const QImage image = f.frame.CommandTable().Action(32903)->icon().pixmap(32, 32).toImage();
        QCOMPARE(image.pixelColor(16, 16), QColor(255, 0, 0));
        QCOMPARE(image.pixelColor(6, 6), QColor(255, 0, 0));
        QCOMPARE(image.pixelColor(5, 5).alpha(), 0);
    }

    void theStandardBarsSendButtonsCanBeHiddenWithTheirArrow() {
        FrameFixture f;
        CBarStd& bar = f.frame.StandardBar();
        // Hiding 32901 leaves 35102 on the same bar visible, and showing it again restores it.
        QVERIFY(bar.IsButtonVisible(32901));
        QVERIFY(bar.IsButtonVisible(35102));
        bar.ShowButton(32901, false);
        QVERIFY(!bar.IsButtonVisible(32901));
        QVERIFY(bar.IsButtonVisible(35102));
        bar.ShowButton(32901, true);
        QVERIFY(bar.IsButtonVisible(32901));
    }

    void activatingTheShownViewChangesNothing() {
        FrameFixture f;
        CMyViewBase* picture = f.frame.ShowPictureView();
        int notices = 0;
        // The count of currentChanged signals must stay 0: activating the view already shown, or
        // nullptr, switches nothing and keeps the picture view active.
        f.frame.SetFontViewFactory([&](QWidget* parent) { return new StandInView(parent); });
        QObject::connect(f.frame.findChild<QStackedWidget*>(), &QStackedWidget::currentChanged, [&] { ++notices; });
        f.frame.ActivateView(picture);
        f.frame.ActivateView(nullptr);
        QCOMPARE(notices, 0);
        QCOMPARE(f.frame.ActiveView(), picture);
    }

    void promptsReplaceAResult() {
        FrameFixture f;
        // A failure result puts pane 0 in Result state.
        f.frame.ShowResult(ResultKind::Failure, 20531);
        QCOMPARE(f.frame.StatusBar().Pane(0)->PaneState(), CMyStatusPane::State::Result);
        // The pointer moves before the prompt arrives; the next test shows that a prompt repeated
        // at an unmoved pointer leaves a result in place.
        QCursor::setPos(QCursor::pos() + QPoint(40, 40));
        QStatusTipEvent prompt(LoadPrompt(32850));
        QApplication::sendEvent(&f.frame, &prompt);
        QCOMPARE(f.frame.StatusBar().Pane(0)->PaneState(), CMyStatusPane::State::Normal);
        QCOMPARE(f.frame.StatusBar().Pane(0)->Text(), LoadPrompt(32850));
        // An empty tip ends the prompt; since the prompt had already replaced the result, pane 0
        // falls back to string 57345 and not to the failure.
        QStatusTipEvent leave{QString()};
        QApplication::sendEvent(&f.frame, &leave);
        QCOMPARE(f.frame.StatusBar().Pane(0)->Text(), LoadString(57345));

        // A result set after the prompt is left alone by the next empty tip.
        f.frame.ShowResult(ResultKind::Success, 20530);
        QApplication::sendEvent(&f.frame, &leave);
        QCOMPARE(f.frame.StatusBar().Pane(0)->Text(), LoadString(20530));
    }

    // The route of a real session: the pointer rests on a button, a dialog opened
    // from it closes, and the window system enters the button again.
    void aResultOutlivesThePromptRepeatedWhenADialogCloses() {
        FrameFixture f;
        f.frame.resize(900, 600);
        f.frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.frame));
        QWidget* home = f.frame.StandardBar().Button(f.frame.CommandTable().Action(32824));
        QWidget* open = f.frame.StandardBar().Button(f.frame.CommandTable().Action(32900));
        QWindow* window = f.frame.windowHandle();
        // Puts both the real cursor and a synthetic mouse move on the button's centre, and returns
        // the global point so the same place can be entered again later.
        const auto pointAt = [&](QWidget* button) {
            const QPoint global = button->mapToGlobal(button->rect().center());
            QCursor::setPos(global);
            QTest::mouseMove(window, f.frame.mapFromGlobal(global));
            return global;
        };
        CMyStatusPane* pane = f.frame.StatusBar().Pane(0);
        const QPoint onHome = pointAt(home);
        // QTRY_ is used because the status tip arrives through queued events.
        QTRY_COMPARE(pane->Text(), LoadPrompt(32824));

        QDialog dialog(&f.frame);
        // Runs inside dialog.exec(): the failure result is shown while the dialog is up, and then
        // the dialog closes.
        QTimer::singleShot(0, &dialog, [&] {
            f.frame.ShowResult(ResultKind::Failure, 20531);
            dialog.accept();
        });
        dialog.exec();
        const QPointF local = f.frame.mapFromGlobal(onHome);
        // Replays the enter event the window system sends when the dialog closes over a pointer
        // that has not moved; the result must survive it.
        QEnterEvent enter(local, local, onHome);
        QCoreApplication::sendEvent(window, &enter);
        QCOMPARE(pane->PaneState(), CMyStatusPane::State::Result);
        QCOMPARE(pane->Text(), LoadString(20531));

        // Moving to another button is a real change, so its prompt replaces the result and the
        // pane returns to Normal.
        pointAt(open);
        QTRY_COMPARE(pane->Text(), LoadPrompt(32900));
        QCOMPARE(pane->PaneState(), CMyStatusPane::State::Normal);
    }

    // Opened with its key through the window, the View menu marks the panes that are shown.
    void theViewMenuMarksTheShownPanes() {
        FrameFixture f;
        f.frame.resize(900, 600);
        f.frame.show();
        QVERIFY(QTest::qWaitForWindowActive(&f.frame));
        QAction* files = f.frame.CommandTable().Action(32825);
        // Opens the View menu with Alt+V and grabs the strip left of the file list item's text. It
        // then closes the menu with Escape and waits until no popup is left, so the next call
        // starts clean.
        const auto itemImage = [&](QImage& image) {
            QTest::keyClick(f.frame.windowHandle(), Qt::Key_V, Qt::AltModifier);
            QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr);
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            const QRect item = menu->actionGeometry(files);
            // The check mark stands left of the text.
            image = menu->grab(QRect(item.topLeft(), QSize(28, item.height()))).toImage();
            QTest::keyClick(menu->windowHandle(), Qt::Key_Escape);
            QTRY_VERIFY(QApplication::activePopupWidget() == nullptr);
        };
        QImage unchecked;
        QImage checked;
        // Hiding and then showing the file pane between the two grabs gives one unchecked and one
        // checked image of the same item.
        f.frame.FilePane().hide();
        itemImage(unchecked);
        f.frame.FilePane().show();
        itemImage(checked);
        QVERIFY(files->isChecked());
        // A check mark: dark pixels that only the checked item has, not an icon drawn either way.
        const auto darkPixels = [](const QImage& image) {
            int dark = 0;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    dark += qGray(image.pixel(x, y)) < 100 ? 1 : 0;
                }
            }
            return dark;
        };
        // At least 10 more dark pixels (gray below 100) in the checked image count as a check
        // mark; the failure message shows both counts.
        QVERIFY2(darkPixels(checked) >= darkPixels(unchecked) + 10,
                 qPrintable(QStringLiteral("%1 / %2").arg(darkPixels(checked)).arg(darkPixels(unchecked))));
    }

    // Each row gives the command, the object name of the widget it toggles and whether that widget
    // starts visible; the two panes start hidden and the bars shown.
    void viewCommandsToggleBarsAndPanes_data() {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("shownAtStart");
        QTest::newRow("file list pane") << 32825 << "Pane1005" << false;
        QTest::newRow("log pane") << 32826 << "Pane1006" << false;
        QTest::newRow("standard toolbar") << 32821 << "Bar1002" << true;
        QTest::newRow("device toolbar") << 32822 << "Bar1003" << true;
        QTest::newRow("picture toolbar") << 32823 << "Bar1004" << true;
        QTest::newRow("status bar") << 32820 << "StatusBar" << true;
    }

    void viewCommandsToggleBarsAndPanes() {
        QFETCH(int, id);
        QFETCH(QString, name);
        QFETCH(bool, shownAtStart);
        FrameFixture f;
        QWidget* widget = f.frame.findChild<QWidget*>(name);
        QVERIFY(widget != nullptr);
        QCOMPARE(widget->isVisibleTo(&f.frame), shownAtStart);
        QVERIFY(f.frame.ExecuteCommand(id));
        QCOMPARE(widget->isVisibleTo(&f.frame), !shownAtStart);
        // The checked state is compared only after a command UI refresh.
        f.frame.UpdateCommandUi();
        QCOMPARE(f.frame.CommandTable().Action(id)->isChecked(), !shownAtStart);
    }

    // The test platform's screen is narrower than the window's usual first size.
    void aFirstStartFitsTheScreenAndItsBarsShowImagesWhenLabelsDoNotFit() {
        FrameFixture f;
        const QRect available = f.frame.screen()->availableGeometry();
        // The test needs a screen narrower than 1180 pixels; on a wider one it fails and reports
        // the width.
        QVERIFY2(available.width() < 1180, qPrintable(QStringLiteral("screen %1 wide").arg(available.width())));
        f.frame.PlaceOnScreen();
        f.frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.frame));
        // PlaceOnScreen must keep the whole window inside the available area.
        QVERIFY(available.contains(f.frame.geometry()));

        const QList<CMyToolBar*> bars{&f.frame.StandardBar(), &f.frame.DeviceBar(), &f.frame.PictureBar()};
        // Counts the buttons on all three bars that pass the given test.
        const auto countButtons = [&bars](const std::function<bool(const QToolButton&)>& counted) {
            int count = 0;
            for (CMyToolBar* bar : bars) {
                for (const QToolButton* button : bar->findChildren<QToolButton*>()) {
                    count += counted(*button) ? 1 : 0;
                }
            }
            return count;
        };
        const auto labelledButtons = [&countButtons] {
            return countButtons(
                [](const QToolButton& b) { return b.toolButtonStyle() == Qt::ToolButtonTextBesideIcon; });
        };
        for (CMyToolBar* bar : bars) {
            QVERIFY(!bar->LabelsShown());
        }
        QCOMPARE(labelledButtons(), 0);
        // Without a label the tooltip names the button.
        QCOMPARE(countButtons([](const QToolButton& b) {
                     return b.defaultAction() != nullptr && b.defaultAction()->toolTip().isEmpty();
                 }),
                 0);

        // Room again brings the labels back.
        f.frame.resize(2400, available.height());
        // At 2400 pixels wide every bar shows its labels again, with more than five labelled
        // buttons in all.
        for (CMyToolBar* bar : bars) {
            QVERIFY(bar->LabelsShown());
        }
        QVERIFY(labelledButtons() > 5);
    }

    // Asking the system for its ports waits until the window has painted itself once;
    // work queued for after the first paint runs behind the listing, or at once later.
    void thePortsAreListedJustAfterTheFirstPaint() {
        FrameFixture f;
        PaintSeen homePage;
        f.frame.findChild<QTextBrowser*>(QStringLiteral("HomePage"))->viewport()->installEventFilter(&homePage);
        QList<bool> paintedAtListing;
        // Each listing records whether the home page viewport had painted by then.
        f.frame.DeviceBar().SetPortSource([&] {
            paintedAtListing.append(homePage.seen);
            return QList<PortListEntry>{};
        });
        QStringList order;
        f.frame.RunAfterFirstPaint([&] { order.append(QStringLiteral("queued before the paint")); });
        // Before show nothing has painted, so neither the listing nor the queued work may run.
        QCoreApplication::processEvents();
        QVERIFY(paintedAtListing.isEmpty());
        QVERIFY(order.isEmpty());

        f.frame.show();
        // After the first paint the queued work runs once, and the one listing saw the home page
        // already painted.
        QTRY_COMPARE(order.size(), 1);
        QCOMPARE(paintedAtListing, QList<bool>{true});
        // Work queued after the paint does not run inside the call: the order still has one entry
        // right after it, and the second entry arrives later.
        f.frame.RunAfterFirstPaint([&] { order.append(QStringLiteral("queued after the paint")); });
        QVERIFY(order.size() == 1);
        QTRY_COMPARE(order.size(), 2);
        QCOMPARE(order.last(), QStringLiteral("queued after the paint"));
        // The ports are not listed a second time.
        QCOMPARE(paintedAtListing.size(), 1);
    }

    void settingsAreWrittenOnCloseAndReadOnTheNextStart() {
        {
            // This fixture writes its settings when it is destroyed at the closing brace; the
            // fixture after the block reads them.
            FrameFixture f;
            // 32826 shows the log pane and 32821 hides the standard bar, the reverse of their
            // defaults.
            f.frame.ExecuteCommand(32826);
            f.frame.ExecuteCommand(32821);
            f.frame.Workbench().Folders().picture = QStringLiteral("/data/pics/");
            f.frame.Workbench().Folders().batch = QStringLiteral("/data/batch/");
            f.frame.Workbench().RecentBatchFiles().Add(QStringLiteral("/data/batch/run.obf"));
        }
        FrameFixture f;
        QVERIFY(f.frame.LogPane().isVisibleTo(&f.frame));
        QVERIFY(!f.frame.FilePane().isVisibleTo(&f.frame));
        QVERIFY(!f.frame.StandardBar().isVisibleTo(&f.frame));
        QVERIFY(f.frame.DeviceBar().isVisibleTo(&f.frame));
        QCOMPARE(f.frame.Workbench().Folders().picture, QStringLiteral("/data/pics/"));
        QCOMPARE(f.frame.Workbench().Folders().batch, QStringLiteral("/data/batch/"));
        // Never chosen: the font dialog starts at home.
        QCOMPARE(f.frame.Workbench().Folders().font, QDir::toNativeSeparators(QDir::homePath() + "/"));
        QCOMPARE(f.frame.Workbench().RecentBatchFiles().FullPath(0), QStringLiteral("/data/batch/run.obf"));
    }

    void handEditedBarLayoutFallsBackToDefaults() {
        {
            CSettingsStore store;
            // A string where a flag is expected and a negative number are both rejected, so the
            // log pane stays hidden and the standard bar shown, as by default.
            store.WriteString("Bars/Bar1006", "Visible", "yes");
            store.WriteInt("Bars/Bar1002", "Visible", -5);
        }
        FrameFixture f;
        QVERIFY(!f.frame.LogPane().isVisibleTo(&f.frame));
        QVERIFY(f.frame.StandardBar().isVisibleTo(&f.frame));
    }

    void recentFilesMenuShowsThePlaceholderUntilAFileIsAdded() {
        FrameFixture f;
        // Enables each of the ten ids 57616 to 57625 only when the list has a path at index id -
        // 57616.
        f.application.Commands().AddRange(
            57616, 57625, {}, [&](CCmdUI& ui) { ui.Enable(!f.recentFiles.FullPath(ui.Id() - 57616).isEmpty()); });
        f.frame.RebuildRecentFileMenu();
        QAction* first = f.frame.CommandTable().Action(57616);
        QVERIFY(f.frame.FileMenu()->actions().contains(first));
        // With an empty list, the first item stays in the menu as a disabled placeholder.
        QCOMPARE(first->text(), QStringLiteral("最近的文件"));
        QVERIFY(!Enabled(f.frame, 57616));

        f.recentFiles.Add(QStringLiteral("/data/a&b.fnt"));
        f.recentFiles.Add(QStringLiteral("/data/c.fnt"));
        f.frame.RebuildRecentFileMenu();
        // Newest comes first with an &n mnemonic; an & inside a path is doubled, so it shows as
        // text and is not taken as a mnemonic. Only the two used slots are in the menu.
        QCOMPARE(first->text(), QStringLiteral("&1 /data/c.fnt"));
        QCOMPARE(f.frame.CommandTable().Action(57617)->text(), QStringLiteral("&2 /data/a&&b.fnt"));
        QVERIFY(Enabled(f.frame, 57616));
        QVERIFY(!f.frame.FileMenu()->actions().contains(f.frame.CommandTable().Action(57618)));
        const QList<QAction*> items = f.frame.FileMenu()->actions();
        // The recent entries sit at 7 and 8 between separators at 6 and 9, with 57665 right after
        // them.
        QCOMPARE(items.indexOf(first), 7);
        QVERIFY(items.value(6)->isSeparator());
        QVERIFY(items.value(9)->isSeparator());
        QCOMPARE(items.value(10), f.frame.CommandTable().Action(57665));
    }

    void theFileMenuSavesTheLogOnceItHoldsRecords() {
        FrameFixture f;
        QAction* save = f.frame.CommandTable().Action(CMyOutput::kSaveLogId);
        QVERIFY(f.frame.FileMenu()->actions().contains(save));
        QCOMPARE(save->text(), QStringLiteral("保存通信日志..."));
        // Disabled while the log is empty; any record, even a note, enables it.
        QVERIFY(!Enabled(f.frame, CMyOutput::kSaveLogId));
        f.bench.TrafficRecorder().LogNote(QStringLiteral("note"));
        QVERIFY(Enabled(f.frame, CMyOutput::kSaveLogId));
    }

    // Ctrl+F opens font files from the window; with the keyboard in the log it finds instead.
    void ctrlFInTheLogFindsAndElsewhereOpensFonts() {
        FrameFixture f;
        f.frame.resize(1000, 700);
        f.frame.show();
        QVERIFY(f.frame.ExecuteCommand(32826));
        QVERIFY(QTest::qWaitForWindowExposed(&f.frame));
        int dialogs = 0;
        QTimer closer;
        // Polls every 20 ms and rejects and counts whatever modal dialog is open, so a dialog
        // opened by Ctrl+F cannot block the test.
        connect(&closer, &QTimer::timeout, [&dialogs] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                ++dialogs;
                dialog->reject();
            }
        });
        closer.start(20);
        QTableView* table = f.frame.Log().Table();
        table->setFocus();
        // With focus in the log table, Ctrl+F moves focus to the log's find box and opens no
        // dialog.
        QTest::keyClick(table, Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(dialogs, 0);
        QVERIFY(f.frame.Log().FilterBar()->FindBox()->hasFocus());
        f.frame.StandardBar().setFocus();
        // From the toolbar, the same key opens a dialog.
        QTest::keyClick(&f.frame.StandardBar(), Qt::Key_F, Qt::ControlModifier);
        QTRY_COMPARE(dialogs, 1);
    }

    void resultsBeforeTheStatusBarIsHiddenStillShow() {
        FrameFixture f;
        // Hides the status bar first; the formatted result must still reach pane 0.
        f.frame.ExecuteCommand(32820);
        f.frame.ShowResultFormatted(ResultKind::Info, 20280, 1, 0, 1, 0);
        QCOMPARE(f.frame.StatusBar().Pane(0)->Text(), FormatString(20280, 1, 0, 1, 0));
    }
};

QTEST_MAIN(TestFrame)
#include "tst_frame.moc"
