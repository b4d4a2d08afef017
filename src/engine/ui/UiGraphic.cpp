/*
 * Condenses what a graphic's quads depend on into one 64-bit number, and resets the kept quads
 * when they are to be rebuilt. The order and number of the words count as well as their values.
 * RestartGeometry stores the new number and hands back an emptied list for the caller to fill.
 */
#include "engine/ui/UiGraphic.h"

#include "engine/SceneObject.h"
#include "engine/ui/RectTransform.h"

uint64_t UiGraphic::Look::Fingerprint() const {
    // Four independent lanes, so the multiplications overlap; folded at the end.
    uint64_t a = 0x243F6A8885A308D3ull, b = 0x13198A2E03707344ull;
    uint64_t c = 0xA4093822299F31D0ull, d = 0x082EFA98EC4E6C89ull ^ static_cast<uint64_t>(_count);
    int i = 0;
    for (; i + 4 <= _count; i += 4) {
        a = (a ^ _words[i]) * 0x9E3779B97F4A7C15ull;
        b = (b ^ _words[i + 1]) * 0xC2B2AE3D27D4EB4Full;
        c = (c ^ _words[i + 2]) * 0x165667B19E3779F9ull;
        d = (d ^ _words[i + 3]) * 0xD6E8FEB86659FD93ull;
        a ^= a >> 29;
        b ^= b >> 31;
        c ^= c >> 27;
        d ^= d >> 33;
    }
    // The one to three words left over go through lane a; with 6 words, words 4 and 5 land here.
    for (; i < _count; ++i) {
        a = (a ^ _words[i]) * 0xFF51AFD7ED558CCDull;
        a ^= a >> 32;
    }
    uint64_t h = a;
    for (uint64_t lane : {b, c, d}) {
        h = (h ^ lane) * 0xFF51AFD7ED558CCDull;
        h ^= h >> 32;
    }
    return h;
}

void UiGraphic::Look::Add(const Sprite* sprite) {
    if (sprite == nullptr) {
        Add(uint64_t{0});
        return;
    }
    // Bit 32 is set so that a sprite with texture 0 differs from the single 0 word of no sprite.
    Add(uint64_t{1} << 32 | sprite->texture);
    Add(static_cast<uint64_t>(static_cast<uint32_t>(sprite->width)) << 32 |
        static_cast<uint32_t>(sprite->height));
    Add(sprite->uvMin.x);
    Add(sprite->uvMin.y);
    Add(sprite->uvMax.x);
    Add(sprite->uvMax.y);
    Add(sprite->borderLeft);
    Add(sprite->borderBottom);
    Add(sprite->borderRight);
    Add(sprite->borderTop);
}

RectTransform* UiGraphic::Rect() const {
    return RectTransform::Find(Object());
}

std::vector<UiQuad>& UiGraphic::RestartGeometry(uint64_t look, bool cacheable) {
    _cachedLook = look;
    _cacheValid = cacheable;
    _cachedQuads.clear();
    return _cachedQuads;
}
