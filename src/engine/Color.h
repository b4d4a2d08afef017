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
};

// Hash over the exact bit patterns, for maps keyed by colour.
struct ColorHash {
    size_t operator()(const Color& c) const noexcept;
};
