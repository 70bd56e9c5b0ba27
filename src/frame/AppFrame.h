#pragma once

#include "app/ResultReporter.h"
#include "panes/MyList.h"
#include "toolkit/CommandTable.h"
#include "toolkit/CommandTarget.h"
#include "workbench/FrameHost.h"

#include <QHash>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>

#include <functional>

class CBarDev;
class CBarPic;
class CBarStatus;
class CBarStd;
class CFirstPaintHook;
class CMyHomeView;
class CMyOutput;
class CMyViewBase;
class CPaneOutput;
class CPaneWorkspace;
class CWorkbench;
class IFontFileView;
class IPictureFileView;
class QMenu;
class QStackedWidget;

// How the frame tells picture files from others and what the picture open dialog offers.
struct PictureFileRules {
    std::function<bool(const QString& path)> isPictureFile;
    std::function<QString()> dialogFilter;
};

// The main window. It works on the application's workbench and owns the menus,
// the bars, the panes and the views; it carries every command of the menus,
// toolbars and keys along the route active view → document → frame → application,
// shows results in the status bar and shows the link's traffic log. The views, bars,
// panes and dialogs see it only as their frame host.
class CAppFrame : public QMainWindow,
                  public CCommandTarget,
                  public ICommandRouter,
                  public IFrameHost,
                  public IResultReporter,
                  private IFileListHost {
    Q_OBJECT
public:
    using ViewFactory = std::function<CMyViewBase*(QWidget* parent)>;

    static constexpr int kConnectId = 32850;
    static constexpr int kFirstRecentFileId = 57616;
    static constexpr int kLastRecentFileId = 57625;
    static constexpr int kExitId = 57665;

    CAppFrame(CWorkbench& bench, PictureFileRules pictureRules, QWidget* parent = nullptr);
    // Writes the frame's settings: recent batch files, folders, port and baud, bar layout.
    ~CAppFrame() override;

    CWorkbench& Workbench() override { return m_bench; }
    QWidget& Window() override { return *this; }
    CCommandTable& CommandTable() override { return *m_commands; }
    CMyList& FileList() override;
    CMyOutput& Log();
    CBarDev& DeviceBar() { return *m_devBar; }
    CBarStd& StandardBar() { return *m_stdBar; }
    CBarPic& PictureBar() { return *m_picBar; }
    CBarStatus& StatusBar() override { return *m_statusBar; }
    CPaneWorkspace& FilePane() { return *m_filePane; }
    CPaneOutput& LogPane() { return *m_logPane; }
    QMenu* DeviceMenu() const { return m_deviceMenu; }
    QMenu* FileMenu() const { return m_fileMenu; }

    // The command route. The document and the application are set by the application object.
    void SetRouteTargets(CCommandTarget* document, CCommandTarget* application);
    bool RouteCommand(int id) override;
    bool RouteUpdate(CCmdUI& ui) override;
    // Issues a command the way a menu, button or key does (nothing when it is disabled).
    bool ExecuteCommand(int id) override;
    // Recomputes the state of every command, the status panes and the device boxes.
    void UpdateCommandUi() override;
    void SetCommandAction(int id, std::function<void()> action) override;

    // The bars as the views use them.
    void ShowToolBarButton(int id, bool shown) override;
    QRect ToolBarButtonScreenRect(int id) const override;
    void ShowPictureBackground(quint32 colour) override;
    // The device bar follows a rate changed without it (the terminal's, or the port's in a batch run).
    void ShowPortBaud(int baud);

    // Views: exactly one is shown. The picture and font views are created on first use.
    CMyViewBase* ActiveView() const override { return m_activeView; }
    void ActivateView(CMyViewBase* view) override;
    CMyViewBase* HomeView() const;
    CMyViewBase* PictureView() const override { return m_pictureView; }
    CMyViewBase* FontView() const override { return m_fontView; }
    void ShowHomeView() override;
    CMyViewBase* ShowPictureView() override;
    CMyViewBase* ShowFontView() override;
    // Replace how the picture and font views are made; takes effect for a view not yet created.
    void SetPictureViewFactory(ViewFactory factory) { m_pictureFactory = std::move(factory); }
    void SetFontViewFactory(ViewFactory factory) { m_fontFactory = std::move(factory); }

    // File list pane.
    bool IsFileListShown() const override;
    void SetFileListShown(bool shown) override;

    // Connection.
    bool IsConnected() const;
    bool Connect() override;
    bool Disconnect() override;
    // Connect button text and check, picture refit, working-mode menu items.
    void UpdateConnectionUi();
    // After the terminal accepted a new rate: closes the port and reconnects at the
    // new rate once the terminal restarts (up to a minute, or until cancelled).
    void AwaitTerminalRestart(int baud);
    // After a command to which the terminal answered nothing at all: asks, without
    // blocking, whether to search for the terminal again (at every rate).
    void OfferSearchAgain();

    // Picture files as the file list and the open dialog see them.
    bool IsPictureFile(const QString& path) override;
    void OpenPictureFiles();
    void OpenFontFiles();
    // Loads a batch file and runs it on the terminal, connecting first when needed;
    // an empty path asks for the file in the open dialog first.
    void RunBatchFile(const QString& path = QString()) override;
    // Runs work once the window has painted and listed the serial ports (at once after that).
    void RunAfterFirstPaint(std::function<void()> work);
    // Rebuilds the recent entries of the File menu.
    void RebuildRecentFileMenu();

    // Result reporter.
    void ShowResultText(ResultKind kind, const QString& text) override;
    void SetPaneProgress(int percent, const QString& text) override;
    void BeginWait() override;
    void EndWait() override;
    void RepaintMainWindow() override;

    // Before the first show: the size kept from the last run, or on a first start
    // the usual size cut to the screen's free area, centred there.
    void PlaceOnScreen();

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // File list host.
    void OpenListFile(const QString& path, FileGroup group) override;
    void ShowGroupView(FileGroup group) override;
    void OnListFileAdded(const QString& path) override;
    void OnListFileRemoved() override;
    IResultReporter& Reporter() override { return *this; }

    void CreateCommands();
    void CreateMenus();
    void CreateBars();
    void CreatePanes();
    void RegisterHandlers();
    void RegisterStatusPanes();
    // The settings and stored-picture dialogs of the device menu.
    void RegisterTerminalDialogs();
    void WatchLink();
    void LoadSettings();
    void SaveSettings();
    void UpdateStatusPanes();
    void UpdateWorkingModeItems();
    QWidget* BarWidget(int commandId) const;
    void ToggleWidget(QWidget* widget);
    CMyViewBase* CreateView(const ViewFactory& factory);
    IPictureFileView* PictureFileView() const;
    IFontFileView* FontFileView() const;

    CWorkbench& m_bench;
    PictureFileRules m_pictureRules;
    CCommandTable* m_commands = nullptr;
    CBarStatus* m_statusBar = nullptr;
    CBarStd* m_stdBar = nullptr;
    CBarDev* m_devBar = nullptr;
    CBarPic* m_picBar = nullptr;
    CPaneWorkspace* m_filePane = nullptr;
    CPaneOutput* m_logPane = nullptr;
    QMenu* m_fileMenu = nullptr;
    QMenu* m_deviceMenu = nullptr;
    QStackedWidget* m_views = nullptr;
    CMyHomeView* m_homeView = nullptr;
    QPointer<QMessageBox> m_searchOffer;
    CMyViewBase* m_pictureView = nullptr;
    CMyViewBase* m_fontView = nullptr;
    CMyViewBase* m_activeView = nullptr;
    ViewFactory m_pictureFactory;
    ViewFactory m_fontFactory;
    CCommandTarget* m_document = nullptr;
    CCommandTarget* m_application = nullptr;
    QHash<int, std::function<void()>> m_commandActions;
    CIdleHook* m_idle = nullptr;
    CFirstPaintHook* m_firstPaint = nullptr;
    int m_waitDepth = 0;
};
