// The views of the main window and the file list that opens files in them.
#include "frame/AppFrame.h"

#include "app/FileFilters.h"
#include "home/HomeView.h"
#include "panes/PaneWorkspace.h"
#include "resources/StringTable.h"
#include "toolkit/MyViewBase.h"
#include "workbench/FileViews.h"
#include "workbench/Workbench.h"

#include <QFileDialog>
#include <QStackedWidget>

// Builds a view with the factory, handing it the stack of views; a null result adds nothing. The
// view joins the stack before OnInitialUpdate, so it already has its place there when it sets
// itself up.
CMyViewBase* CAppFrame::HomeView() const {
    return m_homeView;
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

// Does nothing for null or for the view already active. The stack and m_activeView change before
// either view is told, so both calls see the new state. The old view hears that it lost activation
// before the new one hears that it gained it, and both receive the same pair (new view, old view).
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

// Creates the picture view on first use. If the factory gives null, nothing is shown and null is
// returned, and the next call tries the factory again.
CMyViewBase* CAppFrame::ShowPictureView() {
    if (m_pictureView == nullptr) {
        m_pictureView = CreateView(m_pictureFactory);
    }
    ActivateView(m_pictureView);
    return m_pictureView;
}

// The same lazy creation and activation as the picture view, using the font factory.
CMyViewBase* CAppFrame::ShowFontView() {
    if (m_fontView == nullptr) {
        m_fontView = CreateView(m_fontFactory);
    }
    ActivateView(m_fontView);
    return m_fontView;
}

// Null when no picture view exists yet or when it does not implement IPictureFileView.
IPictureFileView* CAppFrame::PictureFileView() const {
    return dynamic_cast<IPictureFileView*>(m_pictureView);
}

IFontFileView* CAppFrame::FontFileView() const {
    return dynamic_cast<IFontFileView*>(m_fontView);
}

// If m_pictureRules sets no rule, no path counts as a picture.
bool CAppFrame::IsPictureFile(const QString& path) {
    return m_pictureRules.isPictureFile && m_pictureRules.isPictureFile(path);
}

void CAppFrame::OpenPictureFiles() {
    RememberedFolders& folders = m_bench.Folders();
    // If no filter rule is set, the dialog has no filter.
    const QString filter = m_pictureRules.dialogFilter ? m_pictureRules.dialogFilter() : QString();
    const QStringList files = QFileDialog::getOpenFileNames(this, QString(), folders.picture, filter);
    // Cancelling gives an empty list, so the remembered folder and the file list stay as they are.
    if (files.isEmpty()) {
        return;
    }
    // The next picture dialog starts in the folder of the first chosen file.
    folders.picture = FolderOfChosenPath(files.first());
    FileList().AddListFiles(files, FileGroup::Picture);
}

void CAppFrame::OpenFontFiles() {
    RememberedFolders& folders = m_bench.Folders();
    // The filter comes from a string table entry; otherwise the steps match OpenPictureFiles.
    const QStringList files =
        QFileDialog::getOpenFileNames(this, QString(), folders.font, DialogFilter(LoadString(20202)));
    if (files.isEmpty()) {
        return;
    }
    folders.font = FolderOfChosenPath(files.first());
    FileList().AddListFiles(files, FileGroup::Font);
}

void CAppFrame::OpenListFile(const QString& path, FileGroup group) {
    // Any group other than Picture is treated as a font file.
    if (group == FileGroup::Picture) {
        ShowPictureView();
        // A file the view already shows is not opened again. A new picture is fitted to the width
        // and height in the link's device info.
        if (IPictureFileView* view = PictureFileView(); view != nullptr && view->PicturePath() != path) {
            const CDevInfo& info = m_bench.Link().Info();
            view->OpenPicture(path, info.width, info.height);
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
    m_bench.RecentFiles().Add(path);
    RebuildRecentFileMenu();
    // isVisibleTo(this) asks whether the pane would show along with the frame, so a hidden pane is
    // shown again even while the frame itself is not on screen.
    if (!m_filePane->isVisibleTo(this)) {
        m_filePane->show();
    }
}

void CAppFrame::OnListFileRemoved() {
    // Only the active view has its file closed; if the home view is active, or no view is, nothing
    // happens.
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
