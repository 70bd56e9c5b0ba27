/*
 * Draws the loaded font library as a grid of cells, expanding each glyph's bits into a reusable
 * strip image one row of cells at a time. The constructor registers the size, column, frame and
 * send commands once, and their update handlers set checks and enablement from the view's state;
 * the context menu builds its items by routing those same handlers through the frame host.
 * Loading, resizing or closing the library goes through Rebuild, which sets the cell size and
 * calls Layout to derive columns, rows and scroll sizes. Upload signals from the bench's monitor
 * move the highlight range that OnDraw tests for each cell.
 */
#include "fonts/MyFontView.h"

#include "app/ResultReporter.h"
#include "fonts/FontMaker.h"
#include "link/BulkSendMonitor.h"
#include "resources/StringTable.h"
#include "toolkit/CommandTable.h"
#include "workbench/FrameHost.h"
#include "workbench/Workbench.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStatusTipEvent>

#include <algorithm>

namespace {

// Page step of the scroll bars in cells: with 3-pixel margins a 12 x 24 glyph gives 18 x 30 cells,
// so a page is 90 x 150 pixels.
constexpr int kPageCells = 5;

// Where the size menu puts its separators: after these ids.
bool SeparatorAfter(int id) {
    // In the order of SizeItems these are the 12 x 24 and 32 x 64 entries, so the size menu falls
    // into groups of three, nine and six.
    return id == 35122 || id == 35131;
}

} // namespace

// Built once on the first call; each row's id is both a registered command and a menu item, so its
// width and height must stay paired with it.
const std::vector<CMyFontView::SizeItem>& CMyFontView::SizeItems() {
    static const std::vector<SizeItem> items = {
        {35120, 8, 8},   {35121, 8, 16},  {35122, 12, 24}, {35123, 16, 16}, {35124, 16, 24}, {35125, 16, 32},
        {35126, 24, 24}, {35127, 24, 32}, {35128, 24, 48}, {35129, 32, 32}, {35130, 32, 48}, {35131, 32, 64},
        {35132, 48, 48}, {35133, 48, 64}, {35134, 48, 96}, {35135, 64, 64}, {35136, 64, 96}, {35137, 64, 128}};
    return items;
}

const std::vector<CMyFontView::ColumnItem>& CMyFontView::ColumnItems() {
    static const std::vector<ColumnItem> items = {{35112, 16}, {35113, 24}, {35114, 32}, {35115, 48}, {35116, 64}};
    return items;
}

// The expansion tables read m_paperColour, which is already set because the class declares it
// before them; the palette is read only here.
CMyFontView::CMyFontView(CWorkbench& bench, IFrameHost& host, QWidget* parent)
    : CMyView(parent), m_bench(bench), m_host(host), m_paperColour(palette().color(QPalette::Base).rgb()),
      m_highlightColour(palette().color(QPalette::Highlight).rgb()),
      m_frameColour(palette().color(QPalette::Dark).rgb()),
      m_inkBytes(MakeExpansion(palette().color(QPalette::WindowText).rgb(), m_paperColour)),
      m_highlightBytes(MakeExpansion(m_highlightColour, m_paperColour)) {
    RegisterCommands();
    // Without tracking, move events arrive only while a button is held, and hovering would not
    // update the status bar.
    setMouseTracking(true);
    CBulkSendMonitor& monitor = m_bench.UploadMonitor();
    // The monitor also reports uploads of other kinds; only font uploads move the highlight.
    connect(&monitor, &CBulkSendMonitor::UploadProgressed, this, [this](UploadMode mode, int total, int sent) {
        if (mode == UploadMode::Font) {
            ShowUploadProgress(total, sent);
        }
    });
    // When a font upload ends, the highlight is dropped and the view scrolls back to the first
    // glyph.
    connect(&monitor, &CBulkSendMonitor::UploadEnded, this, [this](UploadMode mode) {
        if (mode == UploadMode::Font) {
            ClearHighlight();
        }
    });
}

// Update handlers compare against the library's current size, so check marks stay right even when
// the size was set by LoadFontLibrary rather than by a menu command.
void CMyFontView::RegisterCommands() {
    CCommandMap& map = Commands();
    for (const SizeItem& item : SizeItems()) {
        map.Add(
            item.id, [this, item](int) { SetGlyphSize(item.width, item.height); },
            [this, item](CCmdUI& ui) {
                ui.SetCheck(m_library.GlyphWidth() == item.width && m_library.GlyphHeight() == item.height);
            });
    }
    map.Add(
        kAutoColumnsId, [this](int) { SetAutoColumns(); }, [this](CCmdUI& ui) { ui.SetCheck(m_autoColumns); });
    for (const ColumnItem& item : ColumnItems()) {
        // A fixed column item is checked only while auto columns are off, so in auto mode none is
        // checked even when the computed count matches.
        map.Add(
            item.id, [this, item](int) { SetFixedColumns(item.columns); },
            [this, item](CCmdUI& ui) { ui.SetCheck(!m_autoColumns && m_columns == item.columns); });
    }
    map.Add(
        kFramesId, [this](int) { ToggleFrames(); },
        [this](CCmdUI& ui) {
            ui.Enable(m_library.IsLoaded());
            ui.SetCheck(m_frames);
        });
    map.Add(
        kSendId,
        [this](int) {
            CWaitCursor wait(m_bench.Reporter());
            SendFontLibrary();
        },
        [this](CCmdUI& ui) {
            // Sending needs a connection whose info reports hardFont as 0.
            const bool takesFonts = m_bench.IsConnected() && m_bench.Link().Info().hardFont == 0;
            const bool takesSize = TerminalTakesGlyphSize();
            ui.Enable(m_library.IsLoaded() && takesFonts && takesSize);
            // The tooltip explains a refusal only when the size is the sole obstacle: a library is
            // loaded and the terminal takes fonts, but not this glyph size.
            ShowSendTip(takesFonts && m_library.IsLoaded() && !takesSize);
        });
}

bool CMyFontView::TerminalTakesGlyphSize() const {
    // The pair must match exactly: 16 x 24 is accepted only if that very width and height are
    // listed.
    return m_bench.Link().FontGlyphSizes().contains(QSize(m_library.GlyphWidth(), m_library.GlyphHeight()));
}

void CMyFontView::ShowSendTip(bool sizeRefused) {
    QAction* send = m_host.CommandTable().Action(kSendId);
    if (send == nullptr) {
        return;
    }
    // The resource tooltip is the starting point, so once the size is accepted again the ordinary
    // tip comes back.
    QString tip = LoadTooltip(kSendId);
    if (sizeRefused) {
        QStringList sizes;
        for (const QSize& size : m_bench.Link().FontGlyphSizes()) {
            sizes.append(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height()));
        }
        tip = QCoreApplication::translate("MyFontView", "终端不能接收 %1 x %2 的字库，只能接收 %3")
                  .arg(m_library.GlyphWidth())
                  .arg(m_library.GlyphHeight())
                  .arg(sizes.join(QCoreApplication::translate("MyFontView", "、")));
    }
    // This runs on every update pass, so the tooltip is written only when its text differs.
    if (send->toolTip() != tip) {
        send->setToolTip(tip);
    }
}

bool CMyFontView::LoadFontLibrary(const QString& path, int glyphWidth, int glyphHeight) {
    const bool wasLoaded = m_library.IsLoaded();
    const QString oldPath = m_library.Path();
    const QSize oldSize(m_library.GlyphWidth(), m_library.GlyphHeight());
    // Only the buffer's address is kept; the check below counts the content as unchanged when the
    // address is the same, without comparing bytes.
    const char* oldContent = m_library.Content().constData();

    const bool loaded = m_library.LoadFontLibrary(path, glyphWidth, glyphHeight, m_bench.Reporter());
    const bool unchanged = loaded && wasLoaded && m_library.Path() == oldPath &&
                           QSize(m_library.GlyphWidth(), m_library.GlyphHeight()) == oldSize &&
                           m_library.Content().constData() == oldContent;
    // A real change resets the highlight, rebuilds and scrolls to the first glyph; a failed load
    // also lands here, because unchanged requires loaded.
    if (!unchanged) {
        m_highlightFirst = -1;
        m_highlightEnd = -2;
        Rebuild();
        ScrollToGlyph(0);
    }
    // repaint paints at once, before the method returns.
    repaint();
    return loaded;
}

void CMyFontView::SetGlyphSize(int width, int height) {
    // When the library refuses the size, nothing is rebuilt or repainted.
    if (!m_library.SetGlyphSize(width, height)) {
        return;
    }
    Rebuild();
    repaint();
}

bool CMyFontView::SendFontLibrary() {
    return m_library.SendFontLibrary(m_bench.DevCommands());
}

void CMyFontView::CloseFontLibrary(bool repaint) {
    m_library.CloseFontLibrary();
    // Reset so that a library loaded later does not start with a highlight from the last upload.
    m_highlightFirst = -1;
    m_highlightEnd = -2;
    Rebuild();
    if (repaint) {
        // The parameter hides the member function, so the call needs this->.
        this->repaint();
    }
}

void CMyFontView::Rebuild() {
    // The hovered index and its description belong to the old size and glyph count, so the hover
    // is cleared first.
    ShowHoveredGlyph(-1);
    // Each cell has kMargin on every side: a 16 x 24 glyph gives a 22 x 30 cell.
    m_cell = QSize(m_library.GlyphWidth() + 2 * kMargin, m_library.GlyphHeight() + 2 * kMargin);
    Layout();
}

void CMyFontView::Layout() {
    // With no library, rows drop to zero and the scroll area shrinks to nothing; m_columns is
    // kept, so a fixed choice survives.
    if (!m_library.IsLoaded()) {
        m_rows = 0;
        if (ContentSize() != QSize(0, 0)) {
            SetScrollSizes(QSize(0, 0), QSize(0, 0), QSize(0, 0));
        }
        return;
    }
    if (m_autoColumns) {
        // Adding kMargin lets the last cell's right margin run past the edge: at 394 pixels wide
        // with 22-pixel cells, 394 / 22 is 17, but (394 + 3) / 22 gives 18, which overhangs by 2
        // margin pixels.
        m_columns = (ClientRect().width() + kMargin) / m_cell.width();
    }
    // A window narrower than one cell would give 0 columns, and the row division below needs at
    // least 1.
    m_columns = std::max(m_columns, 1);
    // Rounds up: 1000 glyphs in 18 columns need 56 rows, and the last row holds 10.
    m_rows = (m_library.GlyphCount() + m_columns - 1) / m_columns;
    const QSize content(m_columns * m_cell.width(), m_rows * m_cell.height());
    // Layout runs on every client resize, so scroll sizes are set only when the content size
    // actually changes.
    if (content != ContentSize()) {
        SetScrollSizes(content, m_cell * kPageCells, m_cell);
    }
}

void CMyFontView::SetFixedColumns(int columns) {
    // Picking the column count that is already checked does nothing.
    if (!m_autoColumns && m_columns == columns) {
        return;
    }
    // Clamped to kMaxColumns; Layout then raises anything below 1 to 1.
    m_columns = std::min(columns, kMaxColumns);
    m_autoColumns = false;
    Layout();
    repaint();
}

void CMyFontView::SetAutoColumns() {
    if (m_autoColumns) {
        return;
    }
    m_autoColumns = true;
    // Zeroed so that Layout recomputes the count from the client width.
    m_columns = 0;
    Layout();
    repaint();
}

void CMyFontView::ToggleFrames() {
    m_frames = !m_frames;
    repaint();
}

void CMyFontView::ShowUploadProgress(int total, int sent) {
    // A report with nothing sent, or with the whole library sent, clears the highlight; total is
    // only checked for being positive.
    if (total <= 0 || sent <= 0 || sent >= m_library.Length()) {
        ClearHighlight();
        return;
    }
    // Whole glyphs only: with 72-byte glyphs, 500 bytes sent gives 500 / 72 = 6, so glyphs 0 to 5
    // are highlighted.
    const int glyphsSent = sent / m_library.GlyphBytes();
    // Further reports within the same glyph neither scroll nor repaint.
    if (m_highlightFirst == 0 && m_highlightEnd == glyphsSent) {
        return;
    }
    m_highlightFirst = 0;
    m_highlightEnd = glyphsSent;
    // The row holding the glyph being sent; the max guards the division before any layout.
    const int row = std::min(glyphsSent, m_library.GlyphCount()) / std::max(m_columns, 1);
    const QPoint rowStart(0, row * m_cell.height());
    if (!VisibleRect().contains(rowStart)) {
        ScrollToPosition(rowStart);
    }
    repaint();
}

void CMyFontView::ClearHighlight() {
    // (-1, -2) means no highlight, so a second clear does not scroll the view back again.
    if (m_highlightFirst == -1 && m_highlightEnd == -2) {
        return;
    }
    m_highlightFirst = -1;
    m_highlightEnd = -2;
    ScrollToGlyph(0);
    repaint();
}

void CMyFontView::ScrollToGlyph(int index) {
    const int columns = std::max(m_columns, 1);
    // The clamp allows GlyphCount itself, one past the last glyph.
    index = std::clamp(index, 0, m_library.GlyphCount());
    // Index 40 in 18 columns of 22 x 30 cells lands at (88, 60).
    const QPoint cell(index % columns * m_cell.width(), index / columns * m_cell.height());
    if (!VisibleRect().contains(cell)) {
        ScrollToPosition(cell);
    }
}

int CMyFontView::GlyphAt(QPoint position) const {
    // The column guard covers calls that come before any layout.
    if (!m_library.IsLoaded() || m_columns <= 0 || !ClientRect().contains(position)) {
        return -1;
    }
    // Widget coordinates become content coordinates: the client origin is subtracted and the
    // scroll offset is added.
    const QPoint content = position - ClientRect().topLeft() + ScrollPosition();
    const int column = content.x() / m_cell.width();
    const int row = content.y() / m_cell.height();
    // Integer division truncates toward zero, so -5 / 22 is column 0; the sign tests reject such
    // points.
    if (content.x() < 0 || content.y() < 0 || column >= m_columns || row >= m_rows) {
        return -1;
    }
    const int index = row * m_columns + column;
    // Points in the empty tail of the last row give -1.
    return index < m_library.GlyphCount() ? index : -1;
}

void CMyFontView::mouseMoveEvent(QMouseEvent* event) {
    ShowHoveredGlyph(GlyphAt(event->position().toPoint()));
    CMyView::mouseMoveEvent(event);
}

void CMyFontView::leaveEvent(QEvent* event) {
    ShowHoveredGlyph(-1);
    CMyView::leaveEvent(event);
}

void CMyFontView::ShowHoveredGlyph(int index) {
    // Only a change sends a status tip, so moving within one cell sends nothing.
    if (index == m_hoveredGlyph) {
        return;
    }
    m_hoveredGlyph = index;
    // A status tip goes where menu prompts go; an empty one gives the pane back
    // without wiping out a result still to be read.
    QStatusTipEvent tip(index < 0 ? QString()
                                  : DescribeGlyph(index, QSize(m_library.GlyphWidth(), m_library.GlyphHeight())));
    QCoreApplication::sendEvent(&m_host.Window(), &tip);
}

// Each byte value maps to 8 pixels, top bit first: 0xA0 gives ink, paper, ink and then five paper
// pixels.
CMyFontView::ByteExpansion CMyFontView::MakeExpansion(QRgb ink, QRgb paper) {
    ByteExpansion expansion;
    for (int value = 0; value < 256; ++value) {
        for (int bit = 0; bit < 8; ++bit) {
            expansion[size_t(value)][size_t(bit)] = (value & (0x80 >> bit)) != 0 ? ink : paper;
        }
    }
    return expansion;
}

// origin is the cell's top-left corner in the strip. The frame sits one pixel outside the glyph,
// inside its margin, and the other margin pixels are never written.
void CMyFontView::PaintCell(QRgb* origin, qsizetype stride, int index, bool highlighted) const {
    const int width = m_library.GlyphWidth();
    const int height = m_library.GlyphHeight();
    if (m_frames) {
        const QRgb colour = highlighted ? m_highlightColour : m_frameColour;
        // For kMargin 3 this is (2, 2) in the cell: the top and bottom lines are width + 2 pixels
        // long, and the sides sit at offsets 0 and width + 1.
        QRgb* corner = origin + (kMargin - 1) * stride + kMargin - 1;
        std::fill_n(corner, width + 2, colour);
        std::fill_n(corner + (height + 1) * stride, width + 2, colour);
        for (int y = 1; y <= height; ++y) {
            corner[y * stride] = colour;
            corner[y * stride + width + 1] = colour;
        }
    }
    const ByteExpansion& expansion = highlighted ? m_highlightBytes : m_inkBytes;
    const int rowBytes = m_library.BytesPerRow();
    const auto* bits =
        reinterpret_cast<const uchar*>(m_library.Content().constData()) + qsizetype(index) * m_library.GlyphBytes();
    for (int y = 0; y < height; ++y) {
        QRgb* line = origin + (kMargin + y) * stride + kMargin;
        const uchar* rowBits = bits + qsizetype(y) * rowBytes;
        for (int byte = 0; byte < rowBytes; ++byte) {
            // A row's last byte may hold fewer pixels: a 12-pixel row has two bytes, and the
            // second gives only 4, so padding bits never reach the right margin.
            const int pixels = std::min(8, width - 8 * byte);
            std::copy_n(expansion[rowBits[byte]].data(), pixels, line + 8 * byte);
        }
    }
}

void CMyFontView::OnDraw(QPainter& painter, const QRect& rect) {
    if (!m_library.IsLoaded() || m_rows <= 0 || m_columns <= 0) {
        return;
    }
    // QRect's bottom and right are inclusive, so a rect of height 60 from y 0 has bottom 59 and
    // covers rows 0 and 1 of 30-pixel cells.
    const int firstRow = std::max(rect.top() / m_cell.height(), 0);
    const int firstColumn = std::max(rect.left() / m_cell.width(), 0);
    const int lastRow = std::min(rect.bottom() / m_cell.height(), m_rows - 1);
    const int lastColumn = std::min(rect.right() / m_cell.width(), m_columns - 1);
    if (firstRow >= m_rows || firstColumn >= m_columns || lastRow < 0 || lastColumn < 0) {
        return;
    }
    // One cell high and as wide as the visible columns; it is reallocated only when that width or
    // the cell size changes.
    const QSize stripSize((lastColumn - firstColumn + 1) * m_cell.width(), m_cell.height());
    const bool resized = m_strip.size() != stripSize;
    if (resized) {
        m_strip = QImage(stripSize, QImage::Format_RGB32);
        if (m_strip.isNull()) {
            return;
        }
    }
    // Cells only overwrite their frame and glyph pixels; the margins stay paper
    // from one row and one paint to the next.
    if (resized || m_stripFramed != m_frames) {
        // Turning frames off would leave the old frame pixels in the margins, so a change of
        // m_frames also refills the strip.
        m_strip.fill(m_paperColour);
        m_stripFramed = m_frames;
    }
    // bytesPerLine counts bytes, while PaintCell steps in pixels.
    const qsizetype stride = m_strip.bytesPerLine() / qsizetype(sizeof(QRgb));
    const int count = m_library.GlyphCount();
    for (int row = firstRow; row <= lastRow; ++row) {
        const int rowStart = row * m_columns;
        // The last row may stop short: with 1000 glyphs in 18 columns, row 55 starts at 990, so
        // columns 0 to 17 give min(17, 9) + 1 = 10 cells. Zero or fewer means this row and every
        // row below it lie past the last glyph.
        const int cells = std::min(lastColumn, count - 1 - rowStart) - firstColumn + 1;
        if (cells <= 0) {
            break;
        }
        auto* strip = reinterpret_cast<QRgb*>(m_strip.bits());
        for (int cell = 0; cell < cells; ++cell) {
            const int index = rowStart + firstColumn + cell;
            // With the range (-1, -2), no index passes both tests.
            const bool highlighted = index >= m_highlightFirst && index < m_highlightEnd;
            PaintCell(strip + cell * m_cell.width(), stride, index, highlighted);
        }
        // Only the cells painted in this row are drawn, so leftovers from a longer row earlier
        // stay hidden.
        painter.drawImage(QPoint(firstColumn * m_cell.width(), row * m_cell.height()), m_strip,
                          QRect(0, 0, cells * m_cell.width(), m_cell.height()));
    }
}

// Items reuse the commands from RegisterCommands: the add lambda routes an update once, when the
// menu is built, to set enablement and the check mark, and a triggered item runs through the
// host's ExecuteCommand.
std::unique_ptr<QMenu> CMyFontView::CreateContextMenu() {
    auto menu = std::make_unique<QMenu>(this);
    auto add = [this](QMenu* to, int id, const QString& text) {
        QAction* action = to->addAction(text);
        action->setStatusTip(LoadPrompt(id));
        CCmdUI ui(id);
        const bool handled = m_host.RouteUpdate(ui);
        // An id that no handler claims comes out disabled.
        action->setEnabled(handled && ui.IsEnabled());
        // Only ids whose update sets a check become checkable items.
        if (const auto checked = ui.Checked()) {
            action->setCheckable(true);
            action->setChecked(*checked);
        }
        // The host's window is the connection's context, so the connection ends with that window.
        connect(action, &QAction::triggered, &m_host.Window(), [host = &m_host, id] { host->ExecuteCommand(id); });
    };
    QMenu* sizes = menu->addMenu(QCoreApplication::translate("MyFontView", "字体大小(&S)"));
    for (const SizeItem& item : SizeItems()) {
        add(sizes, item.id, QStringLiteral("%1 x %2").arg(item.width).arg(item.height));
        if (SeparatorAfter(item.id)) {
            sizes->addSeparator();
        }
    }
    QMenu* columns = menu->addMenu(QCoreApplication::translate("MyFontView", "每行字数(&C)"));
    add(columns, kAutoColumnsId, QCoreApplication::translate("MyFontView", "自动"));
    columns->addSeparator();
    for (const ColumnItem& item : ColumnItems()) {
        add(columns, item.id, QCoreApplication::translate("MyFontView", "%1列").arg(item.columns));
    }
    add(menu.get(), kFramesId, QCoreApplication::translate("MyFontView", "显示字框(&G)"));
    menu->addSeparator();
    add(menu.get(), kOpenId, QCoreApplication::translate("MyFontView", "打开字库(&O)..."));
    add(menu.get(), kSendId, QCoreApplication::translate("MyFontView", "发送字库(&E)"));
    add(menu.get(), kCheckTextId, QCoreApplication::translate("MyFontView", "检查文本(&T)..."));
    return menu;
}

void CMyFontView::contextMenuEvent(QContextMenuEvent* event) {
    // The menu lives only as long as the modal exec; the unique_ptr then deletes it.
    const std::unique_ptr<QMenu> menu = CreateContextMenu();
    menu->exec(event->globalPos());
}

void CMyFontView::OnInitialUpdate() {
    // The scroll area stays empty until a library is loaded and Layout sizes it.
    SetScrollSizes(QSize(0, 0), QSize(0, 0), QSize(0, 0));
}

void CMyFontView::OnActivateView(bool activate, CMyViewBase*, CMyViewBase*) {
    // The send button is on the toolbar only while this view is active.
    m_host.ShowToolBarButton(kSendId, activate);
}
