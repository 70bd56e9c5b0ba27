/*
 * Rasterizes the GB2312 set of a font file on several threads ahead of time and hands the result
 * over once. BeginGlyphHeadStart puts a CHeadStart, whose constructor starts its workers at once,
 * in a process-wide slot guarded by a mutex. TakeGlyphHeadStart moves it out, checks that it is
 * for the same file and size, and has the calling thread join in through Finish. RasterizeGlyphSet
 * runs a fresh CHeadStart to completion when there is none to take. Once TakeGlyphHeadStartFrom
 * installs another module's take function, taking goes there instead.
 */
#include "fonts/GlyphHeadStart.h"

#include "fonts/FontCharset.h"

#include <QThread>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

namespace {

// Glyphs a thread claims at a time: small enough that the threads end together.
constexpr int kChunk = 64;

// Threads rasterizing one set, each with a FreeType face of its own, claiming
// chunks of glyphs in turn; whoever finishes it joins them.
class CHeadStart {
public:
    // m_glyphs gets its full size before any thread starts, so workers only write into it. With 8
    // cores there are 7 workers, and the thread calling Finish makes the eighth.
    CHeadStart(QString file, QSize glyphSize)
        : m_file(std::move(file)), m_glyphSize(glyphSize), m_glyphs(size_t(CharsetGlyphCount(GlyphCharset::Gb2312))) {
        // The thread that begins it joins in when it takes the glyphs.
        const int workers = std::max(1, QThread::idealThreadCount() - 1);
        for (int i = 0; i < workers; ++i) {
            m_workers.emplace_back([this] { Work(); });
        }
    }
    CHeadStart(const CHeadStart&) = delete;
    CHeadStart& operator=(const CHeadStart&) = delete;
    // m_stop makes each worker leave after its current chunk, so destroying an unfinished head
    // start (a second Begin, or a Take for another file) waits only briefly.
    ~CHeadStart() {
        m_stop = true;
        Join();
    }

    bool IsFor(const QString& file, QSize glyphSize) const { return file == m_file && glyphSize == m_glyphSize; }

    // After Join every worker's writes to m_glyphs are visible. If any thread could not open the
    // face, the whole set is dropped and empty is returned.
    std::vector<AheadGlyph> Finish() {
        Work();
        Join();
        return m_failed ? std::vector<AheadGlyph>() : std::move(m_glyphs);
    }

private:
    void Join() {
        for (std::thread& worker : m_workers) {
            if (worker.joinable()) {
                worker.join();
            }
        }
    }

    // fetch_add claims chunks without bound, so m_next can pass the size; this comparison is what
    // ends the loops.
    bool WorkLeft() const { return m_next < int(m_glyphs.size()) && !m_stop && !m_failed; }

    void Work() {
        if (!WorkLeft()) {
            return;
        }
        // Each thread opens its own face, since one FreeType face is not to be used from several
        // threads at once.
        CMonoGlyphRaster raster;
        if (!raster.Open(m_file, m_glyphSize.height())) {
            m_failed = true;
            return;
        }
        const int count = int(m_glyphs.size());
        while (WorkLeft()) {
            // Each chunk goes to exactly one thread (first = 0, 64, 128, …), and the last chunk is
            // cut off at count.
            const int first = m_next.fetch_add(kChunk);
            for (int index = first; index < std::min(first + kChunk, count); ++index) {
                const QString character = GlyphCodeAt(GlyphCharset::Gb2312, index)->character;
                if (character.isEmpty()) {
                    continue;
                }
                AheadGlyph& ahead = m_glyphs[size_t(index)];
                ahead.glyph = raster.CharacterGlyph(character.at(0).unicode());
                // Glyph 0 means the font lacks the character: nothing is rasterized, and the
                // renderer leaves it to draw a blank.
                if (ahead.glyph != 0) {
                    raster.Rasterize(ahead.glyph, m_glyphSize.width(), ahead.raster);
                }
            }
        }
    }

    const QString m_file;
    const QSize m_glyphSize;
    std::vector<AheadGlyph> m_glyphs; // each written by the one thread that claimed it
    std::atomic<int> m_next{0};
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_failed{false};
    std::vector<std::thread> m_workers;
};

struct HeadStartSlot {
    std::mutex mutex;
    std::unique_ptr<CHeadStart> headStart;
};

HeadStartSlot& Slot() {
    static HeadStartSlot slot;
    return slot;
}

std::atomic<decltype(GlyphHeadStartEntry::take)> g_takeElsewhere{nullptr};

} // namespace

void BeginGlyphHeadStart(const QString& fontFile, QSize glyphSize) {
    if (CharsetForGlyphSize(glyphSize) != GlyphCharset::Gb2312 ||
        glyphSize.height() > CMonoGlyphRaster::kLargestBitmapGlyph) {
        return;
    }
    HeadStartSlot& slot = Slot();
    const std::lock_guard<std::mutex> lock(slot.mutex);
    // The old head start is stopped and joined before the new one starts its threads, so two never
    // run at once.
    slot.headStart.reset();
    slot.headStart = std::make_unique<CHeadStart>(fontFile, glyphSize);
}

std::vector<AheadGlyph> TakeGlyphHeadStart(const QString& fontFile, QSize glyphSize) {
    if (const auto take = g_takeElsewhere.load()) {
        return take(fontFile, glyphSize);
    }
    std::unique_ptr<CHeadStart> headStart;
    {
        HeadStartSlot& slot = Slot();
        const std::lock_guard<std::mutex> lock(slot.mutex);
        // It is moved out under the lock and finished outside it, so a Begin meanwhile does not
        // wait. One that was begun for another file or size is stopped and destroyed on return.
        headStart = std::move(slot.headStart);
    }
    if (!headStart || !headStart->IsFor(fontFile, glyphSize)) {
        return {};
    }
    return headStart->Finish();
}

std::vector<AheadGlyph> RasterizeGlyphSet(const QString& fontFile, QSize glyphSize) {
    std::vector<AheadGlyph> glyphs = TakeGlyphHeadStart(fontFile, glyphSize);
    // Without a usable head start the set is rasterized now, unless the height is beyond what the
    // direct raster draws.
    if (glyphs.empty() && glyphSize.height() <= CMonoGlyphRaster::kLargestBitmapGlyph) {
        glyphs = CHeadStart(fontFile, glyphSize).Finish();
    }
    return glyphs;
}

void TakeGlyphHeadStartFrom(const GlyphHeadStartEntry& entry) {
    g_takeElsewhere = entry.take;
}
