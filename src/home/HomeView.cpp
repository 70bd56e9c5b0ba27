/*
 * Puts the home page in a view with a thin frame and turns the page's clicks into commands of the
 * workbench and the frame host. The constructor points the page at the workbench's recent batch
 * list and registers a callback that rebuilds the page's table whenever that list changes. The
 * destructor clears the callback, so the list cannot call into a destroyed view. OnElementClicked
 * picks the action from the element's class and id. It shows any exception it meets in a message
 * box instead of letting it leave the slot.
 */
#include "home/HomeView.h"

#include "resources/StringTable.h"
#include "workbench/FrameHost.h"
#include "workbench/Workbench.h"

#include <QMessageBox>
#include <QPainter>
#include <QVBoxLayout>

#include <exception>

namespace {

constexpr int kOpenPictureFilesId = 32900;
constexpr int kOpenFontFilesId = 35100;

} // namespace

CMyHomeView::CMyHomeView(CWorkbench& bench, IFrameHost& host, QWidget* parent)
    : CMyViewBase(parent), m_bench(bench), m_host(host), m_page(new CMyHomePage(this)) {
    setObjectName(QStringLiteral("HomeView"));
    setFocusProxy(m_page);
    auto* layout = new QVBoxLayout(this);
    // No right margin, because paintEvent draws no right edge; the one-pixel margins keep the page
    // off the three lines it does draw.
    layout->setContentsMargins(1, 1, 0, 1);
    layout->addWidget(m_page);
    m_page->SetRecentBatchFiles(&m_bench.RecentBatchFiles());
    m_bench.RecentBatchFiles().SetChangedCallback([this] { m_page->BuildRecentBatchTable(); });
    // Queued, so the handler runs only after the page's own mouse handling has returned, even when
    // the action rebuilds the page's table.
    connect(m_page, &CMyHomePage::ElementClicked, this, &CMyHomeView::OnElementClicked, Qt::QueuedConnection);
}

CMyHomeView::~CMyHomeView() {
    // Without this, a later change to the list would call the lambda, which holds a pointer to
    // this destroyed view.
    m_bench.RecentBatchFiles().SetChangedCallback({});
}

// The page is loaded when it is first shown: by then the frame has read the
// recent batch list, so the first table is already the right one.
void CMyHomeView::showEvent(QShowEvent* event) {
    CMyViewBase::showEvent(event);
    // The short-circuit calls LoadPage only while the page is not yet loaded; a failed load shows
    // an error box.
    if (!m_page->IsLoaded() && !m_page->LoadPage()) {
        QMessageBox::critical(this, LoadString(57344), LoadString(20501));
    }
}

void CMyHomeView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Uses the palette's Dark colour for the left, top and bottom lines, which match the layout's
    // margins.
    painter.setPen(palette().color(QPalette::Dark));
    const QRect r = rect();
    painter.drawLine(r.topLeft(), r.bottomLeft());
    painter.drawLine(r.topLeft(), r.topRight());
    painter.drawLine(r.bottomLeft(), r.bottomRight());
}

void CMyHomeView::OnElementClicked(CMyHomePage::ElementClass kind, const QString& id) {
    try {
        CMyRecentBatchFiles& recent = m_bench.RecentBatchFiles();
        bool isIndex = false;
        // The command buttons' ids are words, so isIndex is false for them; the table cells carry
        // decimal row numbers such as "3".
        const int index = id.toInt(&isIndex, 10);
        switch (kind) {
        case CMyHomePage::ElementClass::CmdButtons:
            if (id == QLatin1String("idConnect")) {
                // Decides between Connect and Disconnect from the workbench's state, not from the
                // caption shown on the tile.
                m_bench.IsConnected() ? m_host.Disconnect() : m_host.Connect();
            } else if (id == QLatin1String("idPicture")) {
                m_host.ExecuteCommand(kOpenPictureFilesId);
            } else if (id == QLatin1String("idBatch")) {
                m_host.RunBatchFile(QString());
            } else if (id == QLatin1String("idFont")) {
                m_host.ExecuteCommand(kOpenFontFilesId);
            }
            break;
        case CMyHomePage::ElementClass::FileList:
            // The list may have changed since the table was written: only an entry still there runs.
            if (const QString path = recent.FullPath(index); isIndex && !path.isEmpty()) {
                m_host.RunBatchFile(path);
            }
            break;
        case CMyHomePage::ElementClass::FileListDel:
            // A non-numeric id removes nothing.
            if (isIndex) {
                recent.Remove(index);
            }
            break;
        }
    } catch (const std::exception& error) {
        QMessageBox::critical(this, LoadString(57344), QString::fromLocal8Bit(error.what()));
    } catch (...) {
        QMessageBox::critical(this, LoadString(57344), LoadString(20501));
    }
}
