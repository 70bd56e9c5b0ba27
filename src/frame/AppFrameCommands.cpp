// The commands of the main window: their table, their handlers and the route.
#include "frame/AppFrame.h"

#include "app/SettingsStore.h"
#include "bars/BarDev.h"
#include "bars/BarStatus.h"
#include "bars/BarStd.h"
#include "bars/DlgAwaitRestart.h"
#include "batch/BatchFile.h"
#include "batch/MultiRunWindow.h"
#include "dialogs/DlgSetBacklight.h"
#include "dialogs/DlgSendText.h"
#include "dialogs/DlgSetBaud.h"
#include "dialogs/DlgSetColor.h"
#include "dialogs/DlgSetTime.h"
#include "dialogs/DlgSetTouch.h"
#include "fonts/DlgCheckText.h"
#include "fonts/DlgMakeFont.h"
#include "fonts/MyFontView.h"
#include "frame/BarToggles.h"
#include "panes/MyOutput.h"
#include "pictures/DlgSavePicture.h"
#include "pictures/DlgShowPicture.h"
#include "pictures/MyPictureView.h"
#include "resources/StringTable.h"
#include "toolkit/MyTheme.h"
#include "workbench/Workbench.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>

namespace {

// The two working-mode commands have no row in kCommandDefs. Their labels come from the string
// table, and UpdateWorkingModeItems puts them in the device menu only while the terminal supports
// modes.
constexpr int kModeZeroId = 32851;
constexpr int kModeOneId = 32852;

// One row per command. The text is untranslated source, marked for extraction by QT_TRANSLATE_NOOP
// and translated in CreateCommands under the context "AppFrameCommands"; a null shortcut or icon
// means the command has none.
struct CommandDef {
    int id;
    const char* text;
    const char* shortcut;
    const char* icon;
};

// Every command of the menus, toolbars and keys.
const CommandDef kCommandDefs[] = {
    {32900, QT_TRANSLATE_NOOP("AppFrameCommands", "打开图象(&P)..."), "Ctrl+I", "open-picture"},
    {35100, QT_TRANSLATE_NOOP("AppFrameCommands", "打开字库(&F)..."), "Ctrl+F", "open-font"},
    {CDlgMakeFont::kCommandId, QT_TRANSLATE_NOOP("AppFrameCommands", "生成字库(&M)..."), nullptr, nullptr},
    {32810, QT_TRANSLATE_NOOP("AppFrameCommands", "关闭文件(&C)"), nullptr, "close-file"},
    {32811, QT_TRANSLATE_NOOP("AppFrameCommands", "全部关闭(&A)"), nullptr, "close-all"},
    {CMyOutput::kSaveLogId, QT_TRANSLATE_NOOP("AppFrameCommands", "保存通信日志..."), nullptr, nullptr},
    {57665, QT_TRANSLATE_NOOP("AppFrameCommands", "退出(&X)"), nullptr, nullptr},
    {32824, QT_TRANSLATE_NOOP("AppFrameCommands", "显示主页(&H)"), nullptr, "home"},
    {32825, QT_TRANSLATE_NOOP("AppFrameCommands", "列表窗口(&W)"), nullptr, "pane-files"},
    {32826, QT_TRANSLATE_NOOP("AppFrameCommands", "输出窗口(&O)"), nullptr, "pane-log"},
    {32820, QT_TRANSLATE_NOOP("AppFrameCommands", "状态栏"), nullptr, nullptr},
    {32821, QT_TRANSLATE_NOOP("AppFrameCommands", "标准工具栏"), nullptr, nullptr},
    {32822, QT_TRANSLATE_NOOP("AppFrameCommands", "设备工具栏"), nullptr, nullptr},
    {32823, QT_TRANSLATE_NOOP("AppFrameCommands", "图象工具栏"), nullptr, nullptr},
    {32857, QT_TRANSLATE_NOOP("AppFrameCommands", "清除屏幕(&C)"), "Shift+C", "clear-screen"},
    {32858, QT_TRANSLATE_NOOP("AppFrameCommands", "保存图象(&S)..."), "Shift+S", "save-picture"},
    {32859, QT_TRANSLATE_NOOP("AppFrameCommands", "浏览图象(&H)..."), "Shift+H", "browse-pictures"},
    {32855, QT_TRANSLATE_NOOP("AppFrameCommands", "背光设置(&L)..."), "Shift+L", "backlight"},
    {32854, QT_TRANSLATE_NOOP("AppFrameCommands", "时间设置(&T)..."), "Shift+T", "clock"},
    {32856, QT_TRANSLATE_NOOP("AppFrameCommands", "触控设置(&U)..."), "Shift+U", "touch"},
    {CDlgSendText::kCommandId, QT_TRANSLATE_NOOP("AppFrameCommands", "发送文字(&X)..."), nullptr, nullptr},
    {CDlgSetColor::kCommandId, QT_TRANSLATE_NOOP("AppFrameCommands", "设置颜色(&O)..."), nullptr, nullptr},
    {32853, QT_TRANSLATE_NOOP("AppFrameCommands", "设置波特率(&B)..."), "Shift+B", "baud"},
    {32830, QT_TRANSLATE_NOOP("AppFrameCommands", "新建批处理(&N)..."), nullptr, "batch-new"},
    {32831, QT_TRANSLATE_NOOP("AppFrameCommands", "配置批处理(&C)..."), nullptr, "batch-edit"},
    {32832, QT_TRANSLATE_NOOP("AppFrameCommands", "运行批处理(&E)..."), "Ctrl+B", "batch-run"},
    {BATCHCMD::CMultiRunWindow::kCommandId, QT_TRANSLATE_NOOP("AppFrameCommands", "多终端运行..."), nullptr, nullptr},
    {32850, QT_TRANSLATE_NOOP("AppFrameCommands", "连接"), nullptr, "connect"},
    {32901, QT_TRANSLATE_NOOP("AppFrameCommands", "发送图象"), nullptr, "send-picture"},
    {32902, QT_TRANSLATE_NOOP("AppFrameCommands", "保持纵横比"), nullptr, "keep-ratio"},
    {32903, QT_TRANSLATE_NOOP("AppFrameCommands", "设置背景色"), nullptr, "background"},
    {32904, QT_TRANSLATE_NOOP("AppFrameCommands", "抖动"), nullptr, "dither"},
    {32905, QT_TRANSLATE_NOOP("AppFrameCommands", "自动旋转"), nullptr, "orientation"},
    {32906, QT_TRANSLATE_NOOP("AppFrameCommands", "导出..."), nullptr, "export-picture"},
    {32907, QT_TRANSLATE_NOOP("AppFrameCommands", "发送并保存到...(&V)"), nullptr, nullptr},
    {32908, QT_TRANSLATE_NOOP("AppFrameCommands", "不抖动(&N)"), nullptr, nullptr},
    {32909, QT_TRANSLATE_NOOP("AppFrameCommands", "误差扩散(&D)"), nullptr, nullptr},
    {32910, QT_TRANSLATE_NOOP("AppFrameCommands", "有序抖动(&O)"), nullptr, nullptr},
    {35102, QT_TRANSLATE_NOOP("AppFrameCommands", "发送字库"), nullptr, "send-font"},
};

} // namespace

void CAppFrame::CreateCommands() {
    m_commands = new CCommandTable(this, *this);
    for (const CommandDef& def : kCommandDefs) {
        QAction* action =
            m_commands->Add(def.id, QCoreApplication::translate("AppFrameCommands", def.text),
                            def.shortcut ? QKeySequence(QString::fromLatin1(def.shortcut)) : QKeySequence());
        if (def.icon != nullptr) {
            action->setIcon(CMyTheme::Icon(QString::fromLatin1(def.icon)));
        }
    }
    // Mode and recent-file commands are added here too, so every id the menus ask the table for
    // has an action.
    m_commands->Add(kModeZeroId, LoadString(20282));
    m_commands->Add(kModeOneId, LoadString(20283));
    for (int id = kFirstRecentFileId; id <= kLastRecentFileId; ++id) {
        // Recent entries start without text; RebuildRecentFileMenu labels them before they appear.
        m_commands->Add(id, QString());
    }
}

void CAppFrame::RegisterHandlers() {
    // The frame's own map, consulted when a command's route reaches the frame, after the active
    // view and the document.
    CCommandMap& map = Commands();
    // Shared enable rule for the commands that need a connected terminal.
    auto connected = [this](CCmdUI& ui) { ui.Enable(IsConnected()); };

    map.Add(32900, [this](int) { OpenPictureFiles(); });
    map.Add(35100, [this](int) { OpenFontFiles(); });
    map.Add(CDlgMakeFont::kCommandId, [this](int) { CDlgMakeFont::Run(m_bench, *this); });
    map.Add(
        32810, [this](int) { FileList().RemoveSelectedFile(); },
        [this](CCmdUI& ui) { ui.Enable(FileList().HasSelection()); });
    map.Add(
        32811, [this](int) { FileList().ClearFileList(); },
        [this](CCmdUI& ui) { ui.Enable(FileList().FileCount() > 0); });
    map.Add(
        CMyOutput::kSaveLogId, [this](int) { Log().ChooseSaveFile(); },
        [this](CCmdUI& ui) { ui.Enable(!m_bench.TrafficLog().IsEmpty()); });
    map.Add(32824, [this](int) { ShowHomeView(); });
    map.Add(
        CMyFontView::kCheckTextId,
        [this](int) {
            // The cast gives null when no font view exists yet or when a factory made another
            // type, and the command then does nothing.
            if (auto* view = dynamic_cast<CMyFontView*>(FontView())) {
                CDlgCheckText(view->Library(), &BATCHCMD::ReadTextsToCheck, m_bench.Folders().batch, this).exec();
            }
        },
        [this](CCmdUI& ui) {
            const auto* view = dynamic_cast<const CMyFontView*>(FontView());
            // Enabled only while the font view is the shown view and its library has loaded.
            ui.Enable(view != nullptr && ActiveView() == FontView() && view->Library().IsLoaded());
        });
    // One handler pair serves all six toggles; the id passed in, or the id carried by the ui,
    // picks the widget.
    for (int id : bar_toggles::kAll) {
        map.Add(
            id, [this](int id) { ToggleWidget(BarWidget(id)); },
            [this](CCmdUI& ui) { ui.SetCheck(BarWidget(ui.Id())->isVisibleTo(this)); });
    }
    CDevCommands& commands = m_bench.DevCommands();
    map.Add(
        32857, [&commands](int) { commands.ClearScreen(); }, connected);
    // Example: connected with modeSupport nonzero and currentMode 1 checks the mode-one command
    // and unchecks mode zero; disconnected, both are disabled and unchecked.
    auto modeRule = [this](CCmdUI& ui) {
        const CDevInfo& info = m_bench.Link().Info();
        const bool modes = IsConnected() && info.modeSupport != 0;
        const bool modeOne = info.currentMode != 0;
        ui.Enable(modes);
        ui.SetCheck(modes && (ui.Id() == kModeOneId ? modeOne : !modeOne));
    };
    map.Add(
        kModeZeroId, [&commands](int) { commands.SetMode(0); }, modeRule);
    map.Add(
        kModeOneId, [&commands](int) { commands.SetMode(1); }, modeRule);
    map.Add(
        kConnectId, [this](int) { IsConnected() ? Disconnect() : Connect(); },
        [this](CCmdUI& ui) { ui.SetCheck(IsConnected()); });
    RegisterStatusPanes();
}

void CAppFrame::RegisterStatusPanes() {
    // These ids only get update handlers, with an empty command handler. The text is the
    // string-table label for the id, followed by the terminal's value while connected;
    // disconnected, only the label shows.
    for (int id : {32800, 32801, 32802, 32803}) {
        Commands().Add(id, {}, [this](CCmdUI& ui) {
            const CDevInfo& info = m_bench.Link().Info();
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
    CDevCommands& commands = m_bench.DevCommands();
    QSettings& settings = m_bench.Settings().Settings();
    // Each terminal dialog goes through SetCommandAction, so its command is enabled only while
    // connected.
    SetCommandAction(32858, [this, &commands] { CDlgSavePicture(commands, this).exec(); });
    SetCommandAction(32859, [this, &commands] {
        CSlotMapGrid::Actions actions;
        // Asks the command route about the first slot's command; a store is possible only when
        // some target handled the update and enabled it.
        actions.canStorePicture = [this] {
            CCmdUI ui(CMyPictureView::kFirstSlotId);
            return RouteUpdate(ui) && ui.IsEnabled();
        };
        // Slot n runs command kFirstSlotId + n, e.g. slot 3 runs kFirstSlotId + 3, through
        // ExecuteCommand so a disabled command is ignored.
        actions.storePicture = [this](int slot) { ExecuteCommand(CMyPictureView::kFirstSlotId + slot); };
        CDlgShowPicture(commands, this, std::move(actions)).exec();
    });
    SetCommandAction(32855, [this] { CDlgSetBacklight(m_bench.Link(), this).exec(); });
    SetCommandAction(32854, [this, &commands, &settings] { CDlgSetTime(commands, settings, this).exec(); });
    SetCommandAction(32856, [this, &commands, &settings] { CDlgSetTouch(commands, settings, this).exec(); });
    SetCommandAction(32853, [this, &commands] {
        CDlgSetBaud dialog(commands, this);
        // The restart wait starts only when the dialog was accepted and reports a rate above 0.
        if (dialog.exec() == QDialog::Accepted && dialog.AcceptedRate() > 0) {
            AwaitTerminalRestart(dialog.AcceptedRate());
        }
    });
    SetCommandAction(CDlgSendText::kCommandId,
                     [this, &commands, &settings] { CDlgSendText(commands, settings, this).exec(); });
    SetCommandAction(CDlgSetColor::kCommandId,
                     [this, &commands, &settings] { CDlgSetColor(commands, settings, this).exec(); });
}

void CAppFrame::AwaitTerminalRestart(int baud) {
    CDlgAwaitRestart dialog(m_bench.Link(), baud, this);
    // The connection UI is refreshed before and after the wait, so buttons and views follow the
    // link state on each side of it.
    UpdateConnectionUi();
    ShowResultText(ResultKind::Success, dialog.PromptText());
    const bool reconnected = dialog.exec() == QDialog::Accepted;
    UpdateConnectionUi();
    if (reconnected) {
        // The success result comes from the string table by id; a failure shows the dialog's own
        // text.
        ShowResult(ResultKind::Success, 20530);
    } else {
        ShowResultText(ResultKind::Failure, dialog.FailureText());
    }
}

void CAppFrame::SetCommandAction(int id, std::function<void()> action) {
    // Inserting again for the same id replaces the earlier action; the command handler looks the
    // action up by id each time it runs.
    m_commandActions.insert(id, std::move(action));
    // Running a batch connects by itself; several terminals need no connection of the window's.
    const bool always = id == 32832 || id == BATCHCMD::CMultiRunWindow::kCommandId;
    Commands().Add(
        id,
        [this](int id) {
            // A missing or empty action makes the command do nothing.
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
    // Targets are tried in the order active view, document, frame, application; null targets are
    // skipped, and the first that handles the command ends the route.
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
        // Same order as RouteCommand, so a command's state comes from the target that would run
        // it.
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
    // The device bar's boxes are locked while connected and open again once disconnected.
    m_devBar->SetBoxesEnabled(!IsConnected());
}

void CAppFrame::UpdateStatusPanes() {
    for (int id : CBarStatus::InfoPaneIds()) {
        CMyStatusPane* pane = m_statusBar->PaneById(id);
        CCmdUI ui(id);
        const bool handled = RouteUpdate(ui);
        // The pane's text changes only when a handler supplied one; the pane is enabled only when
        // some target handled the update and enabled it.
        if (const auto text = ui.Text()) {
            pane->SetText(*text);
        }
        pane->setEnabled(handled && ui.IsEnabled());
    }
}

void CAppFrame::UpdateWorkingModeItems() {
    QAction* modeZero = m_commands->Action(kModeZeroId);
    QAction* modeOne = m_commands->Action(kModeOneId);
    const QList<QAction*> items = m_deviceMenu->actions();
    if (m_bench.Link().Info().modeSupport != 0) {
        // The contains checks use the list taken before any insertion. Each missing item goes in
        // at the top, mode one first and mode zero above it, so the menu reads mode zero, mode
        // one, then the rest.
        if (!items.contains(modeOne)) {
            m_deviceMenu->insertAction(m_deviceMenu->actions().value(0), modeOne);
        }
        if (!items.contains(modeZero)) {
            m_deviceMenu->insertAction(m_deviceMenu->actions().value(0), modeZero);
        }
    } else {
        // Without mode support both items leave the menu; removing one that is not there does
        // nothing.
        m_deviceMenu->removeAction(modeZero);
        m_deviceMenu->removeAction(modeOne);
    }
}
