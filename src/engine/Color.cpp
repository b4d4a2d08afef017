/*
 * Folds the channels' bits one after another into a 64-bit value, so swapped channels normally
 * hash differently.
 */
#include "engine/Color.h"

#include <cstring>

size_t ColorHash::operator()(const Color& c) const noexcept {
    uint32_t bits[4];
    std::memcpy(bits, &c, sizeof bits);
    uint64_t h = 1469598103934665603ull;
    for (uint32_t b : bits) {
        h = (h ^ b) * 1099511628211ull;
    }
    return static_cast<size_t>(h);
}
