#pragma once

#include <QHash>
#include <QImage>
#include <QTextBrowser>

class CRecentFileList;
class QTextTableCell;

// The home page: an HTML page kept in the program's resources, shown by the
// text browser as a still page. Nothing on it can be selected, edited or followed
// as a link; it has no context menu and ignores the browser's keys. It tracks
// the pointer itself, lights up the element under it and reports clicks on its
// four picture buttons and on the cells of the recent batch table.
class CMyHomePage : public QTextBrowser {
    Q_OBJECT
public:
    // The kinds of elements that answer the mouse, by their class on the page.
    enum class ElementClass { CmdButtons, FileList, FileListDel };
    Q_ENUM(ElementClass)

    static constexpr const char* kPageUrl = "qrc:/home/index.htm";
    static constexpr const char* kRecentListId = "idMRUList";

    explicit CMyHomePage(QWidget* parent = nullptr);

    // Loads the page from the resources, then writes the recent batch table into
    // it. The page is loaded once; false when the resource is missing.
    bool LoadPage();
    bool IsLoaded() const { return !m_source.isEmpty(); }
    // The list whose entries the recent batch table shows.
    void SetRecentBatchFiles(const CRecentFileList* list) { m_recent = list; }
    // Rewrites the recent batch table from the list, relative to the process's
    // current folder. Does nothing before the page is loaded.
    void BuildRecentBatchTable();
    // The connect tile's caption follows the connection: 连接终端 or 断开终端.
    void ShowConnected(bool connected);
    // The HTML text last written into the recent batch table's element.
    QString RecentBatchTableText() const;
    // Where an element is drawn, border included, in the viewport's coordinates;
    // empty when the page shows no such element.
    QRect ElementRect(ElementClass kind, const QString& id) const;

Q_SIGNALS:
    // A left click pressed and released on the same element.
    void ElementClicked(CMyHomePage::ElementClass kind, const QString& id);

protected:
    QVariant loadResource(int type, const QUrl& name) override;
    bool viewportEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    struct Element {
        ElementClass kind;
        QString id;
        int position; // the first character of the element's cell
    };

    // Writes the table into the page's text; false when there is nothing to write it into.
    bool WriteRecentBatchTable();
    // Puts the caption for m_connected into the page's text; true when it changed.
    bool WriteConnectCaption();
    void ShowSource();
    void IndexElements();
    QTextTableCell CellOf(const Element& element) const;
    QRectF CellRect(const QTextTableCell& cell) const;
    const Element* ElementAt(const QPoint& viewportPos) const;
    void SetHovered(const Element* element);
    void DrawHover(const Element& element, bool hovered);

    QString m_source;
    const CRecentFileList* m_recent = nullptr;
    bool m_connected = false;
    QList<Element> m_elements;
    int m_hovered = -1;
    int m_pressed = -1;
    QHash<QString, QImage> m_images;
};
