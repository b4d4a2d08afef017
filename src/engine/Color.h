// The game's colour: four floats in 0..1. Cells, palette entries and colour lists compare colours
// exactly on all four channels, so equality here is exact on purpose.
#pragma once

#include <cstddef>
#include <cstdint>

struct Color {
    float r = 0, g = 0, b = 0, a = 0;

    bool operator==(const Color&) const = default;

    // An 8-bit channel becomes channel / 255, as picture files are read.
    static constexpr Color FromBytes(uint8_t r8, uint8_t g8, uint8_t b8, uint8_t a8) {
        return {r8 / 255.0f, g8 / 255.0f, b8 / 255.0f, a8 / 255.0f};
    }

    // A channel as an 8-bit value: limited to 0..1, times 255, rounded to the nearest with
    // halves up, exactly as std::lround rounds there, but inline: textures are converted a
    // million channels at a time. NaN gives 0.
    static constexpr uint8_t ToByte(float channel) {
        if (!(channel > 0.0f)) {
            return 0;
        }
        if (channel >= 1.0f) {
            return 255;
        }
        const float v = channel * 255.0f;
        const int whole = static_cast<int>(v);
        // v - whole is exact for v below 256, so the half is compared without rounding.
        return static_cast<uint8_t>(whole + (v - static_cast<float>(whole) >= 0.5f ? 1 : 0));
    }
};

// Hash over the exact bit patterns, for maps keyed by colour.
struct ColorHash {
    size_t operator()(const Color& c) const noexcept;
};
