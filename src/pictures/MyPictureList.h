#pragma once

#include <QFrame>

class IFrameHost;
class QListView;
struct SlotEntry;

// The popup under the send-picture button's arrow: one entry "发送并保存到 3 区：a.png"
// per slot of the terminal, with what this program stored there ("空", "未知" when nothing it knows). Choosing an entry
// (click or Enter) closes the popup and issues command 33000 + slot to the main window; Escape or a click elsewhere
// closes it without a command. It deletes itself when closed.
class CMyPictureList : public QFrame {
    Q_OBJECT
public:
    static constexpr int kMaxEntries = 1500;
    static constexpr int kScreenMargin = 10;

    // Opens the list for the connected terminal's slots below (or above) the
    // button, whose rectangle is in screen coordinates.
    static CMyPictureList* Open(const QRect& buttonScreenRect, IFrameHost& host);
    // Where a popup of this size goes beside the button, kept inside the usable area.
    static QRect PopupRect(const QRect& button, QSize size, const QRect& usable);
    // The entry text of a slot.
    static QString EntryText(int slot, const SlotEntry& entry);

    CMyPictureList(int slotCount, IFrameHost& host);

    QListView* List() const { return m_list; }
    // The size that shows every entry and the widest one.
    QSize PreferredSize() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Close(bool choose);

    IFrameHost& m_host;
    QListView* m_list;
    int m_count;
    bool m_closing = false;
};
