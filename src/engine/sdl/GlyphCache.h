// Rasterised glyphs the desktop text engine has drawn, so drawing a text again only copies
// coverage: keyed by face, pixel size, glyph, sub-pixel offset and synthetic bold. The coverage of
// all glyphs lives in one pool; when the pool outgrows its budget the whole cache is dropped at
// the next Trim (texts re-fill it with what they use). The text engine owns the one instance.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

// Where a cached glyph's coverage sits: `width` x `height` bytes, top row first, drawn with its
// top-left corner at (left, -top) from the pen position (y down).
struct CachedGlyph {
    int16_t left = 0;
    int16_t top = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    size_t offset = 0;  // into the pool, see GlyphCache::Coverage
};

class GlyphCache {
public:
    // Sub-pixel positions a glyph is drawn at: a quarter pixel apart.
    static constexpr int SUBPIXEL_STEPS = 4;
    static constexpr size_t DEFAULT_BUDGET_BYTES = size_t{24} << 20;

    explicit GlyphCache(size_t budgetBytes = DEFAULT_BUDGET_BYTES) : _budget(budgetBytes) {}

    // The key of a glyph: face id (< 2^16), size (< 2^12 px), glyph id, sub-pixel step.
    static uint64_t Key(int face, int sizePx, uint32_t glyph, int subpixel);

    // The cached glyph for `key`, or nullptr; counts a hit or a miss.
    const CachedGlyph* Find(uint64_t key);
    // Stores a glyph's coverage (`width` x `height` bytes, top row first) and returns it.
    const CachedGlyph& Insert(uint64_t key, int left, int top, int width, int height,
                              const uint8_t* coverage);
    // The coverage bytes of `glyph`; valid until the next Insert or Clear.
    const uint8_t* Coverage(const CachedGlyph& glyph) const { return _pool.data() + glyph.offset; }

    // Drops everything if the pool is over budget; call between texts, never while drawing one.
    void Trim();
    void Clear();

    size_t Count() const { return _glyphs.size(); }
    size_t Bytes() const { return _pool.size(); }
    size_t Hits() const { return _hits; }
    size_t Misses() const { return _misses; }

private:
    size_t _budget;
    std::unordered_map<uint64_t, CachedGlyph> _glyphs;
    std::vector<uint8_t> _pool;
    size_t _hits = 0;
    size_t _misses = 0;
};
