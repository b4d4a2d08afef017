/*
 * Reduces a picture to a small palette by clustering its distinct colours in Lab, each weighted by
 * the number of cells that have it. A Job holds the work as a sequence of phases: count, convert,
 * seed centres, assign, move them to their means, merge close ones, build the byte palette, map
 * every colour to it and repaint. Step advances through these in small units until its budget is
 * spent, and Reduce drives the same Job to the end in one go. Unit sizes do not depend on the
 * budget, so both ways give the same result.
 */
#include "studio/ColorReducer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>

#include "studio/CieLab.h"
#include "studio/Ciede2000.h"

namespace {

// The seed of the k-means++ draws: fixed, so an import is repeatable byte for byte.
constexpr uint64_t SEED = 0x5717C4B00C5EEDULL;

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

struct Sample {
    CieLab lab;
    double weight = 0;  // how many cells have this colour
    // An index into the centres as they stood at the last assignment; it goes stale once centres
    // are dropped or merged.
    size_t cluster = 0;
};

// Squared plain Lab distance, with no root because callers only compare it or use it as a
// k-means++ weight. It is much cheaper than CIEDE2000, which is kept for merging.
double Distance2(const CieLab& p, const CieLab& q) {
    const double dl = p.L - q.L;
    const double da = p.a - q.a;
    const double db = p.b - q.b;
    return dl * dl + da * da + db * db;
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

// Assigns every sample to its nearest centre and moves each centre to the weighted mean of its
// samples; centres left without samples are dropped. True when an assignment changed.
bool Round(std::vector<Sample>& samples, std::vector<CieLab>& centres) {
    bool changed = false;
    for (Sample& s : samples) {
        const size_t c = Nearest(s.lab, centres);
        changed = changed || c != s.cluster;
        s.cluster = c;
    }
    std::vector<CieLab> sums(centres.size());
    std::vector<double> weights(centres.size(), 0.0);
    for (const Sample& s : samples) {
        sums[s.cluster].L += s.lab.L * s.weight;
        sums[s.cluster].a += s.lab.a * s.weight;
        sums[s.cluster].b += s.lab.b * s.weight;
        weights[s.cluster] += s.weight;
    }
    std::vector<CieLab> moved;
    for (size_t i = 0; i < centres.size(); ++i) {
        if (weights[i] > 0) {
            moved.push_back(
                {sums[i].L / weights[i], sums[i].a / weights[i], sums[i].b / weights[i]});
        } else {
            // Dropping a centre shifts the indices after it, so the stored cluster numbers no
            // longer fit and the samples need assigning again.
            changed = true;
        }
    }
    centres = std::move(moved);
    return changed;
}

// Merges the closest pair of centres when it is closer than the merge distance, weighted by the
// cells the two stand for. False when no pair is that close (nothing was merged).
bool MergeStep(std::vector<Sample>& samples, std::vector<CieLab>& centres) {
    // The last centre has nothing to merge with, so at least one remains.
    if (centres.size() <= 1) {
        return false;
    }
    std::vector<double> weights(centres.size(), 0.0);
    // Weights are counted afresh on each call, because the previous merge moved one centre and
    // removed another, which can send samples elsewhere.
    for (Sample& s : samples) {
        s.cluster = Nearest(s.lab, centres);
        weights[s.cluster] += s.weight;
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
    // Each success removes one centre, so repeated calls must come to an end.
    if (best >= ColorReducer::MERGE_DELTA_E) {
        return false;
    }
    // The floor avoids dividing zero by zero when neither centre has samples. Otherwise the larger
    // group pulls harder: L 40 with 30 cells and L 44 with 10 cells merge to L 41.
    const double wi = std::max(weights[bi], 1e-9);
    const double wj = std::max(weights[bj], 1e-9);
    const double w = wi + wj;
    centres[bi] = {(centres[bi].L * wi + centres[bj].L * wj) / w,
                   (centres[bi].a * wi + centres[bj].a * wj) / w,
                   (centres[bi].b * wi + centres[bj].b * wj) / w};
    // bj is greater than bi, so erasing it leaves the merged centre in its place.
    centres.erase(centres.begin() + static_cast<std::ptrdiff_t>(bj));
    return true;
}

}  // namespace

// Steps the Job with the largest possible budget until it reports that it is done.
ColorReducer::Result ColorReducer::Reduce(const Texture& picture, int colours) {
    Job job(picture, colours);
    while (!job.Step(std::numeric_limits<long long>::max())) {
    }
    return job.TakeResult();
}

// Everything that must survive between two calls of Step. keys, samples and mapped run in
// parallel: the same index means the same distinct colour in all three.
struct ColorReducer::Job::State {
    enum class Phase { Count, Convert, Seed, Assign, Rounds, Merge, Palette, Map, Paint, Done };
    Phase phase = Phase::Count;
    Result result;
    size_t k = 1;
    // The sliced phases share this position, so each of them must set it back to 0 before the next
    // one starts.
    size_t next = 0;  // where a phase done in slices goes on
    std::map<uint32_t, double> counts;
    std::vector<uint32_t> keys;  // the distinct colours in colour order, one per sample
    std::vector<Sample> samples;
    std::vector<CieLab> centres;
    Random random{SEED};
    // The distances are squared, as Distance2 returns them.
    std::vector<double> nearest;  // k-means++: each sample's distance to its nearest centre
    int round = 0;
    std::vector<CieLab> paletteLab;
    std::vector<size_t> mapped;  // each sample's palette colour
    std::vector<bool> used;      // palette colours some cell kept
};

// Copies the picture into the result, where it is later repainted in place, so the caller's
// picture is not touched. A colour count below 1 becomes 1.
ColorReducer::Job::Job(const Texture& picture, int colours) : _state(std::make_unique<State>()) {
    _state->result.picture = picture;
    _state->k = static_cast<size_t>(std::clamp(colours, 1, MAX_COLOURS));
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

// The budget is checked only between units, so the last unit may overrun it: a budget of 1 still
// runs a whole slice of counting, charged at 245760. A budget of 0 or less does no work.
bool ColorReducer::Job::Step(long long budget) {
    using Phase = State::Phase;
    if (Done()) {
        return true;
    }
    State& s = *_state;
    Result& result = s.result;
    std::vector<Color>& pixels = result.picture.pixels;
    constexpr size_t SLICE = 2048;
    long long spent = 0;
    // Each piece of work below is one unit, charged at about its cost in nanoseconds on a desktop
    // machine, so a frame's budget buys about the same time on every picture.
    while (spent < budget && s.phase != Phase::Done) {
        const long long samples = static_cast<long long>(std::max<size_t>(s.samples.size(), 1));
        switch (s.phase) {
            case Phase::Count: {
                // One sample per distinct colour, in colour order, so the result does not depend
                // on where in the picture a colour first appears.
                const size_t end = std::min(pixels.size(), s.next + SLICE);
                for (; s.next < end; ++s.next) {
                    // Fully transparent cells have no say in the palette.
                    if (pixels[s.next].a > 0) {
                        s.counts[Key(pixels[s.next])] += 1;
                    }
                }
                // A short last slice is charged as a full one, which errs towards stopping early.
                spent += static_cast<long long>(SLICE) * 120;
                if (s.next < pixels.size()) {
                    break;
                }
                s.next = 0;
                // An empty or fully transparent picture has nothing to cluster, and the later
                // phases need at least one sample.
                if (s.counts.empty()) {
                    s.phase = Phase::Done;
                    break;
                }
                s.keys.reserve(s.counts.size());
                s.samples.reserve(s.counts.size());
                // The map yields its keys in ascending order, so keys ends up sorted, which the
                // binary search in Paint depends on.
                for (const auto& [key, count] : s.counts) {
                    s.keys.push_back(key);
                    s.samples.push_back({CieLab{}, count, 0});
                }
                s.counts.clear();
                s.phase = Phase::Convert;
                break;
            }
            case Phase::Convert: {
                const size_t end = std::min(s.samples.size(), s.next + SLICE / 2);
                for (; s.next < end; ++s.next) {
                    const uint32_t key = s.keys[s.next];
                    s.samples[s.next].lab = CieLab::FromBytes(static_cast<uint8_t>(key >> 16),
                                                              static_cast<uint8_t>(key >> 8),
                                                              static_cast<uint8_t>(key));
                }
                spent += static_cast<long long>(SLICE / 2) * 200;
                if (s.next < s.samples.size()) {
                    break;
                }
                s.next = 0;
                // With no more distinct colours than allowed, each becomes a centre and the
                // clustering is skipped. Merging still runs, so near duplicates are joined even
                // here.
                if (s.samples.size() <= s.k) {
                    for (const Sample& sample : s.samples) {
                        s.centres.push_back(sample.lab);
                    }
                    s.phase = Phase::Merge;
                } else {
                    s.phase = Phase::Seed;
                }
                break;
            }
            case Phase::Seed: {
                // k-means++, one centre a unit: the first by weight, every further one by weight
                // times squared distance.
                std::vector<Sample>& all = s.samples;
                if (s.centres.empty()) {
                    double total = 0;
                    for (const Sample& sample : all) {
                        total += sample.weight;
                    }
                    // Walks the weights until the draw is used up. With weights 5, 3 and 2 and a
                    // draw of 0.6, pick goes 6, 1, -2 and the second sample is taken.
                    double pick = s.random.Next() * total;
                    // Falls back to the last sample in case rounding leaves pick at zero or above
                    // after the whole walk.
                    size_t first = all.size() - 1;
                    for (size_t i = 0; i < all.size(); ++i) {
                        pick -= all[i].weight;
                        if (pick < 0) {
                            first = i;
                            break;
                        }
                    }
                    s.centres.push_back(all[first].lab);
                    s.nearest.resize(all.size());
                    for (size_t i = 0; i < all.size(); ++i) {
                        s.nearest[i] = Distance2(all[i].lab, s.centres[0]);
                    }
                } else {
                    double sum = 0;
                    for (size_t i = 0; i < all.size(); ++i) {
                        sum += all[i].weight * s.nearest[i];
                    }
                    if (sum <= 0) {
                        s.phase = Phase::Assign;  // every colour is already a centre
                        break;
                    }
                    double target = s.random.Next() * sum;
                    size_t chosen = all.size() - 1;
                    for (size_t i = 0; i < all.size(); ++i) {
                        target -= all[i].weight * s.nearest[i];
                        // A sample that is already a centre has distance 0 and subtracts nothing,
                        // so the strict comparison cannot stop on it, even when the draw is
                        // exactly 0.
                        if (target < 0) {
                            chosen = i;
                            break;
                        }
                    }
                    s.centres.push_back(all[chosen].lab);
                    for (size_t i = 0; i < all.size(); ++i) {
                        // Only the newest centre can bring a sample closer, so one comparison per
                        // sample replaces a search through all the centres.
                        s.nearest[i] =
                            std::min(s.nearest[i], Distance2(all[i].lab, s.centres.back()));
                    }
                }
                spent += samples * 8;
                if (s.centres.size() >= s.k) {
                    s.phase = Phase::Assign;
                }
                break;
            }
            case Phase::Assign:
                s.nearest.clear();
                for (Sample& sample : s.samples) {
                    sample.cluster = Nearest(sample.lab, s.centres);
                }
                spent += samples * static_cast<long long>(s.centres.size()) * 2;
                s.phase = Phase::Rounds;
                break;
            case Phase::Rounds:
                // Charged before the work, because Round may drop centres and change the count.
                // Merge below does the same.
                spent += samples * static_cast<long long>(s.centres.size()) * 3;
                // The limit is tested first, so Round does not run again once it is reached. Round
                // moves the centres even when it returns false.
                if (s.round >= MAX_ROUNDS || !Round(s.samples, s.centres)) {
                    s.phase = Phase::Merge;
                } else {
                    ++s.round;
                }
                break;
            case Phase::Merge:
                spent += samples * static_cast<long long>(s.centres.size()) * 2 + 50'000;
                // One merge per unit; the phase repeats until no pair is close enough.
                if (!MergeStep(s.samples, s.centres)) {
                    s.phase = Phase::Palette;
                }
                break;
            case Phase::Palette: {
                // The palette in bytes, darkest first; two centres that round to one colour
                // become one.
                std::sort(s.centres.begin(), s.centres.end(), [](const CieLab& p, const CieLab& q) {
                    // Ties on lightness fall through to a and then b, so only identical centres
                    // compare equal and the order does not depend on the sort's implementation.
                    if (p.L != q.L) {
                        return p.L < q.L;
                    }
                    return p.a != q.a ? p.a < q.a : p.b < q.b;
                });
                std::vector<uint32_t> keys;
                for (const CieLab& centre : s.centres) {
                    uint8_t r = 0, g = 0, b = 0;
                    centre.ToBytes(r, g, b);
                    const uint32_t key =
                        (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) | b;
                    if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
                        keys.push_back(key);
                        result.palette.push_back(Color::FromBytes(r, g, b, 255));
                    }
                }
                for (const Color& c : result.palette) {
                    // Converted back from the palette bytes rather than copied from the centres,
                    // so that Map measures against the colours really painted. It also keeps the
                    // indices in step with the palette when two centres became one.
                    s.paletteLab.push_back(CieLab::FromBytes(Byte(c.r), Byte(c.g), Byte(c.b)));
                }
                s.mapped.assign(s.samples.size(), 0);
                s.used.assign(result.palette.size(), false);
                spent += 50'000;
                s.phase = Phase::Map;
                break;
            }
            case Phase::Map: {
                // Every distinct colour goes to its nearest palette colour.
                const size_t end = std::min(s.samples.size(), s.next + SLICE * 2);
                for (; s.next < end; ++s.next) {
                    s.mapped[s.next] = Nearest(s.samples[s.next].lab, s.paletteLab);
                }
                spent += static_cast<long long>(SLICE) * 2 *
                         (10 + static_cast<long long>(s.paletteLab.size()) * 2);
                if (s.next >= s.samples.size()) {
                    s.next = 0;
                    s.phase = Phase::Paint;
                }
                break;
            }
            case Phase::Paint: {
                const size_t end = std::min(pixels.size(), s.next + SLICE);
                for (; s.next < end; ++s.next) {
                    Color& c = pixels[s.next];
                    if (c.a > 0) {
                        // The key is sure to be found: cells keep their original colour from Count
                        // until this loop, which visits each one once and reads its key before
                        // overwriting it.
                        const auto at = std::lower_bound(s.keys.begin(), s.keys.end(), Key(c));
                        const size_t colour = s.mapped[static_cast<size_t>(at - s.keys.begin())];
                        // Palette colours have full alpha, so a partly transparent cell becomes
                        // opaque.
                        c = result.palette[colour];
                        s.used[colour] = true;
                    } else {
                        c = Color{};
                    }
                }
                spent += static_cast<long long>(SLICE) * 60;
                if (s.next < pixels.size()) {
                    break;
                }
                // Colours no cell kept (a centre that lost all its cells to a neighbour) leave
                // the palette.
                std::vector<Color> kept;
                // Removing entries keeps the darkest-first order and needs no renumbering, because
                // the picture holds the colours themselves and not palette indices.
                for (size_t i = 0; i < result.palette.size(); ++i) {
                    if (s.used[i]) {
                        kept.push_back(result.palette[i]);
                    }
                }
                result.palette = std::move(kept);
                s.phase = Phase::Done;
                break;
            }
            case Phase::Done:
                break;
        }
    }
    return s.phase == Phase::Done;
}
