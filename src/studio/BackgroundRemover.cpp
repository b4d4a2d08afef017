/*
 * Decides whether a photo's border is mostly one colour and, if so, clears the alpha of the
 * connected pixels of that colour with a flood from the border. Job::Step drives the work in a
 * fixed order: copy the photo if the job does not own it, Start once, then Flood until the stack
 * is empty. State carries everything from one step to the next, so the work can pause after a
 * step. Remove runs the same Job to its end in one call.
 */
#include "studio/BackgroundRemover.h"

#include <algorithm>
#include <array>
#include <limits>
#include <memory>
#include <vector>

#include "studio/CieLab.h"
#include "studio/Ciede2000.h"

namespace {

// Colours are judged by 6 bits a channel: the tolerance is far coarser than that, and a photo
// of millions of pixels then needs at most 262,144 colour differences.
constexpr int BITS = 6;
constexpr size_t BINS = size_t{1} << (BITS * 3);

// Packs the top 6 bits of red, green and blue into one 18-bit index, below BINS: (255, 128, 0)
// gives 63, 32 and 0, so 63 * 4096 + 32 * 64 = 260096.
size_t Bin(const uint8_t* p) {
    constexpr int SHIFT = 8 - BITS;
    return (static_cast<size_t>(p[0] >> SHIFT) << (2 * BITS)) |
           (static_cast<size_t>(p[1] >> SHIFT) << BITS) | static_cast<size_t>(p[2] >> SHIFT);
}

// Undoes Bin, taking the middle of each bin rather than its low end so the error is even on both
// sides: channel value 63 becomes 254, and 32 becomes 130.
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

struct BackgroundRemover::Job::State {
    RgbaImage photo;
    const RgbaImage* source = nullptr;  // still being copied into `photo`, when not null
    CieLab background;
    std::vector<uint8_t> known;  // per colour bin: 0 not yet known, 1 the background's, 2 not
    std::vector<uint8_t> seen;
    std::vector<size_t> stack;
    long long cleared = 0;
    bool started = false;
    bool done = false;

    // The colour difference is worked out once per bin and kept in `known`, so pixels sharing a
    // bin share a verdict. `background` and `known` must be set first. A pixel that is already
    // transparent never matches, so the flood neither counts it nor passes through it.
    bool Matches(size_t i) {
        const uint8_t* p = photo.rgba.data() + i * 4;
        if (p[3] == 0) {
            return false;
        }
        uint8_t& k = known[Bin(p)];
        if (k == 0) {
            k = Ciede2000::Difference(LabOfBin(Bin(p)), background) < TOLERANCE_DELTA_E ? 1 : 2;
        }
        return k == 1;
    }

    // Finds the border's colour and whether the border is flat; the flood's start when it is.
    void Start() {
        started = true;
        const int w = photo.width;
        const int h = photo.height;
        const size_t count = static_cast<size_t>(w) * static_cast<size_t>(h);
        if (w <= 0 || h <= 0 || photo.rgba.size() != count * 4) {
            done = true;
            return;
        }
        auto index = [w](int x, int y) {
            return static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x);
        };
        // Each border pixel is listed once, or corners would weigh double in the shares below: the
        // rows take the corners and the columns skip them. A 4 x 3 photo gives 8 + 2 = 10. The
        // tests on h and w do the same for a photo one pixel high or wide.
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
            done = true;
            return;
        }
        // On a tie the lowest bin wins, as max_element returns the first largest. At least one
        // opaque pixel lies in this bin, so `n` cannot be 0 in the division below.
        const size_t common =
            static_cast<size_t>(std::max_element(coarse.begin(), coarse.end()) - coarse.begin());
        std::array<double, 3> sum{};
        double n = 0;
        for (size_t i : border) {
            const uint8_t* p = photo.rgba.data() + i * 4;
            if (p[3] > 0 && coarseBin(p) == common) {
                for (size_t c = 0; c < 3; ++c) {
                    sum[c] += p[c];
                }
                n += 1;
            }
        }
        background = CieLab::FromSrgb(sum[0] / n / 255.0, sum[1] / n / 255.0, sum[2] / n / 255.0);
        known.assign(BINS, 0);
        size_t flat = 0;
        for (size_t i : border) {
            flat += Matches(i) ? 1 : 0;
        }
        // Transparent border pixels count in the total but never as flat: with 1000 border pixels,
        // 599 matches leave the photo as it is, however many of the others are transparent.
        if (static_cast<double>(flat) < MIN_BORDER_SHARE * static_cast<double>(border.size())) {
            done = true;
            return;
        }
        seen.assign(count, 0);
        // Room for the whole flood at once: growing a stack of millions in one step would
        // hold up that frame. Untouched room costs nothing until the flood gets there.
        stack.reserve(count);
        for (size_t i : border) {
            if (!seen[i] && Matches(i)) {
                // Marked when pushed, not when popped, so a pixel enters the stack at most once
                // and the room reserved for `count` entries is enough.
                seen[i] = 1;
                stack.push_back(i);
            }
        }
    }

    // Floods from the border, `pixels` at most; done once nothing is left to look at.
    void Flood(long long pixels) {
        const int w = photo.width;
        const int h = photo.height;
        for (long long n = 0; n < pixels && !stack.empty(); ++n) {
            const size_t i = stack.back();
            stack.pop_back();
            photo.rgba[i * 4 + 3] = 0;
            ++cleared;
            const int x = static_cast<int>(i % static_cast<size_t>(w));
            const int y = static_cast<int>(i / static_cast<size_t>(w));
            // Four neighbours, no diagonals. At an edge of the photo the pixel stands in for its
            // missing neighbour; it is already seen, so it is skipped.
            const size_t around[] = {x + 1 < w ? i + 1 : i, x > 0 ? i - 1 : i,
                                     y + 1 < h ? i + static_cast<size_t>(w) : i,
                                     y > 0 ? i - static_cast<size_t>(w) : i};
            for (size_t next : around) {
                if (!seen[next] && Matches(next)) {
                    seen[next] = 1;
                    stack.push_back(next);
                }
            }
        }
        if (stack.empty()) {
            done = true;
            seen = {};
            known = {};
        }
    }
};

BackgroundRemover::Job::Job(RgbaImage photo) : _state(std::make_unique<State>()) {
    _state->photo = std::move(photo);
}

BackgroundRemover::Job::Job(const RgbaImage* photo) : _state(std::make_unique<State>()) {
    // A null photo leaves a 0 x 0 image, which Start ends at once with nothing cleared.
    if (photo) {
        _state->source = photo;
        _state->photo.width = photo->width;
        _state->photo.height = photo->height;
        // Room only: the bytes are copied in the steps.
        _state->photo.rgba.reserve(photo->rgba.size());
    }
}

// Defaulted here and not in the header, because unique_ptr needs the whole of State to destroy it.
BackgroundRemover::Job::~Job() = default;
BackgroundRemover::Job::Job(Job&&) noexcept = default;
BackgroundRemover::Job& BackgroundRemover::Job::operator=(Job&&) noexcept = default;

bool BackgroundRemover::Job::Step(long long budget) {
    State& s = *_state;
    if (s.source) {
        const std::vector<uint8_t>& from = s.source->rgba;
        const size_t copied = s.photo.rgba.size();
        const size_t pixels = static_cast<size_t>(std::max<long long>(budget / COPY_COST, 1));
        const size_t remaining = from.size() - copied;
        // Comparing in pixels before multiplying keeps a huge budget, such as Remove's, from
        // overflowing `pixels * 4`.
        const size_t bytes = pixels > remaining / 4 ? remaining : pixels * 4;
        s.photo.rgba.insert(s.photo.rgba.end(), from.begin() + static_cast<std::ptrdiff_t>(copied),
                            from.begin() + static_cast<std::ptrdiff_t>(copied + bytes));
        budget -= static_cast<long long>(bytes / 4) * COPY_COST;
        if (s.photo.rgba.size() < from.size()) {
            return false;
        }
        s.source = nullptr;
    }
    if (!s.started) {
        s.Start();
        // Start runs whole, whatever is left of the budget, and is charged afterwards. For an
        // owned photo of 1000 x 800 that is 1800 * 2 * 15 = 54,000, which leaves 1,946,000 of the
        // default budget, or 129,733 pixels of flood. If nothing is left, the flood waits for the
        // next step.
        budget -= static_cast<long long>(s.photo.width + s.photo.height) * 2 * PIXEL_COST;
    }
    if (!s.done && budget > 0) {
        s.Flood(std::max<long long>(budget / PIXEL_COST, 1));
    }
    return s.done;
}

bool BackgroundRemover::Job::Done() const {
    return _state->done;
}

long long BackgroundRemover::Job::Cleared() const {
    return _state->cleared;
}

RgbaImage BackgroundRemover::Job::TakeResult() {
    return std::move(_state->photo);
}

long long BackgroundRemover::Remove(RgbaImage& photo) {
    Job job(std::move(photo));
    while (!job.Step(std::numeric_limits<long long>::max() / 2)) {
    }
    photo = job.TakeResult();
    return job.Cleared();
}
