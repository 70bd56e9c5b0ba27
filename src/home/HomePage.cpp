/*
 * Shows a home page loaded from a Qt resource in a read-only text browser. Its Chinese texts are
 * translated, and the recent batch table and the connect caption are written into the HTML source
 * kept in m_source. After each rebuild of the document, the table cells whose first character
 * carries an anchor are indexed as elements. Hover, tooltips and clicks hit-test those cells'
 * rectangles. A left press and release on the same element emits ElementClicked. Every edit of
 * m_source goes through ShowSource, which rebuilds the document and the index. SVG pictures are
 * rendered once for each pixel ratio and cached.
 */
#include "home/HomePage.h"

#include "app/RecentFileList.h"
#include "home/RecentBatchTable.h"
#include "resources/StringTable.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSvgRenderer>
#include <QTextBlock>
#include <QTextTable>
#include <QToolTip>

namespace {

// The page's window colour: its background and the border of an element the pointer is not on.
const QColor kWindowColour(0xff, 0xff, 0xff);
// The border of a picture button or recent file name while the pointer is on it.
const QColor kHoverBorderColour(0x00, 0x99, 0xff);
// The text colour of a "remove" cell while the pointer is on it.
const QColor kHoverTextColour(0x00, 0x00, 0xff);

// Anchor names are compared with these case-insensitively, and an element keeps the spelling from
// this list.
const QStringList kButtonIds = {QStringLiteral("idConnect"), QStringLiteral("idPicture"), QStringLiteral("idBatch"),
                                QStringLiteral("idFont")};

// Returns an empty string when the file cannot be opened; LoadPage and RenderSvg then show
// nothing.
QString ReadResourceText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return QString();
    }
    return QString::fromUtf8(file.readAll());
}

// The resource path of a file the page refers to, relative to the page.
QString ResourcePath(const QUrl& name) {
    // Resolves the name against the page's own URL. Only a qrc result becomes a resource path, ":"
    // plus its path; any other scheme gives an empty string, which loadResource turns into no
    // resource.
    const QUrl resolved = QUrl(QString::fromLatin1(CMyHomePage::kPageUrl)).resolved(name);
    return resolved.scheme() == QLatin1String("qrc") ? QLatin1Char(':') + resolved.path() : QString();
}

// The texts of the page and of its pictures in the program's language: each run of
// text and each title and alt attribute is looked up in the catalogue under "HomePage".
QString TranslatedPage(const QString& html) {
    // Group 1 is either ">" or a title or alt attribute opening; group 2 is the text up to the
    // next <, > or quote. A run is taken only if it holds at least one character in U+3000 to
    // U+9FFF, so runs without such characters stay untouched.
    static const QRegularExpression piece(
        QStringLiteral("(>|(?:title|alt)=\")([^<>\"]*[\\x{3000}-\\x{9fff}][^<>\"]*)"));
    QString result;
    qsizetype done = 0;
    QRegularExpressionMatchIterator it = piece.globalMatch(html);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        // Copies everything from the end of the previous replaced run up to this run, including
        // the ">" or attribute opening.
        result += html.mid(done, match.capturedStart(2) - done);
        const QByteArray text = match.captured(2).toUtf8();
        result += QCoreApplication::translate("HomePage", text.constData());
        done = match.capturedEnd(2);
    }
    return result + html.mid(done);
}

// Draws an SVG picture at its own size, sharp on a high-density screen.
QImage RenderSvg(const QString& path, qreal pixelRatio) {
    // The SVG text is passed through TranslatedPage as well, so texts inside the picture follow
    // the program's language. An invalid picture gives a null image.
    QSvgRenderer renderer(TranslatedPage(ReadResourceText(path)).toUtf8());
    if (!renderer.isValid()) {
        return QImage();
    }
    const QSize size = renderer.defaultSize();
    // Sized in device pixels: a 100 x 40 picture at ratio 2 gives a 200 x 80 image, which the
    // ratio set below lays out at 100 x 40 again.
    QImage image(size * pixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    image.setDevicePixelRatio(pixelRatio);
    return image;
}

// True when the whole text reads as a base-10 int, such as "3"; "idConnect" gives false.
bool IsDecimal(const QString& text) {
    bool ok = false;
    text.toInt(&ok, 10);
    return ok;
}

} // namespace

// The browser follows no links and allows no selection. Clicks are handled through the element
// index instead. Mouse tracking on the viewport delivers moves without a pressed button, which
// hover needs.
CMyHomePage::CMyHomePage(QWidget* parent) : QTextBrowser(parent) {
    setObjectName(QStringLiteral("HomePage"));
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setTextInteractionFlags(Qt::NoTextInteraction);
    setUndoRedoEnabled(false);
    setFrameShape(QFrame::NoFrame);
    viewport()->setMouseTracking(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Base, kWindowColour);
    setPalette(colours);
}

// Returns early once IsLoaded holds. The table and the caption are both written into m_source
// before a single ShowSource. An unreadable page returns false and shows nothing.
bool CMyHomePage::LoadPage() {
    if (IsLoaded()) {
        return true;
    }
    m_source = TranslatedPage(ReadResourceText(ResourcePath(QUrl(QString::fromLatin1(kPageUrl)))));
    if (m_source.isEmpty()) {
        return false;
    }
    WriteRecentBatchTable();
    WriteConnectCaption();
    ShowSource();
    return true;
}

// The state is stored even before the page loads, so LoadPage's WriteConnectCaption uses it later.
void CMyHomePage::ShowConnected(bool connected) {
    m_connected = connected;
    if (IsLoaded() && WriteConnectCaption()) {
        ShowSource();
    }
}

// Swaps one caption for the other. When connected, "连接终端" becomes "断开终端", and the reverse when
// not. It returns false when the caption to replace is absent, for example because the right one
// is already shown, so callers skip the redraw.
bool CMyHomePage::WriteConnectCaption() {
    const QString caption = QStringLiteral("CmdButtonsText\">%1<");
    const QString connect = caption.arg(QCoreApplication::translate("HomePage", "连接终端"));
    const QString disconnect = caption.arg(QCoreApplication::translate("HomePage", "断开终端"));
    const QString& from = m_connected ? connect : disconnect;
    if (!m_source.contains(from)) {
        return false;
    }
    m_source.replace(from, m_connected ? disconnect : connect);
    return true;
}

void CMyHomePage::BuildRecentBatchTable() {
    if (IsLoaded() && WriteRecentBatchTable()) {
        ShowSource();
    }
}

// The table lists recent files relative to the current directory, and is written only when that
// path and m_recent both exist. It reports whether SetInnerHtml changed the source.
bool CMyHomePage::WriteRecentBatchTable() {
    const QString folder = QDir::currentPath();
    if (folder.isEmpty() || m_recent == nullptr) {
        return false;
    }
    const QString table = RecentBatchTableHtml(*m_recent, folder, LoadString(20162), LoadString(20163));
    return SetInnerHtml(m_source, QString::fromLatin1(kRecentListId), table);
}

QString CMyHomePage::RecentBatchTableText() const {
    return InnerHtml(m_source, QString::fromLatin1(kRecentListId));
}

// setHtml resets the scroll position, so it is saved and restored. The hover and press indices are
// cleared first, because IndexElements rebuilds m_elements and an old index could name another
// element.
void CMyHomePage::ShowSource() {
    const int scrolled = verticalScrollBar()->value();
    m_hovered = -1;
    m_pressed = -1;
    setHtml(m_source);
    IndexElements();
    verticalScrollBar()->setValue(scrolled);
    viewport()->unsetCursor();
}

// Serves only names that resolve to qrc resources. Style sheets are returned as text. SVGs are
// cached under path@ratio (":/a.svg@2" at ratio 2), so a screen with another ratio renders them
// again. Everything else goes to the base class.
QVariant CMyHomePage::loadResource(int type, const QUrl& name) {
    const QString path = ResourcePath(name);
    if (path.isEmpty()) {
        return QVariant();
    }
    if (type == QTextDocument::StyleSheetResource) {
        return ReadResourceText(path);
    }
    if (type == QTextDocument::ImageResource && path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) {
        const qreal ratio = devicePixelRatioF();
        const QString key = path + QLatin1Char('@') + QString::number(ratio);
        auto it = m_images.constFind(key);
        if (it == m_images.cend()) {
            it = m_images.insert(key, RenderSvg(path, ratio));
        }
        return *it;
    }
    return QTextBrowser::loadResource(type, name);
}

// The page's text browser keeps an element's id as the anchor name of the first
// character of its cell; the cells of the recent batch table are numbered, the
// picture buttons named.
void CMyHomePage::IndexElements() {
    m_elements.clear();
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QStringList names = fragment.charFormat().anchorNames();
            if (names.isEmpty()) {
                continue;
            }
            QTextCursor cursor(document());
            cursor.setPosition(fragment.position());
            QTextTable* table = cursor.currentTable();
            // Skips anchors that are not inside a table, or that do not begin their cell.
            if (table == nullptr || table->cellAt(cursor).firstPosition() != fragment.position()) {
                continue;
            }
            const QTextTableCell cell = table->cellAt(cursor);
            for (const QString& name : names) {
                // A numeric name marks a row of the recent batch table. Column 0 is the file name
                // and any other column is its "remove" cell. The first numeric name ends the scan
                // of this fragment's names.
                if (IsDecimal(name)) {
                    const ElementClass kind = cell.column() == 0 ? ElementClass::FileList : ElementClass::FileListDel;
                    m_elements.append({kind, name, fragment.position()});
                    break;
                }
                for (const QString& id : kButtonIds) {
                    if (name.compare(id, Qt::CaseInsensitive) == 0) {
                        m_elements.append({ElementClass::CmdButtons, id, fragment.position()});
                    }
                }
            }
        }
    }
}

// Gives an invalid cell when the stored position is no longer inside a table.
QTextTableCell CMyHomePage::CellOf(const Element& element) const {
    QTextCursor cursor(document());
    cursor.setPosition(element.position);
    QTextTable* table = cursor.currentTable();
    return table != nullptr ? table->cellAt(cursor) : QTextTableCell();
}

// The cell's outer edge in document coordinates: its blocks, its padding and its border.
QRectF CMyHomePage::CellRect(const QTextTableCell& cell) const {
    if (!cell.isValid()) {
        return QRectF();
    }
    QAbstractTextDocumentLayout* layout = document()->documentLayout();
    QRectF content;
    for (QTextBlock block = document()->findBlock(cell.firstPosition());
         block.isValid() && block.position() <= cell.lastPosition(); block = block.next()) {
        // The content's height and width are the union of the bounding rectangles of the cell's
        // blocks.
        content |= layout->blockBoundingRect(block);
    }
    QTextCursor cursor(document());
    cursor.setPosition(cell.firstPosition());
    // A padding set on the cell itself overrides the table's cell padding, side by side.
    const qreal tablePadding = cursor.currentTable()->format().cellPadding();
    const QTextTableCellFormat format = cell.format().toTableCellFormat();
    auto padding = [&](QTextFormat::Property property) {
        return format.hasProperty(property) ? format.doubleProperty(property) : tablePadding;
    };
    return content.adjusted(-padding(QTextFormat::TableCellLeftPadding) - format.leftBorder(),
                            -padding(QTextFormat::TableCellTopPadding) - format.topBorder(),
                            padding(QTextFormat::TableCellRightPadding) + format.rightBorder(),
                            padding(QTextFormat::TableCellBottomPadding) + format.bottomBorder());
}

// Finds the first element of that kind and id, ignoring case, and converts its cell from document
// to viewport coordinates. Returns an empty rectangle when none matches.
QRect CMyHomePage::ElementRect(ElementClass kind, const QString& id) const {
    for (const Element& element : m_elements) {
        if (element.kind == kind && element.id.compare(id, Qt::CaseInsensitive) == 0) {
            const QPointF scrolled(horizontalScrollBar()->value(), verticalScrollBar()->value());
            return CellRect(CellOf(element)).translated(-scrolled).toAlignedRect();
        }
    }
    return QRect();
}

// Adds the scroll offsets to get document coordinates, then returns the first indexed element
// whose cell contains the point.
const CMyHomePage::Element* CMyHomePage::ElementAt(const QPoint& viewportPos) const {
    const QPointF point = QPointF(viewportPos) + QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value());
    for (const Element& element : m_elements) {
        if (CellRect(CellOf(element)).contains(point)) {
            return &element;
        }
    }
    return nullptr;
}

// The index comes from the element's place in m_elements, so element must point into that list.
// The old element is drawn plain before the new one is highlighted.
void CMyHomePage::SetHovered(const Element* element) {
    const int index = element != nullptr ? int(element - m_elements.constData()) : -1;
    if (index == m_hovered) {
        return;
    }
    if (m_hovered >= 0) {
        DrawHover(m_elements.at(m_hovered), false);
    }
    m_hovered = index;
    if (element != nullptr) {
        DrawHover(*element, true);
        viewport()->setCursor(Qt::PointingHandCursor);
    } else {
        viewport()->unsetCursor();
    }
}

// Lights the element up the way the page's style asks: a border for the
// picture buttons and the names of the recent files, blue text for "remove".
void CMyHomePage::DrawHover(const Element& element, bool hovered) {
    QTextTableCell cell = CellOf(element);
    if (!cell.isValid()) {
        return;
    }
    // A "remove" cell changes only its text colour, and gets the palette's text colour back when
    // the pointer leaves.
    if (element.kind == ElementClass::FileListDel) {
        QTextCursor cursor(document());
        cursor.setPosition(cell.firstPosition());
        cursor.setPosition(cell.lastPosition(), QTextCursor::KeepAnchor);
        QTextCharFormat format;
        format.setForeground(hovered ? kHoverTextColour : palette().color(QPalette::Text));
        cursor.mergeCharFormat(format);
        return;
    }
    // Only the border brush changes, and the window colour hides it, so the cell keeps its size
    // and the layout does not move.
    QTextTableCellFormat format = cell.format().toTableCellFormat();
    format.setBorderBrush(hovered ? kHoverBorderColour : kWindowColour);
    cell.setFormat(format);
}

// Leaving the viewport clears the hover. A tooltip is taken from the character just after the
// element's anchor position. With no tip, any shown tip is hidden and the event is marked ignored;
// either way the base class never sees it.
bool CMyHomePage::viewportEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::Leave:
        SetHovered(nullptr);
        break;
    case QEvent::ToolTip: {
        auto* help = static_cast<QHelpEvent*>(event);
        QString tip;
        if (const Element* element = ElementAt(help->pos())) {
            QTextCursor cursor(document());
            cursor.setPosition(element->position + 1);
            tip = cursor.charFormat().toolTip();
        }
        if (tip.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
        } else {
            QToolTip::showText(help->globalPos(), tip, viewport());
        }
        return true;
    }
    default:
        break;
    }
    return QTextBrowser::viewportEvent(event);
}

// Every press is accepted so the browser starts nothing itself; only a left press records an
// element, or -1 for none.
void CMyHomePage::mousePressEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() != Qt::LeftButton) {
        return;
    }
    const Element* element = ElementAt(event->position().toPoint());
    m_pressed = element != nullptr ? int(element - m_elements.constData()) : -1;
}

// A click needs the press and the release on the same element. m_pressed is cleared on every left
// release, so a release without an earlier press on an element matches nothing.
void CMyHomePage::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() != Qt::LeftButton) {
        return;
    }
    const int pressed = m_pressed;
    m_pressed = -1;
    const Element* element = ElementAt(event->position().toPoint());
    if (element != nullptr && int(element - m_elements.constData()) == pressed) {
        emit ElementClicked(element->kind, element->id);
    }
}

void CMyHomePage::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press of a double click selects nothing and starts no second click.
    event->accept();
}

// Accepting the move keeps the browser from handling it, and hover follows the pointer over the
// element index.
void CMyHomePage::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    SetHovered(ElementAt(event->position().toPoint()));
}

void CMyHomePage::keyPressEvent(QKeyEvent* event) {
    // Only scrolling; the browser's own keys (back, select all, find …) do nothing here.
    event->accept();
    // Any modifier held turns the key into nothing; Space pages down like Page Down.
    if (event->modifiers() != Qt::NoModifier) {
        return;
    }
    QScrollBar* bar = verticalScrollBar();
    switch (event->key()) {
    case Qt::Key_Up:
        bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
        break;
    case Qt::Key_Down:
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        break;
    case Qt::Key_PageUp:
        bar->triggerAction(QAbstractSlider::SliderPageStepSub);
        break;
    case Qt::Key_PageDown:
    case Qt::Key_Space:
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        break;
    case Qt::Key_Home:
        bar->triggerAction(QAbstractSlider::SliderToMinimum);
        break;
    case Qt::Key_End:
        bar->triggerAction(QAbstractSlider::SliderToMaximum);
        break;
    default:
        break;
    }
}

// Accepted with no menu, so the browser's own context menu never opens.
void CMyHomePage::contextMenuEvent(QContextMenuEvent* event) {
    event->accept();
}
