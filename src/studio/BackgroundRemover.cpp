#include "studio/BackgroundRemover.h"

#include <algorithm>
#include <array>
#include <vector>

#include "studio/CieLab.h"
#include "studio/Ciede2000.h"

namespace {

// Colours are judged by 6 bits a channel: the tolerance is far coarser than that, and a photo
// of millions of pixels then needs at most 262,144 colour differences.
constexpr int BITS = 6;
constexpr size_t BINS = size_t{1} << (BITS * 3);

size_t Bin(const uint8_t* p) {
    constexpr int SHIFT = 8 - BITS;
    return (static_cast<size_t>(p[0] >> SHIFT) << (2 * BITS)) |
           (static_cast<size_t>(p[1] >> SHIFT) << BITS) | static_cast<size_t>(p[2] >> SHIFT);
}

CieLab LabOfBin(size_t bin) {
    constexpr int SHIFT = 8 - BITS;
    constexpr size_t MASK = (size_t{1} << BITS) - 1;
    auto channel = [](size_t v) {
        return static_cast<uint8_t>((v << SHIFT) | (size_t{1} << (SHIFT - 1)));
    };
    return CieLab::FromBytes(channel((bin >> (2 * BITS)) & MASK), channel((bin >> BITS) & MASK),
                             channel(bin & MASK));
}

}  // namespace

long long BackgroundRemover::Remove(RgbaImage& photo) {
    const int w = photo.width;
    const int h = photo.height;
    const size_t count = static_cast<size_t>(w) * static_cast<size_t>(h);
    if (w <= 0 || h <= 0 || photo.rgba.size() != count * 4) {
        return 0;
    }
    auto index = [w](int x, int y) {
        return static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x);
    };
    std::vector<size_t> border;
    for (int x = 0; x < w; ++x) {
        border.push_back(index(x, 0));
        if (h > 1) {
            border.push_back(index(x, h - 1));
        }
    }
    for (int y = 1; y + 1 < h; ++y) {
        border.push_back(index(0, y));
        if (w > 1) {
            border.push_back(index(w - 1, y));
        }
    }
    // The border colour: the mean of the border pixels in the most common coarse bin.
    std::vector<size_t> coarse(size_t{1} << 12, 0);
    auto coarseBin = [&](const uint8_t* p) {
        return (static_cast<size_t>(p[0] >> 4) << 8) | (static_cast<size_t>(p[1] >> 4) << 4) |
               static_cast<size_t>(p[2] >> 4);
    };
    size_t opaque = 0;
    for (size_t i : border) {
        const uint8_t* p = photo.rgba.data() + i * 4;
        if (p[3] > 0) {
            ++coarse[coarseBin(p)];
            ++opaque;
        }
    }
    if (opaque == 0) {
        return 0;
    }
    const size_t common =
        static_cast<size_t>(std::max_element(coarse.begin(), coarse.end()) - coarse.begin());
    std::array<double, 3> sum{};
    double n = 0;
    for (size_t i : border) {
        const uint8_t* p = photo.rgba.data() + i * 4;
        if (p[3] > 0 && coarseBin(p) == common) {
            for (int c = 0; c < 3; ++c) {
                sum[static_cast<size_t>(c)] += p[c];
            }
            n += 1;
        }
    }
    const CieLab background =
        CieLab::FromSrgb(sum[0] / n / 255.0, sum[1] / n / 255.0, sum[2] / n / 255.0);
    // Each colour bin, once asked: 0 not yet known, 1 the background's, 2 not.
    std::vector<uint8_t> known(BINS, 0);
    auto matches = [&](size_t i) {
        const uint8_t* p = photo.rgba.data() + i * 4;
        if (p[3] == 0) {
            return false;
        }
        uint8_t& k = known[Bin(p)];
        if (k == 0) {
            k = Ciede2000::Difference(LabOfBin(Bin(p)), background) < TOLERANCE_DELTA_E ? 1 : 2;
        }
        return k == 1;
    };
    size_t flat = 0;
    for (size_t i : border) {
        flat += matches(i) ? 1 : 0;
    }
    if (static_cast<double>(flat) < MIN_BORDER_SHARE * static_cast<double>(border.size())) {
        return 0;
    }
    std::vector<uint8_t> seen(count, 0);
    std::vector<size_t> stack;
    for (size_t i : border) {
        if (!seen[i] && matches(i)) {
            seen[i] = 1;
            stack.push_back(i);
        }
    }
    long long cleared = 0;
    while (!stack.empty()) {
        const size_t i = stack.back();
        stack.pop_back();
        photo.rgba[i * 4 + 3] = 0;
        ++cleared;
        const int x = static_cast<int>(i % static_cast<size_t>(w));
        const int y = static_cast<int>(i / static_cast<size_t>(w));
        const size_t around[] = {x + 1 < w ? i + 1 : i, x > 0 ? i - 1 : i,
                                 y + 1 < h ? i + static_cast<size_t>(w) : i,
                                 y > 0 ? i - static_cast<size_t>(w) : i};
        for (size_t next : around) {
            if (!seen[next] && matches(next)) {
                seen[next] = 1;
                stack.push_back(next);
            }
        }
    }
    return cleared;
}
