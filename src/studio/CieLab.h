// Colours in CIELAB (D65 white, sRGB primaries): where the importer measures how far apart two
// colours look, averages them and matches them to threads. Conversions to and from sRGB bytes
// and the game's 0..1 colours.
#pragma once

#include <cstdint>

struct CieLab {
    double L = 0, a = 0, b = 0;

    // From sRGB channels in 0..1 (gamma-encoded, as pictures store them).
    static CieLab FromSrgb(double red, double green, double blue);
    static CieLab FromBytes(uint8_t red, uint8_t green, uint8_t blue) {
        return FromSrgb(red / 255.0, green / 255.0, blue / 255.0);
    }
    // Back to sRGB channels in 0..1, clamped to the displayable range.
    void ToSrgb(double& red, double& green, double& blue) const;
    // Back to sRGB bytes, rounded and clamped.
    void ToBytes(uint8_t& red, uint8_t& green, uint8_t& blue) const;
};
