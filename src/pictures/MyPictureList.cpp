/*
 * Builds a popup list of the terminal's picture slots that deletes itself when closed. It is
 * placed beside a button and closes on a choice, on Escape or on focus loss. CSlotModel makes each
 * entry's text from the slot catalogue only when the list asks for it. Open creates the popup,
 * picks the screen and sizes it through PreferredSize and PopupRect. Close runs once: it reads the
 * selection, hides and closes the popup, then posts the slot's command to the host window as a
 * queued call.
 */
#include "pictures/MyPictureList.h"

#include "link/SlotCatalogue.h"
#include "pictures/MyPictureView.h"
#include "workbench/FrameHost.h"
#include "workbench/Workbench.h"

#include <QAbstractListModel>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QListView>
#include <QScreen>
#include <QStyle>

namespace {

// Pixel margins around the list and text, plus the number of characters measured per entry when
// sizing.
constexpr int kEdge = 2;
constexpr int kTextPadding = 10;
constexpr int kMaxTextLength = 128;

// The entries, made when the list asks for them.
class CSlotModel : public QAbstractListModel {
public:
    CSlotModel(int count, CSlotCatalogue& catalogue, QObject* parent)
        : QAbstractListModel(parent), m_count(count), m_catalogue(catalogue) {}

    // In a flat list model, only the invalid root index has rows.
    int rowCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : m_count; }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole || !index.isValid()) {
            return {};
        }
        return CMyPictureList::EntryText(index.row(), m_catalogue.Entry(index.row()));
    }

private:
    int m_count;
    CSlotCatalogue& m_catalogue;
};

} // namespace

CMyPictureList::CMyPictureList(int slotCount, IFrameHost& host)
    : QFrame(&host.Window(), Qt::Popup), m_host(host), m_list(new QListView(this)),
      m_count(qBound(0, slotCount, kMaxEntries)) {
    // With WA_DeleteOnClose, the close() call in Close also deletes the frame and its list.
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameShape(QFrame::Box);
    setLineWidth(1);
    m_list->setModel(new CSlotModel(m_count, host.Workbench().SlotCatalogue(), m_list));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setUniformItemSizes(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Tracking is turned on for both the list and its viewport, so that entered fires while
    // hovering with no button held.
    m_list->setMouseTracking(true);
    m_list->viewport()->setMouseTracking(true);
    // The entry under the pointer is highlighted, as in a menu.
    connect(m_list, &QListView::entered, m_list, [this](const QModelIndex& index) { m_list->setCurrentIndex(index); });
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The filter sees keys before the list does, so Enter and Escape close the popup instead of
    // doing the list's default actions.
    m_list->installEventFilter(this);
    connect(m_list, &QListView::clicked, this, [this] { Close(true); });
}

QString CMyPictureList::EntryText(int slot, const SlotEntry& entry) {
    return QCoreApplication::translate("MyPictureList", "发送并保存到 %1").arg(SlotDescription(slot, entry));
}

CMyPictureList* CMyPictureList::Open(const QRect& buttonScreenRect, IFrameHost& host) {
    auto* list = new CMyPictureList(host.Workbench().Link().Info().maxPictures, host);
    // Uses the screen under the button's centre. If that point is on no screen, it falls back to
    // the host window's screen.
    const QScreen* screen = QGuiApplication::screenAt(buttonScreenRect.center());
    if (screen == nullptr) {
        screen = host.Window().screen();
    }
    // The usable area is shrunk by kScreenMargin on each side.
    const QRect usable =
        screen->availableGeometry().adjusted(kScreenMargin, kScreenMargin, -kScreenMargin, -kScreenMargin);
    list->setGeometry(PopupRect(buttonScreenRect, list->PreferredSize(), usable));
    list->show();
    // The list takes focus so that keys reach the filter and a later FocusOut can close the popup.
    list->m_list->setFocus();
    return list;
}

QSize CMyPictureList::PreferredSize() const {
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    int widest = 0;
    for (int row = 0; row < m_count; ++row) {
        // Every entry is built and measured, but each is cut to kMaxTextLength characters. Uniform
        // item sizes let row 0's height stand for every row.
        const QString text = m_list->model()->index(row, 0).data().toString().left(kMaxTextLength);
        widest = qMax(widest, m_list->fontMetrics().horizontalAdvance(text));
    }
    const int itemHeight = m_count > 0 ? m_list->sizeHintForRow(0) : 0;
    // The scroll bar extent and kEdge are reserved on both sides in each direction. For example, a
    // widest text of 200 with a 16-pixel scroll bar gives 200 + 10 + 2 x 18 = 246.
    return QSize(widest + kTextPadding + 2 * (scrollBar + kEdge), itemHeight * m_count + 2 * (scrollBar + kEdge));
}

QRect CMyPictureList::PopupRect(const QRect& button, QSize size, const QRect& usable) {
    const int usableRight = usable.x() + usable.width();
    const int usableBottom = usable.y() + usable.height();
    const int buttonBottom = button.y() + button.height();

    // The popup is aligned with the button's left edge, shifted left if it would cross the usable
    // right edge, and then held at the usable left edge.
    int left = button.x();
    if (left + size.width() > usableRight) {
        left = usableRight - size.width();
    }
    if (left <= usable.x()) {
        left = usable.x();
    }

    // The popup goes below the button first. It flips above when it does not fit below and either
    // fits above or has more room there.
    int top = buttonBottom;
    if (top + size.height() > usableBottom) {
        const bool fitsAbove = button.y() - size.height() >= usable.y();
        const bool moreRoomAbove = button.y() - usable.y() > usableBottom - buttonBottom;
        if (fitsAbove || moreRoomAbove) {
            top = button.y() - size.height();
        }
    }
    // The result is clipped to the usable height, which may shorten it. For example, usable
    // 10..1030 with top -40 and height 300 gives top 10 and height 250.
    const int clippedTop = qMax(top, usable.y());
    const int clippedBottom = qMin(top + size.height(), usableBottom);
    return QRect(left, clippedTop, size.width(), qMax(0, clippedBottom - clippedTop));
}

bool CMyPictureList::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Close(true);
            return true;
        }
        if (key == Qt::Key_Escape) {
            Close(false);
            return true;
        }
    }
    // Losing focus closes the popup without a choice. This is ignored while m_closing, since
    // hiding the popup inside Close moves the focus away.
    if (watched == m_list && event->type() == QEvent::FocusOut && !m_closing) {
        Close(false);
    }
    return QFrame::eventFilter(watched, event);
}

void CMyPictureList::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    m_list->setGeometry(contentsRect());
}

void CMyPictureList::Close(bool choose) {
    // This guard stops re-entry, because hide() below can send FocusOut, which calls Close again.
    if (m_closing) {
        return;
    }
    m_closing = true;
    const QModelIndexList selected = m_list->selectionModel()->selectedRows();
    // The first selected row is taken as the slot, or -1 when nothing is chosen or nothing is
    // selected.
    const int slot = choose && !selected.isEmpty() ? selected.first().row() : -1;
    hide();
    // Command state and the window are refreshed before the queued command runs, so the window is
    // redrawn without the popup.
    m_host.UpdateCommandUi();
    m_host.Window().repaint();
    close();
    if (slot >= 0) {
        // The lambda captures the host rather than this, because the popup deletes itself on close
        // before the queued call runs.
        IFrameHost* host = &m_host;
        // The command number is kFirstSlotId plus the slot, so slot 3 issues kFirstSlotId + 3.
        QMetaObject::invokeMethod(
            &m_host.Window(), [host, slot] { host->ExecuteCommand(CMyPictureView::kFirstSlotId + slot); },
            Qt::QueuedConnection);
    }
}
