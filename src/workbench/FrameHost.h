#pragma once

#include <QRect>
#include <QString>
#include <QtGlobal>

#include <functional>

class CBarStatus;
class CCmdUI;
class CCommandTable;
class CMyList;
class CMyViewBase;
class CWorkbench;
class QWidget;

// What a view, bar, pane, dialog or the batch run needs of the main window around
// it. The main window implements it; nothing else includes the main window. A
// new need of the window is a new function here, not a reach into the frame.
class IFrameHost {
public:
    virtual ~IFrameHost() = default;

    virtual CWorkbench& Workbench() = 0;
    // Owner of dialogs and popups; repainted between the steps of a long operation.
    virtual QWidget& Window() = 0;

    // Commands: every command's action (check marks, texts), the route's state of
    // one command, issuing one as a menu or key does, recomputing all of them.
    virtual CCommandTable& CommandTable() = 0;
    virtual bool RouteUpdate(CCmdUI& ui) = 0;
    virtual bool ExecuteCommand(int id) = 0;
    virtual void UpdateCommandUi() = 0;
    // Lets another part carry out a window command (a dialog): the window keeps the
    // command's enabling rule. Until an action is given the command is disabled.
    virtual void SetCommandAction(int id, std::function<void()> action) = 0;

    // The standard toolbar's buttons that belong to a view, and where one is on screen.
    virtual void ShowToolBarButton(int id, bool shown) = 0;
    virtual QRect ToolBarButtonScreenRect(int id) const = 0;
    // The picture bar's background swatch.
    virtual void ShowPictureBackground(quint32 colour) = 0;
    // The status bar (a batch run keeps the report of its failed step).
    virtual CBarStatus& StatusBar() = 0;

    // Views: exactly one is shown; the picture and font views are made on first use.
    virtual CMyViewBase* ActiveView() const = 0;
    virtual void ActivateView(CMyViewBase* view) = 0;
    virtual CMyViewBase* PictureView() const = 0;
    virtual CMyViewBase* FontView() const = 0;
    virtual CMyViewBase* ShowPictureView() = 0;
    virtual CMyViewBase* ShowFontView() = 0;

    // The file list and whether its pane is shown.
    virtual CMyList& FileList() = 0;
    virtual bool IsFileListShown() const = 0;
    virtual void SetFileListShown(bool shown) = 0;

    // Connecting with the device bar's choice, and running a batch file (an empty
    // path asks for the file first).
    virtual bool Connect() = 0;
    virtual bool Disconnect() = 0;
    virtual void RunBatchFile(const QString& path) = 0;
};
