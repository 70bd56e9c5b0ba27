#pragma once

#include <QListWidget>
#include <QPixmap>

#include <functional>

class CSlotCatalogue;

// The terminal's picture slots as a grid: each slot shows the thumbnail, file name
// and time of the picture this program stored there, "空" for a slot it cleared,
// "未知" for any other. A click chooses a slot; the context menu of a slot stores
// the current picture there or clears it, through the actions given.
class CSlotMapGrid : public QListWidget {
    Q_OBJECT
public:
    struct Actions {
        // Whether there is a picture to store; storing it sends it into the slot.
        std::function<bool()> canStorePicture;
        std::function<void(int slot)> storePicture;
        std::function<void(int slot)> clearSlot;
    };

    // catalogue: none (nullptr) shows every slot as unknown.
    CSlotMapGrid(CSlotCatalogue* catalogue, int slotCount, QSize screen, Actions actions, QWidget* parent = nullptr);

    // Reads a slot's entry again (after a store or clear).
    void Refresh(int slot);
    void RefreshAll();
    // The context menu of a slot, as a right click opens it.
    QMenu* MakeContextMenu(int slot);

signals:
    void slotChosen(int slot);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QPixmap Placeholder(const QString& text) const;

    CSlotCatalogue* m_slots;
    Actions m_actions;
    QPixmap m_emptyIcon;
    QPixmap m_unknownIcon;
};
