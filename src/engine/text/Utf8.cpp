/*
 * Decodes strictly: the lead byte sets the length and the smallest value allowed, then each
 * continuation byte adds six bits. `pos` must be inside the text on entry.
 */
#include "engine/text/Utf8.h"

char32_t Utf8::Decode(std::string_view in, size_t& pos) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(in[i]); };
    unsigned char lead = byte(pos);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    int length = 0;
    char32_t cp = 0;
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        cp = lead & 0x1F;
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        cp = lead & 0x0F;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        cp = lead & 0x07;
        minimum = 0x10000;
    } else {
        ++pos;
        return Utf8::REPLACEMENT;
    }
    if (pos + static_cast<size_t>(length) > in.size()) {
        ++pos;
        return Utf8::REPLACEMENT;
    }
    for (int k = 1; k < length; ++k) {
        unsigned char next = byte(pos + static_cast<size_t>(k));
        if ((next & 0xC0) != 0x80) {
            // Moving one byte, not the whole length, keeps a good character after a broken lead:
            // 0xE2 0x41 reads as REPLACEMENT, then "A".
            ++pos;
            return Utf8::REPLACEMENT;
        }
        cp = (cp << 6) | (next & 0x3F);
    }
    // `minimum` catches overlong forms: 0xC0 0x80 decodes to 0, below 0x80.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++pos;
        return Utf8::REPLACEMENT;
    }
    pos += static_cast<size_t>(length);
    return cp;
}
