#include "studio/ColorReducer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <numeric>
#include <optional>

#include "studio/CieLab.h"
#include "studio/Ciede2000.h"
#include "studio/ThreadCatalogue.h"
#include "studio/ThreadChooser.h"

namespace {

// The seed of the k-means++ draws: fixed, so an import is repeatable byte for byte.
constexpr uint64_t SEED = 0x5717C4B00C5EEDULL;
// How many items a sliced phase takes at a time.
constexpr size_t SLICE = 2048;
constexpr long long DELTA_E_COST = ThreadChooser::DELTA_E_COST;

// SplitMix64: the same numbers on every platform and standard library.
class Random {
public:
    explicit Random(uint64_t seed) : _state(seed) {}
    // A number in [0, 1).
    double Next() {
        uint64_t z = (_state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        z ^= z >> 31;
        // Keeps the top 53 bits, as many as a double holds exactly, and scales by 2 to the power
        // -53, so the result cannot round up to 1.
        return static_cast<double>(z >> 11) * (1.0 / 9007199254740992.0);
    }

private:
    uint64_t _state;
};

uint8_t Byte(float channel) {
    return static_cast<uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

// Packs red, green and blue into 24 bits, so (255, 128, 0) gives 0xFF8000. Alpha is left out:
// cells that differ only in opacity count as one colour.
uint32_t Key(const Color& c) {
    return (static_cast<uint32_t>(Byte(c.r)) << 16) | (static_cast<uint32_t>(Byte(c.g)) << 8) |
           Byte(c.b);
}

using Sample = ThreadChooser::Sample;
using Thread = ThreadChooser::Thread;

// Squared plain Lab distance, with no root because callers only compare it or use it as a
// k-means++ weight. It is much cheaper than CIEDE2000, which is kept for merging.
double Distance2(const CieLab& p, const CieLab& q) {
    const double dl = p.L - q.L;
    const double da = p.a - q.a;
    const double db = p.b - q.b;
    return dl * dl + da * da + db * db;
}

// k-means works where straight distances are nearer to how CIEDE2000 sees colours: chroma is
// compressed as CIEDE2000 weighs chroma differences (less the more saturated two colours are),
// hue and lightness kept. Centres found there are brought back with FromEye.
constexpr double CHROMA_WEIGHT = 0.03;

CieLab ToEye(const CieLab& lab) {
    const double c = std::hypot(lab.a, lab.b);
    if (c <= 0) {
        return lab;
    }
    const double scale = std::log1p(CHROMA_WEIGHT * c) / CHROMA_WEIGHT / c;
    return {lab.L, lab.a * scale, lab.b * scale};
}

CieLab FromEye(const CieLab& eye) {
    const double c = std::hypot(eye.a, eye.b);
    if (c <= 0) {
        return eye;
    }
    const double scale = std::expm1(CHROMA_WEIGHT * c) / CHROMA_WEIGHT / c;
    return {eye.L, eye.a * scale, eye.b * scale};
}

// On a tie the lowest index wins, which keeps results repeatable. There must be at least one
// centre, since 0 is also the answer for an empty list.
size_t Nearest(const CieLab& lab, const std::vector<CieLab>& centres) {
    size_t best = 0;
    double bestDistance = std::numeric_limits<double>::max();
    for (size_t i = 0; i < centres.size(); ++i) {
        const double d = Distance2(lab, centres[i]);
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

}  // namespace

ColorReducer::Result ColorReducer::Reduce(const Texture& picture, int colours,
                                          const ThreadCatalogue* threads) {
    Job job(picture, colours, threads);
    while (!job.Step(std::numeric_limits<long long>::max())) {
    }
    return job.TakeResult();
}

// The work in phases, each a method that does one unit (or one slice) of its phase and returns
// what that cost, in nanoseconds of a desktop machine, so a frame's budget buys about the same
// time on every picture.
struct ColorReducer::Job::State {
    enum class Phase {
        Count,     // the distinct colours and how many cells each
        Convert,   // each distinct colour in CIELAB
        Distinct,  // how many colours the eye can tell apart, up to the colours asked
        Seed,      // k-means++ centres
        Cluster,   // k-means rounds
        Merge,     // few colours: those the eye cannot tell apart become one
        Choose,    // the threads, each a different one (ThreadChooser)
        Palette,   // darkest first
        Paint,     // every cell its palette colour
        Done
    };

    Phase phase = Phase::Count;
    Result result;
    size_t k = 1;
    size_t next = 0;             // where a phase done in slices or units goes on
    std::vector<uint32_t> keys;  // the distinct colours in colour order, one per sample
    std::vector<Sample> samples;
    std::vector<CieLab> centres;
    std::vector<CieLab> distinct;  // colours the eye tells apart, counted so far
    Random random{SEED};
    std::vector<double> nearest;  // k-means++: each sample's distance to its nearest centre
    int round = 0;
    bool few = false;  // no more distinct colours than asked: each keeps a thread of its own

    std::vector<Thread> catalogue;
    std::optional<ThreadChooser> chooser;  // the threads, once the centres are found

    std::vector<size_t> slotColour;  // each slot's palette colour
    std::vector<char> used;          // palette colours some cell kept

    long long Samples() const {
        return static_cast<long long>(std::max<size_t>(samples.size(), 1));
    }

    long long Run() {
        switch (phase) {
            case Phase::Count:
                return Count();
            case Phase::Convert:
                return Convert();
            case Phase::Distinct:
                return Distinct();
            case Phase::Seed:
                return Seed();
            case Phase::Cluster:
                return Cluster();
            case Phase::Merge:
                return Merge();
            case Phase::Choose:
                return Choose();
            case Phase::Palette:
                return Palette();
            case Phase::Paint:
                return Paint();
            case Phase::Done:
                return 0;
        }
        return 0;
    }

    // One sample per distinct colour, in colour order, so the result does not depend on where
    // in the picture a colour first appears.
    long long Count() {
        const std::vector<Color>& pixels = result.picture.pixels;
        const size_t end = std::min(pixels.size(), next + SLICE * 4);
        for (; next < end; ++next) {
            if (pixels[next].a > 0) {
                keys.push_back(Key(pixels[next]));
            }
        }
        if (next < pixels.size()) {
            return static_cast<long long>(SLICE) * 4 * 15;
        }
        next = 0;
        if (keys.empty()) {
            phase = Phase::Done;
            return 0;
        }
        const long long sortCost = static_cast<long long>(keys.size()) * 60;
        std::sort(keys.begin(), keys.end());
        std::vector<uint32_t> unique;
        for (size_t i = 0; i < keys.size();) {
            size_t j = i;
            while (j < keys.size() && keys[j] == keys[i]) {
                ++j;
            }
            unique.push_back(keys[i]);
            samples.push_back({CieLab{}, CieLab{}, static_cast<double>(j - i), 0});
            i = j;
        }
        keys = std::move(unique);
        phase = Phase::Convert;
        return sortCost;
    }

    long long Convert() {
        const size_t end = std::min(samples.size(), next + SLICE / 2);
        for (; next < end; ++next) {
            const uint32_t key = keys[next];
            samples[next].lab =
                CieLab::FromBytes(static_cast<uint8_t>(key >> 16), static_cast<uint8_t>(key >> 8),
                                  static_cast<uint8_t>(key));
            samples[next].eye = ToEye(samples[next].lab);
        }
        if (next < samples.size()) {
            return static_cast<long long>(SLICE / 2) * 200;
        }
        next = 0;
        phase = Phase::Distinct;
        return static_cast<long long>(SLICE / 2) * 200;
    }

    // How many colours the eye can tell apart, counted up to the colours asked: a colour more
    // than a ΔE00 of 2.3 from every colour counted so far counts. A photo has far more than
    // asked; a flat picture with a little noise has few, and gets no more than those.
    long long Distinct() {
        const size_t end = std::min(samples.size(), next + SLICE / 8);
        long long evaluated = 0;
        // Colours this far apart in CIELAB are always further than 2.3 apart by CIEDE2000.
        constexpr double FAR2 = (DISTINCT_DELTA_E * 8) * (DISTINCT_DELTA_E * 8);
        for (; next < end && distinct.size() < k; ++next) {
            bool counted = false;
            for (const CieLab& lab : distinct) {
                if (Distance2(lab, samples[next].lab) > FAR2) {
                    continue;
                }
                ++evaluated;
                if (Ciede2000::Difference(lab, samples[next].lab) < DISTINCT_DELTA_E) {
                    counted = true;
                    break;
                }
            }
            if (!counted) {
                distinct.push_back(samples[next].lab);
            }
        }
        const long long spent =
            evaluated * DELTA_E_COST + static_cast<long long>(SLICE / 8 * distinct.size()) * 3;
        if (next < samples.size() && distinct.size() < k) {
            return spent;
        }
        next = 0;
        const bool fewColours = samples.size() <= k;
        k = std::min(k, distinct.size());
        distinct.clear();
        if (fewColours) {
            // Few colours (pixel art, an icon): every colour is a centre of its own.
            few = true;
            for (const Sample& sample : samples) {
                centres.push_back(sample.lab);
            }
            phase = Phase::Merge;
        } else {
            phase = Phase::Seed;
        }
        return static_cast<long long>(SLICE / 2) * 200;
    }

    // k-means++, one centre a unit: the first by weight, every further one by weight times
    // squared distance.
    long long Seed() {
        if (centres.empty()) {
            double total = 0;
            for (const Sample& sample : samples) {
                total += sample.weight;
            }
            double pick = random.Next() * total;
            size_t first = samples.size() - 1;
            for (size_t i = 0; i < samples.size(); ++i) {
                pick -= samples[i].weight;
                if (pick < 0) {
                    first = i;
                    break;
                }
            }
            centres.push_back(samples[first].eye);
            nearest.resize(samples.size());
            for (size_t i = 0; i < samples.size(); ++i) {
                nearest[i] = Distance2(samples[i].eye, centres[0]);
            }
        } else {
            double sum = 0;
            for (size_t i = 0; i < samples.size(); ++i) {
                sum += samples[i].weight * nearest[i];
            }
            if (sum <= 0) {
                phase = Phase::Cluster;  // every colour is already a centre
                return Samples() * 4;
            }
            double target = random.Next() * sum;
            size_t chosen = samples.size() - 1;
            for (size_t i = 0; i < samples.size(); ++i) {
                target -= samples[i].weight * nearest[i];
                if (target < 0) {
                    chosen = i;
                    break;
                }
            }
            centres.push_back(samples[chosen].eye);
            for (size_t i = 0; i < samples.size(); ++i) {
                nearest[i] = std::min(nearest[i], Distance2(samples[i].eye, centres.back()));
            }
        }
        if (centres.size() >= k) {
            phase = Phase::Cluster;
        }
        return Samples() * 8;
    }

    // One round of k-means: every sample to its nearest centre, every centre to the mean of its
    // samples. A centre left without samples moves to the sample it would serve best (the one
    // furthest from its own centre, by weight), so the count asked is kept.
    long long Cluster() {
        const long long spent = Samples() * static_cast<long long>(centres.size()) * 3;
        bool moved = false;
        for (Sample& sample : samples) {
            const size_t c = Nearest(sample.eye, centres);
            moved = moved || c != sample.cluster;
            sample.cluster = c;
        }
        std::vector<CieLab> sums(centres.size());
        std::vector<double> weights(centres.size(), 0.0);
        for (const Sample& sample : samples) {
            sums[sample.cluster].L += sample.eye.L * sample.weight;
            sums[sample.cluster].a += sample.eye.a * sample.weight;
            sums[sample.cluster].b += sample.eye.b * sample.weight;
            weights[sample.cluster] += sample.weight;
        }
        for (size_t i = 0; i < centres.size(); ++i) {
            if (weights[i] > 0) {
                centres[i] = {sums[i].L / weights[i], sums[i].a / weights[i],
                              sums[i].b / weights[i]};
                continue;
            }
            size_t worst = 0;
            double worstCost = -1;
            for (size_t s = 0; s < samples.size(); ++s) {
                const double c =
                    samples[s].weight * Distance2(samples[s].eye, centres[samples[s].cluster]);
                if (c > worstCost) {
                    worstCost = c;
                    worst = s;
                }
            }
            centres[i] = samples[worst].eye;
            samples[worst].cluster = i;
            moved = true;
        }
        ++round;
        if (!moved || round >= MAX_ROUNDS) {
            nearest.clear();
            for (CieLab& centre : centres) {
                centre = FromEye(centre);
            }
            next = 0;
            phase = Phase::Choose;
        }
        return spent;
    }

    // Few colours: merges the closest pair of centres when the eye cannot tell them apart,
    // weighted by the cells the two stand for; one pair a unit.
    long long Merge() {
        const long long spent =
            static_cast<long long>(centres.size() * centres.size()) * DELTA_E_COST / 2 +
            Samples() * static_cast<long long>(centres.size()) * 2;
        std::vector<double> weights(centres.size(), 0.0);
        for (Sample& sample : samples) {
            sample.cluster = Nearest(sample.lab, centres);
            weights[sample.cluster] += sample.weight;
        }
        double best = std::numeric_limits<double>::max();
        size_t bi = 0;
        size_t bj = 0;
        for (size_t i = 0; i < centres.size(); ++i) {
            for (size_t j = i + 1; j < centres.size(); ++j) {
                const double d = Ciede2000::Difference(centres[i], centres[j]);
                if (d < best) {
                    best = d;
                    bi = i;
                    bj = j;
                }
            }
        }
        if (centres.size() <= 1 || best >= DISTINCT_DELTA_E) {
            phase = Phase::Choose;
            next = 0;
            return spent;
        }
        const double wi = std::max(weights[bi], 1e-9);
        const double wj = std::max(weights[bj], 1e-9);
        const double w = wi + wj;
        centres[bi] = {(centres[bi].L * wi + centres[bj].L * wj) / w,
                       (centres[bi].a * wi + centres[bj].a * wj) / w,
                       (centres[bi].b * wi + centres[bj].b * wj) / w};
        centres.erase(centres.begin() + static_cast<std::ptrdiff_t>(bj));
        return spent;
    }

    // The threads for the centres, a unit at a time (ThreadChooser). Without threads the
    // centres are the palette.
    long long Choose() {
        if (catalogue.empty()) {
            phase = Phase::Palette;
            return 0;
        }
        if (!chooser) {
            chooser.emplace(samples, centres, catalogue, !few);
        }
        const long long spent = chooser->Step();
        if (chooser->Done()) {
            phase = Phase::Palette;
        }
        return spent;
    }

    // The palette, darkest first: the slots' threads, or (without threads) the centres in
    // bytes, where two centres that round to one colour become one.
    long long Palette() {
        std::vector<std::pair<CieLab, size_t>> slots;
        for (size_t slot = 0; slot < centres.size(); ++slot) {
            slots.emplace_back(
                catalogue.empty() ? centres[slot] : catalogue[chooser->SlotThreads()[slot]].lab,
                slot);
        }
        std::sort(slots.begin(), slots.end(), [](const auto& p, const auto& q) {
            if (p.first.L != q.first.L) {
                return p.first.L < q.first.L;
            }
            if (p.first.a != q.first.a) {
                return p.first.a < q.first.a;
            }
            return p.first.b != q.first.b ? p.first.b < q.first.b : p.second < q.second;
        });
        slotColour.assign(centres.size(), 0);
        std::vector<uint32_t> paletteKeys;
        for (const auto& [lab, slot] : slots) {
            Color colour;
            if (catalogue.empty()) {
                uint8_t r = 0, g = 0, b = 0;
                lab.ToBytes(r, g, b);
                colour = Color::FromBytes(r, g, b, 255);
            } else {
                colour = catalogue[chooser->SlotThreads()[slot]].colour;
            }
            const uint32_t key = Key(colour);
            const auto at = std::find(paletteKeys.begin(), paletteKeys.end(), key);
            if (at != paletteKeys.end()) {
                slotColour[slot] = static_cast<size_t>(at - paletteKeys.begin());
                continue;
            }
            slotColour[slot] = paletteKeys.size();
            paletteKeys.push_back(key);
            result.palette.push_back(colour);
            if (!catalogue.empty()) {
                result.threads.push_back(catalogue[chooser->SlotThreads()[slot]].number);
            }
        }
        used.assign(result.palette.size(), 0);
        next = 0;
        phase = Phase::Paint;
        return 50'000;
    }

    long long Paint() {
        std::vector<Color>& pixels = result.picture.pixels;
        const size_t end = std::min(pixels.size(), next + SLICE);
        for (; next < end; ++next) {
            Color& c = pixels[next];
            if (c.a > 0) {
                const auto at = std::lower_bound(keys.begin(), keys.end(), Key(c));
                const size_t sample = static_cast<size_t>(at - keys.begin());
                const size_t colour = slotColour[samples[sample].cluster];
                c = result.palette[colour];
                used[colour] = 1;
            } else {
                c = Color{};
            }
        }
        if (next < pixels.size()) {
            return static_cast<long long>(SLICE) * 60;
        }
        // Colours no cell kept leave the palette (only free colours can lose all their cells).
        std::vector<Color> kept;
        std::vector<std::string> keptThreads;
        for (size_t i = 0; i < result.palette.size(); ++i) {
            if (used[i]) {
                kept.push_back(result.palette[i]);
                if (i < result.threads.size()) {
                    keptThreads.push_back(result.threads[i]);
                }
            }
        }
        result.palette = std::move(kept);
        result.threads = std::move(keptThreads);
        phase = Phase::Done;
        return static_cast<long long>(SLICE) * 60;
    }
};

ColorReducer::Job::Job(const Texture& picture, int colours, const ThreadCatalogue* threads)
    : _state(std::make_unique<State>()) {
    State& s = *_state;
    s.result.picture = picture;
    if (threads) {
        for (const ThreadCatalogue::Thread& t : threads->Threads()) {
            s.catalogue.push_back({t.lab, Color::FromBytes(t.r, t.g, t.b, 255), t.number});
        }
    }
    int most = MAX_COLOURS;
    if (!s.catalogue.empty()) {
        most = std::min(most, static_cast<int>(s.catalogue.size()));
    }
    s.k = static_cast<size_t>(std::clamp(colours, 1, most));
}

// These are defaulted here, after State is defined, because unique_ptr needs the complete type to
// destroy it.
ColorReducer::Job::~Job() = default;
ColorReducer::Job::Job(Job&&) noexcept = default;
ColorReducer::Job& ColorReducer::Job::operator=(Job&&) noexcept = default;

// A Job that has been moved from has no state and counts as done, so Step returns at once instead
// of following a null pointer.
bool ColorReducer::Job::Done() const {
    return !_state || _state->phase == State::Phase::Done;
}

ColorReducer::Result ColorReducer::Job::TakeResult() {
    // Moves the result out, so take it once, after Step has returned true; before that the picture
    // may be unpainted or painted only in part.
    return _state ? std::move(_state->result) : Result{};
}

bool ColorReducer::Job::Step(long long budget) {
    if (Done()) {
        return true;
    }
    State& s = *_state;
    long long spent = 0;
    while (spent < budget && s.phase != State::Phase::Done) {
        spent += s.Run();
    }
    return s.phase == State::Phase::Done;
}
