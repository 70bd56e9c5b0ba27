#include "frame/AppFrame.h"

#include "app/FileFilters.h"
#include "app/SettingsStore.h"
#include "bars/BarDev.h"
#include "bars/BarPic.h"
#include "bars/BarStatus.h"
#include "bars/BarStd.h"
#include "batch/BatchCfgCommands.h"
#include "dialogs/DlgSetBacklight.h"
#include "dialogs/DlgSetBaud.h"
#include "dialogs/DlgSetTime.h"
#include "dialogs/DlgSetTouch.h"
#include "fonts/DlgMakeFont.h"
#include "fonts/MyFontView.h"
#include "home/HelpMenu.h"
#include "home/HomeView.h"
#include "link/BulkSendMonitor.h"
#include "link/Connect.h"
#include "link/RememberedTerminal.h"
#include "panes/PaneOutput.h"
#include "panes/PaneWorkspace.h"
#include "pictures/DlgSavePicture.h"
#include "pictures/DlgShowPicture.h"
#include "pictures/MyPictureList.h"
#include "pictures/MyPictureView.h"
#include "resources/StringTable.h"
#include "toolkit/MyTheme.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QStackedWidget>
#include <QStatusTipEvent>

namespace {

constexpr int kPaneWidth = 200;
constexpr int kPaneHeight = 200;
constexpr int kStatusBarId = 32820;
constexpr int kStdBarToggleId = 32821;
constexpr int kDevBarToggleId = 32822;
constexpr int kPicBarToggleId = 32823;
constexpr int kFilePaneToggleId = 32825;
constexpr int kLogPaneToggleId = 32826;
constexpr int kModeZeroId = 32851;
constexpr int kModeOneId = 32852;

struct CommandDef {
    int id;
    const char* text;
    const char* shortcut;
    const char* icon;
};

// Every command of the menus, toolbars and keys.
const CommandDef kCommandDefs[] = {
    {32900, "打开图象(&P)...", "Ctrl+I", "open-picture"},
    {35100, "打开字库(&F)...", "Ctrl+F", "open-font"},
    {CDlgMakeFont::kCommandId, "生成字库(&M)...", nullptr, nullptr},
    {32810, "关闭文件(&C)", nullptr, "close-file"},
    {32811, "全部关闭(&A)", nullptr, "close-all"},
    {57665, "退出(&X)", nullptr, nullptr},
    {32824, "显示主页(&H)", nullptr, "home"},
    {32825, "列表窗口(&W)", nullptr, "pane-files"},
    {32826, "输出窗口(&O)", nullptr, "pane-log"},
    {32820, "状态栏", nullptr, nullptr},
    {32821, "标准工具栏", nullptr, nullptr},
    {32822, "设备工具栏", nullptr, nullptr},
    {32823, "图象工具栏", nullptr, nullptr},
    {32857, "清除屏幕(&C)", "Shift+C", "clear-screen"},
    {32858, "保存图象(&S)...", "Shift+S", "save-picture"},
    {32859, "浏览图象(&H)...", "Shift+H", "browse-pictures"},
    {32855, "背光设置(&L)...", "Shift+L", "backlight"},
    {32854, "时间设置(&T)...", "Shift+T", "clock"},
    {32856, "触控设置(&U)...", "Shift+U", "touch"},
    {32853, "设置波特率(&B)...", "Shift+B", "baud"},
    {32830, "新建批处理(&N)...", nullptr, "batch-new"},
    {32831, "配置批处理(&C)...", nullptr, "batch-edit"},
    {32832, "运行批处理(&E)...", "Ctrl+B", "batch-run"},
    {32850, "连接", nullptr, "connect"},
    {32901, "发送图象", nullptr, "send-picture"},
    {32902, "保持纵横比", nullptr, "keep-ratio"},
    {32903, "设置背景色", nullptr, "background"},
    {32904, "抖动", nullptr, "dither"},
    {32905, "自动旋转", nullptr, "orientation"},
    {32906, "导出...", nullptr, "export-picture"},
    {32907, "发送并保存到...(&V)", nullptr, nullptr},
    {35102, "发送字库", nullptr, "send-font"},
};

constexpr int kStatusBarWindowId = 59393;

// The window id of the bar or pane that a view command shows and hides.
int BarWindowId(int commandId) {
    switch (commandId) {
    case kStatusBarId:
        return kStatusBarWindowId;
    case kStdBarToggleId:
        return CBarStd::kId;
    case kDevBarToggleId:
        return CBarDev::kId;
    case kPicBarToggleId:
        return CBarPic::kId;
    case kFilePaneToggleId:
        return CPaneWorkspace::kId;
    default:
        return CPaneOutput::kId;
    }
}

// The settings section that keeps whether a bar or pane is shown.
QString BarSection(int commandId) {
    return QStringLiteral("Bars/Bar%1").arg(BarWindowId(commandId));
}

} // namespace

CAppFrame::CAppFrame(CSettingsStore& settings, CRecentFileList& recentFiles, PictureFileRules pictureRules,
                     QWidget* parent)
    : QMainWindow(parent), m_settings(settings), m_recentFiles(recentFiles), m_pictureRules(std::move(pictureRules)),
      m_link(protocol::LoadProtocolConstants(settings.Settings())), m_devCommands(m_link, *this),
      m_pictureFactory([this](QWidget* p) { return new CMyPictureView(*this, p); }),
      m_fontFactory([this](QWidget* p) { return new CMyFontView(*this, p); }) {
    setObjectName(QStringLiteral("MainFrame"));
    setWindowTitle(LoadString(100));
    setWindowIcon(CMyTheme::Icon(QStringLiteral("app")));
    setAcceptDrops(true);
    setDockNestingEnabled(false);
    m_link.SetTrafficSink(this);
    m_uploadMonitor = new CBulkSendMonitor(this, this);
    m_link.SetUploadMonitor(m_uploadMonitor);
    m_link.SetLinkLostHandler([this] {
        ShowResultText(ResultKind::Failure, m_link.LossText());
        // The window follows once the failed operation has unwound.
        QMetaObject::invokeMethod(this, [this] { UpdateConnectionUi(); }, Qt::QueuedConnection);
    });
    // The next connect tries the rate the terminal takes after its restart.
    m_link.SetTerminalBaudHandler([this](int baud) {
        const int index = m_devBar->BaudBox()->findData(baud);
        if (index >= 0) {
            m_devBar->SelectBaudByIndex(index);
        }
    });

    m_views = new QStackedWidget(this);
    setCentralWidget(m_views);
    m_homeView = new CMyHomeView(*this, m_views);
    m_views->addWidget(m_homeView);
    m_activeView = m_homeView;

    CreateCommands();
    m_statusBar = new CBarStatus(this);
    setStatusBar(m_statusBar);
    CreateBars();
    CreateMenus();
    AddHelpMenu(*this);
    CreatePanes();
    RegisterHandlers();
    RegisterTerminalDialogs();
    BATCHCMD::RegisterBatchConfigCommands(*this, {m_pictureRules.dialogFilter});
    SetCommandAction(32832, [this] { RunBatchFile(); });
    LoadSettings();
    UpdateConnectionUi();
    m_devBar->RefreshPorts();
    m_devBar->RefreshBauds();

    m_idle = new CIdleHook([this] { UpdateCommandUi(); }, this);
    UpdateCommandUi();
}

CAppFrame::~CAppFrame() {
    SaveSettings();
    // The views reach the frame (the home view unhooks itself from the recent batch
    // list), so they go while the frame is still whole, not with its child widgets.
    delete m_views;
    m_views = nullptr;
    m_link.SetTrafficSink(nullptr);
    m_link.SetUploadMonitor(nullptr);
}

CMyList& CAppFrame::FileList() {
    return m_filePane->List();
}

CMyOutput& CAppFrame::Log() {
    return m_logPane->Log();
}

CMyViewBase* CAppFrame::HomeView() const {
    return m_homeView;
}

void CAppFrame::CreateCommands() {
    m_commands = new CCommandTable(this, *this);
    for (const CommandDef& def : kCommandDefs) {
        QAction* action =
            m_commands->Add(def.id, QString::fromUtf8(def.text),
                            def.shortcut ? QKeySequence(QString::fromLatin1(def.shortcut)) : QKeySequence());
        if (def.icon != nullptr) {
            action->setIcon(CMyTheme::Icon(QString::fromLatin1(def.icon)));
        }
    }
    m_commands->Add(kModeZeroId, LoadString(20282));
    m_commands->Add(kModeOneId, LoadString(20283));
    for (int id = kFirstRecentFileId; id <= kLastRecentFileId; ++id) {
        m_commands->Add(id, QString());
    }
}

void CAppFrame::CreateMenus() {
    QMenuBar* bar = menuBar();
    auto add = [this](QMenu* menu, int id) { menu->addAction(m_commands->Action(id)); };

    m_fileMenu = bar->addMenu(QStringLiteral("文件(&F)"));
    for (int id : {32900, 35100, CDlgMakeFont::kCommandId, 32810, 32811}) {
        add(m_fileMenu, id);
    }
    m_fileMenu->addSeparator();
    m_fileMenu->addSeparator();
    add(m_fileMenu, kExitId);
    connect(m_fileMenu, &QMenu::aboutToShow, this, &CAppFrame::RebuildRecentFileMenu);

    QMenu* view = bar->addMenu(QStringLiteral("视图(&V)"));
    add(view, 32824);
    view->addSeparator();
    add(view, 32825);
    add(view, 32826);
    // A menu draws an icon in place of the check mark; these two must show whether their pane is shown.
    for (int id : {kFilePaneToggleId, kLogPaneToggleId}) {
        m_commands->Action(id)->setIconVisibleInMenu(false);
    }

    m_deviceMenu = bar->addMenu(QStringLiteral("设备(&D)"));
    for (int id : {32857, CBarStd::kSendAndSaveId, 32858, 32859, 32855, 32854, 32856}) {
        add(m_deviceMenu, id);
    }
    m_deviceMenu->addSeparator();
    add(m_deviceMenu, 32853);

    QMenu* batch = bar->addMenu(QStringLiteral("批处理(&B)"));
    add(batch, 32830);
    add(batch, 32831);
    batch->addSeparator();
    add(batch, 32832);

    for (QMenu* menu : {m_fileMenu, view, m_deviceMenu, batch}) {
        connect(menu, &QMenu::aboutToShow, this, &CAppFrame::UpdateCommandUi);
    }
    RebuildRecentFileMenu();
}

void CAppFrame::RebuildRecentFileMenu() {
    for (int id = kFirstRecentFileId; id <= kLastRecentFileId; ++id) {
        m_fileMenu->removeAction(m_commands->Action(id));
    }
    const QList<QAction*> actions = m_fileMenu->actions();
    QAction* before = actions.value(int(actions.size()) - 2);
    const QString currentFolder = QDir::currentPath();
    if (m_recentFiles.UsedCount() == 0) {
        QAction* placeholder = m_commands->Action(kFirstRecentFileId);
        placeholder->setText(QStringLiteral("最近的文件"));
        m_fileMenu->insertAction(before, placeholder);
    }
    for (int i = 0; i < m_recentFiles.Size(); ++i) {
        if (m_recentFiles.FullPath(i).isEmpty()) {
            continue;
        }
        QAction* action = m_commands->Action(kFirstRecentFileId + i);
        action->setText(RecentFileMenuText(i, m_recentFiles.DisplayName(i, currentFolder)));
        m_fileMenu->insertAction(before, action);
    }
    m_commands->UpdateAll();
}

void CAppFrame::CreateBars() {
    m_stdBar = new CBarStd(*m_commands, this);
    m_devBar = new CBarDev(m_commands->Action(kConnectId), m_settings, *this, this);
    m_picBar = new CBarPic(*m_commands, this);
    addToolBar(Qt::TopToolBarArea, m_stdBar);
    addToolBarBreak(Qt::TopToolBarArea);
    addToolBar(Qt::TopToolBarArea, m_devBar);
    addToolBar(Qt::TopToolBarArea, m_picBar);
    connect(m_devBar, &CBarDev::ConnectRequested, this, [this] { ExecuteCommand(kConnectId); });
    connect(m_stdBar, &CBarStd::DropDownPressed, this, [this](int id, const QRect& buttonRect) {
        if (id == CBarStd::kSendPictureId) {
            CMyPictureList::Open(buttonRect, *this);
        }
    });
}

void CAppFrame::CreatePanes() {
    m_filePane = new CPaneWorkspace(*this, this);
    m_logPane = new CPaneOutput(this);
    setCorner(Qt::BottomLeftCorner, Qt::LeftDockWidgetArea);
    setCorner(Qt::TopLeftCorner, Qt::LeftDockWidgetArea);
    addDockWidget(Qt::LeftDockWidgetArea, m_filePane);
    addDockWidget(Qt::BottomDockWidgetArea, m_logPane);
    resizeDocks({m_filePane}, {kPaneWidth}, Qt::Horizontal);
    resizeDocks({m_logPane}, {kPaneHeight}, Qt::Vertical);
    m_filePane->hide();
    m_logPane->hide();
}

void CAppFrame::RegisterHandlers() {
    CCommandMap& map = Commands();
    auto connected = [this](CCmdUI& ui) { ui.Enable(IsConnected()); };

    map.Add(32900, [this](int) { OpenPictureFiles(); });
    map.Add(35100, [this](int) { OpenFontFiles(); });
    map.Add(CDlgMakeFont::kCommandId, [this](int) { CDlgMakeFont::Run(*this); });
    map.Add(
        32810, [this](int) { FileList().RemoveSelectedFile(); },
        [this](CCmdUI& ui) { ui.Enable(FileList().HasSelection()); });
    map.Add(
        32811, [this](int) { FileList().ClearFileList(); },
        [this](CCmdUI& ui) { ui.Enable(FileList().FileCount() > 0); });
    map.Add(32824, [this](int) { ShowHomeView(); });
    for (int id :
         {kStatusBarId, kStdBarToggleId, kDevBarToggleId, kPicBarToggleId, kFilePaneToggleId, kLogPaneToggleId}) {
        map.Add(
            id, [this](int id) { ToggleWidget(BarWidget(id)); },
            [this](CCmdUI& ui) { ui.SetCheck(BarWidget(ui.Id())->isVisibleTo(this)); });
    }
    map.Add(
        32857, [this](int) { m_devCommands.ClearScreen(); }, connected);
    auto modeRule = [this](CCmdUI& ui) {
        const bool modes = IsConnected() && m_link.Info().modeSupport != 0;
        const bool modeOne = m_link.Info().currentMode != 0;
        ui.Enable(modes);
        ui.SetCheck(modes && (ui.Id() == kModeOneId ? modeOne : !modeOne));
    };
    map.Add(
        kModeZeroId, [this](int) { m_devCommands.SetMode(0); }, modeRule);
    map.Add(
        kModeOneId, [this](int) { m_devCommands.SetMode(1); }, modeRule);
    map.Add(
        kConnectId, [this](int) { IsConnected() ? Disconnect() : Connect(); },
        [this](CCmdUI& ui) { ui.SetCheck(IsConnected()); });

    const QList<int> paneIds = {32800, 32801, 32802, 32803};
    for (int id : paneIds) {
        map.Add(id, {}, [this](CCmdUI& ui) {
            const CDevInfo& info = m_link.Info();
            QString text = LoadString(ui.Id());
            if (IsConnected()) {
                switch (ui.Id()) {
                case 32800:
                    text += QStringLiteral(" %1 x %2 ").arg(info.width).arg(info.height);
                    break;
                case 32801:
                    text += info.versionText;
                    break;
                case 32802:
                    text += QStringLiteral(" %1 ").arg(info.terminalBaud);
                    break;
                default:
                    text += QStringLiteral(" %1 ").arg(info.maxPictures);
                    break;
                }
            }
            ui.SetText(text);
        });
    }
}

void CAppFrame::RegisterTerminalDialogs() {
    SetCommandAction(32858, [this] { CDlgSavePicture(m_devCommands, this).exec(); });
    SetCommandAction(32859, [this] { CDlgShowPicture(m_devCommands, this).exec(); });
    SetCommandAction(32855, [this] { CDlgSetBacklight(m_link, this).exec(); });
    SetCommandAction(32854, [this] { CDlgSetTime(m_devCommands, m_settings.Settings(), this).exec(); });
    SetCommandAction(32856, [this] { CDlgSetTouch(m_devCommands, m_settings.Settings(), this).exec(); });
    SetCommandAction(32853, [this] { CDlgSetBaud(m_devCommands, this).exec(); });
}

void CAppFrame::SetCommandAction(int id, std::function<void()> action) {
    m_commandActions.insert(id, std::move(action));
    const bool always = id == 32832;
    Commands().Add(
        id,
        [this](int id) {
            if (const auto it = m_commandActions.constFind(id); it != m_commandActions.cend() && *it) {
                (*it)();
            }
        },
        [this, always](CCmdUI& ui) { ui.Enable(always || IsConnected()); });
}

void CAppFrame::SetRouteTargets(CCommandTarget* document, CCommandTarget* application) {
    m_document = document;
    m_application = application;
}

bool CAppFrame::RouteCommand(int id) {
    for (CCommandTarget* target :
         {static_cast<CCommandTarget*>(m_activeView), m_document, static_cast<CCommandTarget*>(this), m_application}) {
        if (target != nullptr && target->OnCommand(id)) {
            return true;
        }
    }
    return false;
}

bool CAppFrame::RouteUpdate(CCmdUI& ui) {
    for (CCommandTarget* target :
         {static_cast<CCommandTarget*>(m_activeView), m_document, static_cast<CCommandTarget*>(this), m_application}) {
        if (target != nullptr && target->OnUpdateCommand(ui)) {
            return true;
        }
    }
    return false;
}

bool CAppFrame::ExecuteCommand(int id) {
    return m_commands->Execute(id);
}

void CAppFrame::UpdateCommandUi() {
    m_commands->UpdateAll();
    UpdateStatusPanes();
    m_devBar->SetBoxesEnabled(!IsConnected());
}

void CAppFrame::UpdateStatusPanes() {
    for (int id : CBarStatus::InfoPaneIds()) {
        CMyStatusPane* pane = m_statusBar->PaneById(id);
        CCmdUI ui(id);
        const bool handled = RouteUpdate(ui);
        if (const auto text = ui.Text()) {
            pane->SetText(*text);
        }
        pane->setEnabled(handled && ui.IsEnabled());
    }
}

QWidget* CAppFrame::BarWidget(int commandId) const {
    switch (commandId) {
    case kStatusBarId:
        return m_statusBar;
    case kStdBarToggleId:
        return m_stdBar;
    case kDevBarToggleId:
        return m_devBar;
    case kPicBarToggleId:
        return m_picBar;
    case kFilePaneToggleId:
        return m_filePane;
    default:
        return m_logPane;
    }
}

void CAppFrame::ToggleWidget(QWidget* widget) {
    widget->setVisible(!widget->isVisibleTo(this));
}

void CAppFrame::LoadSettings() {
    m_recentBatchFiles.ReadList(m_settings);
    m_folders.Load(m_settings);
    for (int id :
         {kStatusBarId, kStdBarToggleId, kDevBarToggleId, kPicBarToggleId, kFilePaneToggleId, kLogPaneToggleId}) {
        const int shown = m_settings.GetInt(BarSection(id), QStringLiteral("Visible"), -1);
        if (shown == 0 || shown == 1) {
            BarWidget(id)->setVisible(shown == 1);
        }
    }
}

void CAppFrame::SaveSettings() {
    m_recentBatchFiles.WriteList(m_settings);
    m_folders.Save(m_settings);
    m_devBar->SaveDeviceBarSettings();
    for (int id :
         {kStatusBarId, kStdBarToggleId, kDevBarToggleId, kPicBarToggleId, kFilePaneToggleId, kLogPaneToggleId}) {
        m_settings.WriteInt(BarSection(id), QStringLiteral("Visible"), BarWidget(id)->isVisibleTo(this) ? 1 : 0);
    }
}

CMyViewBase* CAppFrame::CreateView(const ViewFactory& factory) {
    CMyViewBase* view = factory(m_views);
    if (view == nullptr) {
        return nullptr;
    }
    m_views->addWidget(view);
    view->OnInitialUpdate();
    return view;
}

void CAppFrame::ActivateView(CMyViewBase* view) {
    if (view == nullptr || view == m_activeView) {
        return;
    }
    CMyViewBase* previous = m_activeView;
    m_views->setCurrentWidget(view);
    m_activeView = view;
    if (previous != nullptr) {
        previous->OnActivateView(false, view, previous);
    }
    view->OnActivateView(true, view, previous);
}

void CAppFrame::ShowHomeView() {
    ActivateView(m_homeView);
}

CMyViewBase* CAppFrame::ShowPictureView() {
    if (m_pictureView == nullptr) {
        m_pictureView = CreateView(m_pictureFactory);
    }
    ActivateView(m_pictureView);
    return m_pictureView;
}

CMyViewBase* CAppFrame::ShowFontView() {
    if (m_fontView == nullptr) {
        m_fontView = CreateView(m_fontFactory);
    }
    ActivateView(m_fontView);
    return m_fontView;
}

IPictureFileView* CAppFrame::PictureFileView() const {
    return dynamic_cast<IPictureFileView*>(m_pictureView);
}

IFontFileView* CAppFrame::FontFileView() const {
    return dynamic_cast<IFontFileView*>(m_fontView);
}

bool CAppFrame::Connect() {
    ConnectContext context{m_link, *m_devBar, *this, this, [this] { UpdateConnectionUi(); }};
    return ConnectTerminal(context);
}

bool CAppFrame::Disconnect() {
    ConnectContext context{m_link, *m_devBar, *this, this, [this] { UpdateConnectionUi(); }};
    return DisconnectTerminal(context);
}

void CAppFrame::UpdateConnectionUi() {
    const bool connected = IsConnected();
    QAction* connect = m_commands->Action(kConnectId);
    connect->setCheckable(true);
    connect->setChecked(connected);
    connect->setText(LoadString(connected ? 20002 : 20001));
    if (m_activeView != nullptr && m_activeView == m_pictureView) {
        if (IPictureFileView* view = PictureFileView()) {
            const CDevInfo& info = m_link.Info();
            view->OpenPicture(view->PicturePath(), connected ? info.width : 0, connected ? info.height : 0);
        }
    }
    if (connected) {
        UpdateWorkingModeItems();
        RememberTerminalScreen(m_settings, m_link.Info());
    }
}

void CAppFrame::UpdateWorkingModeItems() {
    QAction* modeZero = m_commands->Action(kModeZeroId);
    QAction* modeOne = m_commands->Action(kModeOneId);
    const QList<QAction*> items = m_deviceMenu->actions();
    if (m_link.Info().modeSupport != 0) {
        if (!items.contains(modeOne)) {
            m_deviceMenu->insertAction(m_deviceMenu->actions().value(0), modeOne);
        }
        if (!items.contains(modeZero)) {
            m_deviceMenu->insertAction(m_deviceMenu->actions().value(0), modeZero);
        }
    } else {
        m_deviceMenu->removeAction(modeZero);
        m_deviceMenu->removeAction(modeOne);
    }
}

bool CAppFrame::IsPictureFile(const QString& path) {
    return m_pictureRules.isPictureFile && m_pictureRules.isPictureFile(path);
}

void CAppFrame::OpenPictureFiles() {
    const QString filter = m_pictureRules.dialogFilter ? m_pictureRules.dialogFilter() : QString();
    const QStringList files = QFileDialog::getOpenFileNames(this, QString(), m_folders.picture, filter);
    if (files.isEmpty()) {
        return;
    }
    m_folders.picture = FolderOfChosenPath(files.first());
    FileList().AddListFiles(files, FileGroup::Picture);
}

void CAppFrame::OpenFontFiles() {
    const QStringList files =
        QFileDialog::getOpenFileNames(this, QString(), m_folders.font, DialogFilter(LoadString(20202)));
    if (files.isEmpty()) {
        return;
    }
    m_folders.font = FolderOfChosenPath(files.first());
    FileList().AddListFiles(files, FileGroup::Font);
}

void CAppFrame::OpenListFile(const QString& path, FileGroup group) {
    if (group == FileGroup::Picture) {
        ShowPictureView();
        if (IPictureFileView* view = PictureFileView(); view != nullptr && view->PicturePath() != path) {
            view->OpenPicture(path, m_link.Info().width, m_link.Info().height);
        }
        return;
    }
    ShowFontView();
    if (IFontFileView* view = FontFileView(); view != nullptr && view->FontPath() != path) {
        view->LoadFontLibrary(path, -1, -1);
    }
}

void CAppFrame::ShowGroupView(FileGroup group) {
    if (group == FileGroup::Picture) {
        ShowPictureView();
    } else {
        ShowFontView();
    }
}

void CAppFrame::OnListFileAdded(const QString& path) {
    // A path too long for the recent list stays out of it; the file itself is listed.
    m_recentFiles.Add(path);
    RebuildRecentFileMenu();
    if (!m_filePane->isVisibleTo(this)) {
        m_filePane->show();
    }
}

void CAppFrame::OnListFileRemoved() {
    if (m_activeView == nullptr) {
        return;
    }
    if (m_activeView == m_pictureView) {
        if (IPictureFileView* view = PictureFileView()) {
            view->ClosePicture(true);
        }
    } else if (m_activeView == m_fontView) {
        if (IFontFileView* view = FontFileView()) {
            view->CloseFontLibrary(true);
        }
    }
}

void CAppFrame::SetFileListShown(bool shown) {
    m_filePane->setVisible(shown);
}

void CAppFrame::ShowResultText(ResultKind kind, const QString& text) {
    if (m_statusBar != nullptr) {
        m_statusBar->ShowResultKind(kind, text);
    }
}

void CAppFrame::SetPaneProgress(int percent, const QString& text) {
    if (m_statusBar != nullptr) {
        m_statusBar->SetPaneProgress(CBarStatus::kMessagePane, percent >= 100 || percent < 0 ? 100 : percent, text);
    }
}

void CAppFrame::BeginWait() {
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
    repaint();
}

void CAppFrame::LogTraffic(TrafficDirection direction, const quint8* bytes, int count) {
    Log().LogTraffic(direction, bytes, count);
}

void CAppFrame::LogNote(const QString& text) {
    Log().LogNote(text);
}

void CAppFrame::LogFailure(const QString& text) {
    Log().LogFailure(text);
}

bool CAppFrame::event(QEvent* event) {
    if (event->type() == QEvent::StatusTip) {
        if (m_statusBar != nullptr) {
            m_statusBar->ShowPrompt(static_cast<QStatusTipEvent*>(event)->tip());
        }
        return true;
    }
    return QMainWindow::event(event);
}

void CAppFrame::dragEnterEvent(QDragEnterEvent* event) {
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
    if (paths.isEmpty()) {
        return;
    }
    activateWindow();
    event->acceptProposedAction();
    FileList().AddListFiles(paths, FileGroup::Picture);
}
