#pragma once

#include "fonts/FontLibrary.h"
#include "toolkit/MyView.h"
#include "workbench/FileViews.h"

#include <QImage>

#include <array>
#include <memory>
#include <vector>

class CWorkbench;
class IFrameHost;
class QMenu;

// Shows every glyph of the loaded font library in a scrollable grid of cells,
// lets the user choose the glyph size, the columns and the frames, sends the
// library to the terminal and marks the glyphs already sent while it goes out.
class CMyFontView : public CMyView, public IFontFileView {
    Q_OBJECT
public:
    static constexpr int kOpenId = 35100;
    static constexpr int kSendId = 35102;
    // 检查文本: carried out by the window, which knows how batch files are read.
    static constexpr int kCheckTextId = 35103;
    static constexpr int kFramesId = 35110;
    static constexpr int kAutoColumnsId = 35111;
    static constexpr int kMaxColumns = 128;
    static constexpr int kMargin = 3;

    // A glyph size of the size menu with its command id.
    struct SizeItem {
        int id;
        int width;
        int height;
    };
    static const std::vector<SizeItem>& SizeItems();
    // A fixed column count of the columns menu with its command id.
    struct ColumnItem {
        int id;
        int columns;
    };
    static const std::vector<ColumnItem>& ColumnItems();

    CMyFontView(CWorkbench& bench, IFrameHost& host, QWidget* parent = nullptr);

    // Loads the library with this glyph size (-1 x -1: from the file name); the
    // same path with the same size changes nothing. False, with the view empty
    // and the reason reported, when the file cannot be read.
    bool LoadFontLibrary(const QString& path, int glyphWidth, int glyphHeight) override;
    // Changes the glyph size; sizes outside 4 … 128 and the current size are ignored.
    void SetGlyphSize(int width, int height);
    // Sends the library to the connected terminal and reports how it ended; false,
    // with nothing sent, unless a library is loaded and the terminal takes font libraries.
    bool SendFontLibrary();
    void CloseFontLibrary(bool repaint) override;
    QString FontPath() const override { return m_library.Path(); }

    const CFontLibrary& Library() const { return m_library; }
    int Columns() const { return m_columns; }
    int Rows() const { return m_rows; }
    bool AutoColumns() const { return m_autoColumns; }
    bool Frames() const { return m_frames; }
    QSize CellSize() const { return m_cell; }
    // Glyphs first <= index < end are drawn highlighted; (-1, -2) when none are.
    int HighlightFirst() const { return m_highlightFirst; }
    int HighlightEnd() const { return m_highlightEnd; }

    // Fixed columns (at most 128) or columns that follow the window width.
    void SetFixedColumns(int columns);
    void SetAutoColumns();
    // Highlights the glyphs of the first sent bytes and scrolls to the row being
    // sent; any other value than 0 < sent < length clears the highlight.
    void ShowUploadProgress(int total, int sent);
    // Scrolls so that the cell of the glyph is visible.
    void ScrollToGlyph(int index);
    // The glyph whose cell holds this point of the view; -1 when there is none.
    int GlyphAt(QPoint position) const;
    // Menu 120: sizes, columns, frames, open and send; its commands go through the main window.
    std::unique_ptr<QMenu> CreateContextMenu();

    void OnInitialUpdate() override;
    void OnActivateView(bool activate, CMyViewBase* activated, CMyViewBase* deactivated) override;

protected:
    void OnDraw(QPainter& painter, const QRect& rect) override;
    void OnClientResized() override { Layout(); }
    void contextMenuEvent(QContextMenuEvent* event) override;
    // The glyph under the pointer: its number, character and code in the status bar.
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void RegisterCommands();
    // Whether the connected terminal has a font command for the library's glyph size.
    bool TerminalTakesGlyphSize() const;
    // The send button's tooltip names the sizes the terminal takes when it refuses this one.
    void ShowSendTip(bool sizeRefused);
    // Cell size, glyph images and layout for a new library or glyph size.
    void Rebuild();
    void Layout();
    void ClearHighlight();
    void ToggleFrames();
    void ShowHoveredGlyph(int index);
    // The pixels a glyph byte stands for, ink or paper, for every byte value.
    using ByteExpansion = std::array<std::array<QRgb, 8>, 256>;
    static ByteExpansion MakeExpansion(QRgb ink, QRgb paper);
    // Paints one cell's frame and glyph into the strip at origin (stride in pixels).
    void PaintCell(QRgb* origin, qsizetype stride, int index, bool highlighted) const;

    CWorkbench& m_bench;
    IFrameHost& m_host;
    bool m_autoColumns = true;
    bool m_frames = true;
    QRgb m_paperColour;
    QRgb m_highlightColour;
    QRgb m_frameColour;
    ByteExpansion m_inkBytes;
    ByteExpansion m_highlightBytes;
    int m_columns = 0;
    int m_rows = 0;
    int m_highlightFirst = -1;
    int m_highlightEnd = -2;
    CFontLibrary m_library;
    QSize m_cell{1, 1};
    // A row of cells is expanded here from the glyph bits, a scanline at a time,
    // and drawn in one go: far cheaper than drawing pixel by pixel, and no cache
    // of glyph images has to be built or kept.
    QImage m_strip;
    bool m_stripFramed = false;
    int m_hoveredGlyph = -1;
};
