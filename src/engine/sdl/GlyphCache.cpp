/*
 * Packs coverage bytes end to end in one growing pool and finds them by a 64-bit key; records hold
 * offsets, which stay right when the pool moves.
 */
#include "engine/sdl/GlyphCache.h"

#include <algorithm>
#include <cassert>
#include <cstring>

uint64_t GlyphCache::Key(int face, int sizePx, uint32_t glyph, int subpixel) {
    assert(face >= 0 && face < (1 << 16) && "GlyphCache: face id out of range");
    assert(sizePx > 0 && sizePx < (1 << 12) && "GlyphCache: size out of range");
    // From the top: 16 bits of face, 12 of size, 4 of sub-pixel step, 32 of glyph id. Face 1, size
    // 16, step 2, glyph 5 give 0x0001010200000005.
    return (static_cast<uint64_t>(face) << 48) | (static_cast<uint64_t>(sizePx) << 36) |
           (static_cast<uint64_t>(subpixel & 0xF) << 32) | glyph;
}

const CachedGlyph* GlyphCache::Find(uint64_t key) {
    auto found = _glyphs.find(key);
    if (found == _glyphs.end()) {
        ++_misses;
        return nullptr;
    }
    ++_hits;
    return &found->second;
}

const CachedGlyph& GlyphCache::Insert(uint64_t key, int left, int top, int width, int height,
                                      const uint8_t* coverage) {
    CachedGlyph glyph;
    glyph.left = static_cast<int16_t>(std::clamp(left, -32768, 32767));
    glyph.top = static_cast<int16_t>(std::clamp(top, -32768, 32767));
    glyph.width = static_cast<uint16_t>(std::clamp(width, 0, 65535));
    glyph.height = static_cast<uint16_t>(std::clamp(height, 0, 65535));
    glyph.offset = _pool.size();
    const size_t bytes = static_cast<size_t>(glyph.width) * glyph.height;
    // A blank glyph is still recorded, so the next Find is a hit; its coverage pointer is not
    // read.
    if (bytes > 0) {
        _pool.insert(_pool.end(), coverage, coverage + bytes);
    }
    return _glyphs.insert_or_assign(key, glyph).first->second;
}

void GlyphCache::Trim() {
    if (_pool.size() > _budget) {
        Clear();
    }
}

void GlyphCache::Clear() {
    _glyphs.clear();
    _pool.clear();
    _pool.shrink_to_fit();
    _hits = 0;
    _misses = 0;
}
