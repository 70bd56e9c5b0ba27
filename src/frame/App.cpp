/*
 * Holds the single application object, which Instance returns from construction until destruction.
 * InitInstance orders start-up: settings and translations come first, then the theme, the image
 * service, the recent list, the workbench and finally the frame built on that workbench. Files
 * given at start or picked from the recent list go through OpenDocument, and ExitInstance destroys
 * the frame and workbench before it writes the recent list and flushes the settings.
 */
#include "frame/App.h"

#include "app/FileFilters.h"
#include "app/SettingsStore.h"
#include "app/UiLanguage.h"
#include "frame/AppFrame.h"
#include "panes/MyList.h"
#include "panes/MyOutput.h"
#include "resources/StringTable.h"
#include "toolkit/MyTheme.h"
#include "workbench/Workbench.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QtGlobal>

namespace {

CApp* g_app = nullptr;

} // namespace

CApp::CApp() {
    g_app = this;
}

// The explicit resets destroy the frame before the workbench it was built on, while Instance still
// returns this object.
CApp::~CApp() {
    m_frame.reset();
    m_bench.reset();
    // The global is cleared only if it still points at this object.
    if (g_app == this) {
        g_app = nullptr;
    }
}

CApp* CApp::Instance() {
    return g_app;
}

bool CApp::InitInstance(const QStringList& paths) {
    // These names are set before the settings store is created.
    QCoreApplication::setOrganizationName(QString::fromLatin1(CSettingsStore::kCompany));
    QCoreApplication::setApplicationName(QString::fromLatin1(CSettingsStore::kApplication));
    m_settings = std::make_unique<CSettingsStore>();
    QString reason;
    // A failed translation install is not fatal; it is only logged.
    if (!InstallTranslations(ResolveLanguage(ReadLanguageChoice(*m_settings)), &reason)) {
        qWarning("The program's texts stay Chinese: %s", qUtf8Printable(reason));
    }
    CMyTheme::ApplyApplicationFont();
    CMyTheme::ApplyApplicationStyle();
    // If the image service fails, the program ends with a message before the workbench or window
    // exists.
    if (!m_image.Startup()) {
        QMessageBox::critical(nullptr, LoadString(57344), LoadString(20503));
        return false;
    }
    m_recentFiles.ReadList(*m_settings);

    PictureFileRules pictures;
    // These callbacks use m_image, which outlives the frame because the frame is reset first both
    // here at exit and in the destructor.
    pictures.isPictureFile = [this](const QString& path) { return m_image.IsPictureFile(path); };
    pictures.dialogFilter = [this] { return DialogFilter(m_image.GetPictureFilter(LoadString(20201))); };
    m_bench = std::make_unique<CWorkbench>(*m_settings, m_recentFiles);
    m_frame = std::make_unique<CAppFrame>(*m_bench, pictures);
    m_frame->SetRouteTargets(&m_document, this);
    RegisterHandlers();
    m_frame->PlaceOnScreen();
    m_frame->show();
    m_frame->repaint();
    // A notice from repairing the settings is logged and also shown as a failure result, once the
    // window is visible.
    if (const QString notice = m_settings->RepairNotice(); !notice.isEmpty()) {
        m_bench->TrafficRecorder().LogFailure(notice);
        m_frame->ShowResultText(ResultKind::Failure, notice);
    }
    for (const QString& path : paths) {
        OpenDocument(path);
    }
    return true;
}

int CApp::ExitInstance(int exitCode) {
    m_frame.reset();
    m_bench.reset();
    // m_settings is null when InitInstance never ran, and then nothing is written.
    if (m_settings) {
        m_recentFiles.WriteList(*m_settings);
        QString reason;
        if (!m_settings->Flush(&reason)) {
            qWarning("The settings could not be written; this run's choices are lost: %s", qUtf8Printable(reason));
            // The window is gone by now; a box of its own tells the user what was lost.
            QMessageBox::warning(nullptr, LoadString(57344),
                                 QCoreApplication::translate("App", "%1，本次的设置没有保存").arg(reason));
        }
    }
    return exitCode;
}

bool CApp::OpenDocument(const QString& path) {
    if (!m_frame) {
        return false;
    }
    // The extension test ignores case, so .OBF also runs as a batch file.
    if (path.endsWith(QLatin1String(".obf"), Qt::CaseInsensitive)) {
        // A batch file opened from the desktop runs as a recent batch file does. The run
        // opens modal boxes and connects through the listed ports, so it starts once the
        // window is up, the ports are listed and the event loop runs.
        m_frame->RunAfterFirstPaint([frame = m_frame.get(), path] { frame->RunBatchFile(path); });
        return true;
    }
    // Anything the frame does not recognise as a picture goes to the font group.
    const FileGroup group = m_frame->IsPictureFile(path) ? FileGroup::Picture : FileGroup::Font;
    m_frame->FileList().AddListFile(path, group);
    m_frame->FileList().SelectListFile(path);
    return true;
}

void CApp::RegisterHandlers() {
    // Recent file ids map to list positions by their offset from the first id, and an entry whose
    // path is empty is disabled.
    Commands().AddRange(
        CAppFrame::kFirstRecentFileId, CAppFrame::kLastRecentFileId,
        [this](int id) { OpenDocument(m_recentFiles.FullPath(id - CAppFrame::kFirstRecentFileId)); },
        [this](CCmdUI& ui) { ui.Enable(!m_recentFiles.FullPath(ui.Id() - CAppFrame::kFirstRecentFileId).isEmpty()); });
    Commands().Add(CAppFrame::kExitId, [this](int) { m_frame->close(); });
}
