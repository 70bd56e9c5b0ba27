/*
 * Shows each slot of a picture catalogue as one item of an icon-mode list, with the item's row
 * equal to its slot number. The constructor sizes the icon from the screen's aspect ratio and the
 * grid cell from the icon plus four text lines. It then builds two placeholder pixmaps and creates
 * and fills one item per slot. Refresh re-reads a slot's entry and sets its icon, text lines and
 * tooltip. A click emits slotChosen with the row, and a right click opens a menu whose store and
 * clear actions call the given Actions and then refresh that slot.
 */
#include "pictures/SlotMapGrid.h"

#include "link/SlotCatalogue.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QLocale>
#include <QMenu>
#include <QPainter>

namespace {

// Extra room around the icon in each grid cell; Refresh takes half of it off the cell to get each
// item's size hint.
constexpr int kGridPadding = 16;
// Keeps the icon of a very wide screen tall enough to hold a placeholder's text.
constexpr int kMinIconHeight = 40;

// With a side of 100, a 1600x400 screen scales to 100x25 and is then raised to 100x40. A screen
// with no valid size gets 100x60, the side times 3/5.
QSize IconSizeFor(QSize screen) {
    const int side = CSlotCatalogue::kThumbnailSide;
    if (screen.width() <= 0 || screen.height() <= 0) {
        return QSize(side, side * 3 / 5);
    }
    // The terminal's aspect ratio, within a square of the thumbnail's side.
    QSize size = screen.scaled(side, side, Qt::KeepAspectRatio);
    size.setHeight(qMax(size.height(), kMinIconHeight));
    return size;
}

} // namespace

CSlotMapGrid::CSlotMapGrid(CSlotCatalogue* catalogue, int slotCount, QSize screen, Actions actions, QWidget* parent)
    : QListWidget(parent), m_slots(catalogue), m_actions(std::move(actions)) {
    setViewMode(QListView::IconMode);
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    setWrapping(true);
    setWordWrap(true);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // The icon size must be set before the placeholders are painted, since Placeholder draws at
    // iconSize().
    setIconSize(IconSizeFor(screen));
    const int lineHeight = fontMetrics().height();
    // Cell height is the icon plus four font lines plus padding, which is room for the slot name,
    // a wrapped name line and the time.
    setGridSize(QSize(iconSize().width() + kGridPadding, iconSize().height() + 4 * lineHeight + kGridPadding));
    m_emptyIcon = Placeholder(QCoreApplication::translate("SlotMapGrid", "空"));
    m_unknownIcon = Placeholder(QStringLiteral("?"));
    // Items are appended in slot order, so row(item), item(slot) and the context menu's row all
    // mean the slot number.
    for (int slot = 0; slot < slotCount; ++slot) {
        addItem(new QListWidgetItem);
        Refresh(slot);
    }
    connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { emit slotChosen(row(item)); });
}

// Paints a text on the palette's base colour inside a dashed frame. The rectangle is shrunk by one
// pixel so the 1-pixel pen stays inside the pixmap.
QPixmap CSlotMapGrid::Placeholder(const QString& text) const {
    QPixmap pixmap(iconSize());
    pixmap.fill(palette().color(QPalette::Base));
    QPainter painter(&pixmap);
    painter.setPen(QPen(palette().color(QPalette::Mid), 1, Qt::DashLine));
    painter.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    painter.setPen(palette().color(QPalette::PlaceholderText));
    painter.drawText(pixmap.rect(), Qt::AlignCenter, text);
    return pixmap;
}

// A slot outside the item rows is ignored.
void CSlotMapGrid::Refresh(int slot) {
    QListWidgetItem* entryItem = item(slot);
    if (entryItem == nullptr) {
        return;
    }
    // Without a catalogue, a default-constructed entry is shown.
    const SlotEntry entry = m_slots != nullptr ? m_slots->Entry(slot) : SlotEntry();
    QString second;
    QPixmap icon;
    switch (entry.state) {
    case SlotEntry::State::Picture: {
        second = entry.name;
        // A stored picture with no readable thumbnail shows the unknown placeholder. Otherwise the
        // thumbnail is scaled to fit within the icon size with its aspect kept.
        const QImage thumbnail = m_slots->Thumbnail(slot);
        icon =
            thumbnail.isNull() ? m_unknownIcon : QPixmap::fromImage(thumbnail.scaled(iconSize(), Qt::KeepAspectRatio));
        break;
    }
    case SlotEntry::State::Empty:
        second = QCoreApplication::translate("SlotMapGrid", "空");
        icon = m_emptyIcon;
        break;
    case SlotEntry::State::Unknown:
        second = QCoreApplication::translate("SlotMapGrid", "未知");
        icon = m_unknownIcon;
        break;
    }
    // Month, day and time fit under a thumbnail; the tooltip has the whole date.
    const QString time = entry.stored.isValid() ? entry.stored.toString(QStringLiteral("MM-dd HH:mm")) : QString();
    const QString fullTime =
        entry.stored.isValid() ? QLocale().toString(entry.stored, QLocale::ShortFormat) : QString();
    // Elided in the middle to the cell width less 4 pixels, so both the start and the extension of
    // a long file name stay visible.
    const QString shortName = fontMetrics().elidedText(second, Qt::ElideMiddle, gridSize().width() - 4);
    entryItem->setIcon(icon);
    // The time line is added only when the entry has a valid stored time.
    entryItem->setText(time.isEmpty() ? SlotName(slot) + QLatin1Char('\n') + shortName
                                      : SlotName(slot) + QLatin1Char('\n') + shortName + QLatin1Char('\n') + time);
    entryItem->setToolTip(fullTime.isEmpty() ? SlotDescription(slot, entry)
                                             : SlotDescription(slot, entry) + QLatin1Char('\n') + fullTime);
    entryItem->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Every slot has room for three lines: the view sizes all items as the first.
    entryItem->setSizeHint(gridSize() - QSize(kGridPadding / 2, kGridPadding / 2));
}

void CSlotMapGrid::RefreshAll() {
    for (int slot = 0; slot < count(); ++slot) {
        Refresh(slot);
    }
}

// The menu deletes itself when closed, and the caller only has to pop it up. Each action runs its
// callback and then refreshes the slot, so the item shows the catalogue's new entry.
QMenu* CSlotMapGrid::MakeContextMenu(int slot) {
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* store =
        menu->addAction(QCoreApplication::translate("SlotMapGrid", "把当前图象发送并保存到 %1").arg(SlotName(slot)),
                        this, [this, slot] {
                            m_actions.storePicture(slot);
                            Refresh(slot);
                        });
    // The checks short-circuit, so canStorePicture is never called while it or storePicture is
    // empty.
    store->setEnabled(m_actions.canStorePicture && m_actions.storePicture && m_actions.canStorePicture());
    QAction* clear =
        menu->addAction(QCoreApplication::translate("SlotMapGrid", "清除 %1").arg(SlotName(slot)), this, [this, slot] {
            m_actions.clearSlot(slot);
            Refresh(slot);
        });
    // Clear is enabled whenever a clear callback was given.
    clear->setEnabled(bool(m_actions.clearSlot));
    return menu;
}

// A right click outside any item opens no menu.
void CSlotMapGrid::contextMenuEvent(QContextMenuEvent* event) {
    const QModelIndex index = indexAt(event->pos());
    if (!index.isValid()) {
        return;
    }
    // Selects the clicked slot first, so the slot the menu acts on is shown selected.
    setCurrentRow(index.row());
    MakeContextMenu(index.row())->popup(event->globalPos());
}
