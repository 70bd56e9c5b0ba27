/*
 * Builds and runs the application's main window on top of the workbench. The constructor creates
 * the command table, status bar, toolbars, menus and docked panes in an order where each step can
 * use what came before. It then loads the stored bar visibility and sets the connection state.
 * Listing the serial ports waits until the first paint, and an idle hook keeps every command's
 * enabled and checked state current. While the window lives, link events, result texts, progress
 * and wait cursors go to the status bar and views. The destructor saves settings and detaches the
 * frame from the link and the workbench.
 */
#include "frame/AppFrame.h"

#include "app/SettingsStore.h"
#include "bars/BarDev.h"
#include "bars/BarPic.h"
#include "bars/BarStatus.h"
#include "bars/BarStd.h"
#include "bars/Connect.h"
#include "batch/BatchCfgCommands.h"
#include "batch/MultiRunWindow.h"
#include "dialogs/DlgSendText.h"
#include "dialogs/DlgSetColor.h"
#include "fonts/DlgMakeFont.h"
#include "fonts/MyFontView.h"
#include "frame/BarToggles.h"
#include "frame/LanguageMenu.h"
#include "home/HelpMenu.h"
#include "home/HomeView.h"
#include "link/RememberedTerminal.h"
#include "panes/MyOutput.h"
#include "panes/PaneOutput.h"
#include "panes/PaneWorkspace.h"
#include "panes/TrafficTableModel.h"
#include "pictures/MyPictureList.h"
#include "pictures/MyPictureView.h"
#include "resources/StringTable.h"
#include "toolkit/FirstPaintHook.h"
#include "toolkit/MyTheme.h"
#include "workbench/Workbench.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QScreen>
#include <QSettings>
#include <QStackedWidget>
#include <QStatusTipEvent>

#include <algorithm>

namespace {

// Starting width of the file pane and height of the log pane in pixels, applied once when
// CreatePanes docks them.
constexpr int kPaneWidth = 200;
constexpr int kPaneHeight = 200;
constexpr int kStatusBarWindowId = 59393;
// Window size used when no geometry was kept; PlaceOnScreen shrinks it to the screen's free area.
constexpr QSize kFirstStartSize{1180, 760};
// Room left around the window on a first start for the window manager's frame and title.
constexpr QSize kWindowFrameAllowance{16, 48};
// QSettings key under which SaveSettings stores saveGeometry() and PlaceOnScreen reads it back.
const QString kGeometryKey = QStringLiteral("Window/Geometry");

// The window id of the bar or pane each view command shows and hides, in the order of bar_toggles::kAll.
constexpr std::array<int, bar_toggles::kAll.size()> kBarWindowIds = {
    kStatusBarWindowId, CBarStd::kId, CBarDev::kId, CBarPic::kId, CPaneWorkspace::kId, CPaneOutput::kId};

} // namespace

// Gives the settings section "Bars/Bar" plus the window id found at the command's index in
// kBarWindowIds. A command id not in kAll falls back to the log pane's window id, which matches
// the default branch of BarWidget.
QString bar_toggles::SettingsSection(int commandId) {
    const auto* found = std::find(kAll.begin(), kAll.end(), commandId);
    const int windowId = found != kAll.end() ? kBarWindowIds[size_t(found - kAll.begin())] : CPaneOutput::kId;
    return QStringLiteral("Bars/Bar%1").arg(windowId);
}

CAppFrame::CAppFrame(CWorkbench& bench, PictureFileRules pictureRules, QWidget* parent)
    : QMainWindow(parent), m_bench(bench), m_pictureRules(std::move(pictureRules)),
      m_pictureFactory([this](QWidget* p) { return new CMyPictureView(m_bench, *this, p); }),
      m_fontFactory([this](QWidget* p) { return new CMyFontView(m_bench, *this, p); }) {
    setObjectName(QStringLiteral("MainFrame"));
    setWindowTitle(LoadString(100));
    setWindowIcon(CMyTheme::Icon(QStringLiteral("app")));
    setAcceptDrops(true);
    setDockNestingEnabled(false);
    m_bench.AttachWindow(this, this);
    // The link handlers set here capture this frame; the destructor empties them again.
    WatchLink();

    // The home view is the stack's first page and starts as the active view, so command routing
    // has a view from the start.
    m_views = new QStackedWidget(this);
    setCentralWidget(m_views);
    m_homeView = new CMyHomeView(m_bench, *this, m_views);
    m_views->addWidget(m_homeView);
    m_activeView = m_homeView;

    // Order matters: the bars and menus take their actions from the command table, CreateMenus
    // hands the device menu to the device bar, LoadSettings finds the panes through BarWidget, and
    // UpdateConnectionUi needs the menus and the home view.
    CreateCommands();
    m_statusBar = new CBarStatus(this);
    setStatusBar(m_statusBar);
    CreateBars();
    CreateMenus();
    AddHelpMenu(*menuBar(), *this);
    CreatePanes();
    RegisterHandlers();
    RegisterTerminalDialogs();
    BATCHCMD::RegisterBatchConfigCommands(*this, {m_pictureRules.dialogFilter});
    // Going through SetCommandAction keeps the batch-run command enabled while disconnected, since
    // RunBatchFile connects by itself.
    SetCommandAction(32832, [this] { RunBatchFile(); });
    BATCHCMD::RegisterMultiRunCommand(*this);
    LoadSettings();
    UpdateConnectionUi();
    // Listing the system's serial ports asks udev about every device: a fifth of the
    // start-up. The window paints first; a batch opened with the program waits for the list.
    m_firstPaint = new CFirstPaintHook(*this);
    m_firstPaint->Queue([this] {
        // Skipped when the ports were already listed, for example by a batch that needed them
        // before the paint.
        if (!m_devBar->PortsListed()) {
            m_devBar->RefreshPorts();
            m_devBar->RefreshBauds();
        }
    });

    // The idle hook recomputes command states whenever the event loop goes idle; the direct call
    // gives correct states before the first idle pass.
    m_idle = new CIdleHook([this] { UpdateCommandUi(); }, this);
    UpdateCommandUi();
}

CAppFrame::~CAppFrame() {
    // Settings are written first, while the bars and panes still exist to report their visibility
    // and the device bar its port and rate.
    SaveSettings();
    // The views reach the frame (the home view unhooks itself from the recent batch
    // list), so they go while the frame is still whole, not with its child widgets.
    delete m_views;
    m_views = nullptr;
    m_homeView = nullptr;
    // Both link handlers capture this frame, so they are emptied before it goes.
    m_bench.Link().SetLinkLostHandler({});
    m_bench.Link().SetTerminalBaudHandler({});
    m_bench.AttachWindow(nullptr, nullptr);
}

void CAppFrame::WatchLink() {
    CDevLink& link = m_bench.Link();
    link.SetLinkLostHandler([this] {
        ShowResultText(ResultKind::Failure, m_bench.Link().LossText());
        // The window follows once the failed operation has unwound.
        QMetaObject::invokeMethod(
            this, [this] { UpdateConnectionUi(); }, Qt::QueuedConnection);
    });
    // The next connect tries the rate the terminal takes after its restart.
    link.SetTerminalBaudHandler([this](int baud) { ShowPortBaud(baud); });
}

void CAppFrame::RunAfterFirstPaint(std::function<void()> work) {
    m_firstPaint->Queue(std::move(work));
}

void CAppFrame::ShowPortBaud(int baud) {
    // findData gives -1 when the rate is not among the box's entries; the selection then stays as
    // it was, but command states are still refreshed.
    const int index = m_devBar->BaudBox()->findData(baud);
    if (index >= 0) {
        m_devBar->SelectBaudByIndex(index);
    }
    UpdateCommandUi();
}

CMyList& CAppFrame::FileList() {
    return m_filePane->List();
}

CMyOutput& CAppFrame::Log() {
    return m_logPane->Log();
}

void CAppFrame::CreateMenus() {
    QMenuBar* bar = menuBar();
    // Puts the command table's action for the id into the menu, so the menu item is enabled and
    // checked like that command.
    auto add = [this](QMenu* menu, int id) { menu->addAction(m_commands->Action(id)); };

    m_fileMenu = bar->addMenu(QCoreApplication::translate("AppFrame", "文件(&F)"));
    for (int id : {32900, 35100, CDlgMakeFont::kCommandId, 32810, 32811, CMyOutput::kSaveLogId}) {
        add(m_fileMenu, id);
    }
    // The two separators frame the recent entries: RebuildRecentFileMenu inserts them before the
    // second-to-last action, which is the second separator, so they sit between the two separators
    // above Exit.
    m_fileMenu->addSeparator();
    m_fileMenu->addSeparator();
    add(m_fileMenu, kExitId);
    // Connected before the UpdateCommandUi connection below, so on opening the menu the recent
    // entries are rebuilt first.
    connect(m_fileMenu, &QMenu::aboutToShow, this, &CAppFrame::RebuildRecentFileMenu);

    QMenu* view = bar->addMenu(QCoreApplication::translate("AppFrame", "视图(&V)"));
    add(view, 32824);
    view->addSeparator();
    add(view, bar_toggles::kFilePaneId);
    add(view, bar_toggles::kLogPaneId);
    view->addSeparator();
    for (int id : {bar_toggles::kStdBarId, bar_toggles::kDevBarId, bar_toggles::kPicBarId, bar_toggles::kStatusBarId}) {
        add(view, id);
    }
    // A menu draws an icon in place of the check mark; these two must show whether their pane is shown.
    for (int id : {bar_toggles::kFilePaneId, bar_toggles::kLogPaneId}) {
        m_commands->Action(id)->setIconVisibleInMenu(false);
    }
    view->addSeparator();
    AddLanguageMenu(*view, m_bench.Settings(), this);

    m_deviceMenu = bar->addMenu(QCoreApplication::translate("AppFrame", "设备(&D)"));
    for (int id : {32857, CBarStd::kSendAndSaveId, 32858, 32859, CDlgSendText::kCommandId, CDlgSetColor::kCommandId,
                   32855, 32854, 32856}) {
        add(m_deviceMenu, id);
    }
    m_deviceMenu->addSeparator();
    add(m_deviceMenu, 32853);
    // The device bar appends its own commands below the baud command.
    m_devBar->AddCommandMenu(m_deviceMenu);

    QMenu* batch = bar->addMenu(QCoreApplication::translate("AppFrame", "批处理(&B)"));
    add(batch, 32830);
    add(batch, 32831);
    batch->addSeparator();
    add(batch, 32832);
    add(batch, BATCHCMD::CMultiRunWindow::kCommandId);

    for (QMenu* menu : {m_fileMenu, view, m_deviceMenu, batch}) {
        connect(menu, &QMenu::aboutToShow, this, &CAppFrame::UpdateCommandUi);
    }
    RebuildRecentFileMenu();
}

void CAppFrame::RebuildRecentFileMenu() {
    // Taking every recent action out first returns the menu to its fixed items, so the insertion
    // point below is found the same way on each rebuild.
    for (int id = kFirstRecentFileId; id <= kLastRecentFileId; ++id) {
        m_fileMenu->removeAction(m_commands->Action(id));
    }
    const QList<QAction*> actions = m_fileMenu->actions();
    // Example: six commands, two separators and Exit make nine actions; index 7 is the second
    // separator, and each recent entry goes in just above it.
    QAction* before = actions.value(int(actions.size()) - 2);
    const QString currentFolder = QDir::currentPath();
    const CRecentFileList& recentFiles = m_bench.RecentFiles();
    // With no used entries, the first recent command is shown under a placeholder label so the
    // menu's recent section is never empty.
    if (recentFiles.UsedCount() == 0) {
        QAction* placeholder = m_commands->Action(kFirstRecentFileId);
        placeholder->setText(QCoreApplication::translate("AppFrame", "最近的文件"));
        m_fileMenu->insertAction(before, placeholder);
    }
    // Entry i uses command kFirstRecentFileId + i, so entry 2 is command 57618; an empty entry is
    // skipped, leaving a gap in the ids but not in the menu.
    for (int i = 0; i < recentFiles.Size(); ++i) {
        if (recentFiles.FullPath(i).isEmpty()) {
            continue;
        }
        QAction* action = m_commands->Action(kFirstRecentFileId + i);
        action->setText(RecentFileMenuText(i, recentFiles.DisplayName(i, currentFolder)));
        m_fileMenu->insertAction(before, action);
    }
    // Brings the enabled and checked state of the newly inserted actions up to date.
    m_commands->UpdateAll();
}

void CAppFrame::CreateBars() {
    m_stdBar = new CBarStd(*m_commands, this);
    m_devBar = new CBarDev(m_commands->Action(kConnectId), m_bench.Settings(), *this, this);
    m_picBar = new CBarPic(*m_commands, this);
    addToolBar(Qt::TopToolBarArea, m_stdBar);
    // The break gives the standard bar its own row and puts the device and picture bars together
    // on the next one; resizeEvent measures the rows this way.
    addToolBarBreak(Qt::TopToolBarArea);
    addToolBar(Qt::TopToolBarArea, m_devBar);
    addToolBar(Qt::TopToolBarArea, m_picBar);
    // The device bar's connect request goes through ExecuteCommand, so a disabled connect command
    // is ignored as it is from the menu.
    connect(m_devBar, &CBarDev::ConnectRequested, this, [this] { ExecuteCommand(kConnectId); });
    connect(m_stdBar, &CBarStd::DropDownPressed, this, [this](int id, const QRect& buttonRect) {
        // Only the send-picture button's drop-down opens anything: the list of pictures under that
        // button.
        if (id == CBarStd::kSendPictureId) {
            CMyPictureList::Open(buttonRect, *this);
        }
    });
}

void CAppFrame::ShowToolBarButton(int id, bool shown) {
    m_stdBar->ShowButton(id, shown);
}

QRect CAppFrame::ToolBarButtonScreenRect(int id) const {
    return m_stdBar->ButtonScreenRect(id);
}

void CAppFrame::ShowPictureBackground(quint32 colour) {
    m_picBar->ShowBackgroundColour(colour);
}

void CAppFrame::CreatePanes() {
    m_filePane = new CPaneWorkspace(*this, this);
    m_logPane = new CPaneOutput(m_bench, this);
    // Both left corners belong to the left area, so the file pane runs the window's full height
    // and the log pane fills the bottom only to its right.
    setCorner(Qt::BottomLeftCorner, Qt::LeftDockWidgetArea);
    setCorner(Qt::TopLeftCorner, Qt::LeftDockWidgetArea);
    addDockWidget(Qt::LeftDockWidgetArea, m_filePane);
    addDockWidget(Qt::BottomDockWidgetArea, m_logPane);
    resizeDocks({m_filePane}, {kPaneWidth}, Qt::Horizontal);
    resizeDocks({m_logPane}, {kPaneHeight}, Qt::Vertical);
    // Both panes start hidden; LoadSettings shows them when the stored value says so.
    m_filePane->hide();
    m_logPane->hide();
}

bool CAppFrame::IsFileListShown() const {
    // isVisibleTo(this) answers by the frame's own layout, so the result holds even before the
    // window is first shown.
    return m_filePane->isVisibleTo(this);
}

void CAppFrame::SetFileListShown(bool shown) {
    m_filePane->setVisible(shown);
}

QWidget* CAppFrame::BarWidget(int commandId) const {
    switch (commandId) {
    case bar_toggles::kStatusBarId:
        return m_statusBar;
    case bar_toggles::kStdBarId:
        return m_stdBar;
    case bar_toggles::kDevBarId:
        return m_devBar;
    case bar_toggles::kPicBarId:
        return m_picBar;
    case bar_toggles::kFilePaneId:
        return m_filePane;
    default:
        // kLogPaneId and any id not listed above both end here.
        return m_logPane;
    }
}

void CAppFrame::ToggleWidget(QWidget* widget) {
    widget->setVisible(!widget->isVisibleTo(this));
}

void CAppFrame::LoadSettings() {
    m_bench.LoadSettings();
    CSettingsStore& settings = m_bench.Settings();
    for (int id : bar_toggles::kAll) {
        // -1 stands for a missing entry; only 0 or 1 change visibility, and any other value leaves
        // the widget as created, bars shown and panes hidden.
        const int shown = settings.GetInt(bar_toggles::SettingsSection(id), QStringLiteral("Visible"), -1);
        if (shown == 0 || shown == 1) {
            BarWidget(id)->setVisible(shown == 1);
        }
    }
}

void CAppFrame::PlaceOnScreen() {
    const QByteArray kept = m_bench.Settings().Settings().value(kGeometryKey).toByteArray();
    // A kept geometry is moved onto a screen that is there now.
    if (!kept.isEmpty() && restoreGeometry(kept)) {
        return;
    }
    const QRect available = screen()->availableGeometry();
    // Example: a free area of 1366 x 728 less 16 x 48 is 1350 x 680; bounded with 1180 x 760 this
    // gives 1180 x 680, centred in the free area.
    const QSize size = kFirstStartSize.boundedTo(available.size() - kWindowFrameAllowance);
    resize(size);
    move(available.center() - QPoint(size.width() / 2, size.height() / 2));
}

void CAppFrame::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // Labels need room: without it, buttons show their image only (their tooltip names them).
    auto shownWidth = [this](CMyToolBar* bar) { return bar->isVisibleTo(this) ? bar->LabelledWidth() : 0; };
    // The width needed is that of the wider row. Example: standard 600, device 400, picture 300
    // need 700, so a 650-wide window hides the labels on all three bars; a hidden bar counts as 0.
    const int needed = std::max(shownWidth(m_stdBar), shownWidth(m_devBar) + shownWidth(m_picBar));
    for (CMyToolBar* bar :
         {static_cast<CMyToolBar*>(m_stdBar), static_cast<CMyToolBar*>(m_devBar), static_cast<CMyToolBar*>(m_picBar)}) {
        bar->SetLabelsShown(width() >= needed);
    }
}

void CAppFrame::SaveSettings() {
    m_bench.SaveSettings();
    // Written into the same QSettings as the workbench's own settings, under kGeometryKey.
    m_bench.Settings().Settings().setValue(kGeometryKey, saveGeometry());
    m_devBar->SaveDeviceBarSettings();
    CSettingsStore& settings = m_bench.Settings();
    for (int id : bar_toggles::kAll) {
        settings.WriteInt(bar_toggles::SettingsSection(id), QStringLiteral("Visible"),
                          BarWidget(id)->isVisibleTo(this) ? 1 : 0);
    }
}

bool CAppFrame::IsConnected() const {
    return m_bench.IsConnected();
}

bool CAppFrame::Connect() {
    // Connect and Disconnect hand over the link, the device bar, the frame as reporter and a
    // callback that refreshes the window once the link state changes.
    ConnectContext context{m_bench.Link(), *m_devBar, *this, this, [this] { UpdateConnectionUi(); }};
    return ConnectTerminal(context);
}

bool CAppFrame::Disconnect() {
    ConnectContext context{m_bench.Link(), *m_devBar, *this, this, [this] { UpdateConnectionUi(); }};
    return DisconnectTerminal(context);
}

void CAppFrame::UpdateConnectionUi() {
    const bool connected = IsConnected();
    QAction* connect = m_commands->Action(kConnectId);
    // The connect action is made checkable on each call; its check and label follow the link
    // state.
    connect->setCheckable(true);
    connect->setChecked(connected);
    connect->setText(LoadString(connected ? 20002 : 20001));
    // The home view pointer is null once the destructor has deleted the views.
    if (m_homeView != nullptr) {
        m_homeView->Page().ShowConnected(connected);
    }
    // Only a picture view that is shown is reopened, fitted to the terminal's screen size when
    // connected and to 0 x 0 when not.
    if (m_activeView != nullptr && m_activeView == m_pictureView) {
        if (IPictureFileView* view = PictureFileView()) {
            const CDevInfo& info = m_bench.Link().Info();
            view->OpenPicture(view->PicturePath(), connected ? info.width : 0, connected ? info.height : 0);
        }
    }
    if (connected) {
        UpdateWorkingModeItems();
        // The connected terminal's screen is stored in the settings each time the connection comes
        // up.
        RememberTerminalScreen(m_bench.Settings(), m_bench.Link().Info());
    }
}

void CAppFrame::ShowResultText(ResultKind kind, const QString& text) {
    // The status bar is null until the constructor creates it, and the link handlers are set
    // before that.
    if (m_statusBar != nullptr) {
        m_statusBar->ShowResultKind(kind, text);
    }
    // A failure only offers a new search while still connected and when the link saw no answer at
    // all.
    if (kind == ResultKind::Failure && IsConnected() && m_bench.Link().NothingAnswered()) {
        OfferSearchAgain();
    }
}

void CAppFrame::OfferSearchAgain() {
    // The QPointer turns null when the box deletes itself on close, so at most one offer is open;
    // a later failure after it closes can offer again.
    if (m_searchOffer != nullptr) {
        return;
    }
    // Not modal: a batch run or an upload that reported the failure goes on unwinding.
    auto* box =
        new QMessageBox(QMessageBox::Question, LoadString(57344),
                        QCoreApplication::translate("AppFrame", "%1。现在重新搜索终端吗？").arg(SilentTerminalText()),
                        QMessageBox::Yes | QMessageBox::No, this);
    box->setObjectName(QStringLiteral("SearchAgainOffer"));
    box->setWindowModality(Qt::NonModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    connect(box, &QMessageBox::finished, this, [this](int answer) {
        if (answer == QMessageBox::Yes) {
            // Disconnecting first lets Connect run its whole search for the terminal again.
            Disconnect();
            Connect();
        }
    });
    m_searchOffer = box;
    box->show();
}

void CAppFrame::SetPaneProgress(int percent, const QString& text) {
    if (m_statusBar != nullptr) {
        // Out-of-range values show as done. Example: -1 and 130 both show 100, 45 shows 45.
        m_statusBar->SetPaneProgress(CBarStatus::kMessagePane, percent >= 100 || percent < 0 ? 100 : percent, text);
    }
}

void CAppFrame::BeginWait() {
    // Pairs may nest: only the outermost BeginWait sets the wait cursor and only the matching
    // outermost EndWait restores it. An EndWait at depth 0 does nothing.
    if (m_waitDepth++ == 0) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
}

void CAppFrame::EndWait() {
    if (m_waitDepth > 0 && --m_waitDepth == 0) {
        QApplication::restoreOverrideCursor();
    }
}

void CAppFrame::RepaintMainWindow() {
    // The log's newest rows belong to what the user sees between the steps.
    Log().Model().ShowPending();
    // repaint() paints at once instead of waiting for the event loop, which may not run between
    // the steps.
    repaint();
}

bool CAppFrame::event(QEvent* event) {
    // Status tips are shown as the status bar's prompt; returning true keeps QMainWindow from
    // handling them too.
    if (event->type() == QEvent::StatusTip) {
        if (m_statusBar != nullptr) {
            m_statusBar->ShowPrompt(static_cast<QStatusTipEvent*>(event)->tip());
        }
        return true;
    }
    return QMainWindow::event(event);
}

void CAppFrame::dragEnterEvent(QDragEnterEvent* event) {
    // Any drag carrying URLs is accepted here; dropEvent keeps only the local files.
    if (event->mimeData()->hasUrls()) {
        event->acceptProposedAction();
    }
}

void CAppFrame::dropEvent(QDropEvent* event) {
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile()) {
            paths.append(QDir::toNativeSeparators(url.toLocalFile()));
        }
    }
    // A drop with no local file is not accepted and leaves the window untouched.
    if (paths.isEmpty()) {
        return;
    }
    activateWindow();
    event->acceptProposedAction();
    // Every dropped local file joins the file list in the picture group.
    FileList().AddListFiles(paths, FileGroup::Picture);
}
