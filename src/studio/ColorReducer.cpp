#include "studio/ColorReducer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>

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
        return static_cast<double>(z >> 11) * (1.0 / 9007199254740992.0);
    }

private:
    uint64_t _state;
};

uint8_t Byte(float channel) {
    return static_cast<uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

uint32_t Key(const Color& c) {
    return (static_cast<uint32_t>(Byte(c.r)) << 16) | (static_cast<uint32_t>(Byte(c.g)) << 8) |
           Byte(c.b);
}

struct Sample {
    CieLab lab;
    double weight = 0;  // how many cells have this colour
    size_t cluster = 0;
};

double Distance2(const CieLab& p, const CieLab& q) {
    const double dl = p.L - q.L;
    const double da = p.a - q.a;
    const double db = p.b - q.b;
    return dl * dl + da * da + db * db;
}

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

std::vector<CieLab> Seed(const std::vector<Sample>& samples, size_t k, Random& random) {
    std::vector<CieLab> centres;
    double total = 0;
    for (const Sample& s : samples) {
        total += s.weight;
    }
    // The first centre by weight, every further one by weight times squared distance.
    double pick = random.Next() * total;
    size_t first = samples.size() - 1;
    for (size_t i = 0; i < samples.size(); ++i) {
        pick -= samples[i].weight;
        if (pick < 0) {
            first = i;
            break;
        }
    }
    centres.push_back(samples[first].lab);
    std::vector<double> nearest(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
        nearest[i] = Distance2(samples[i].lab, centres[0]);
    }
    while (centres.size() < k) {
        double sum = 0;
        for (size_t i = 0; i < samples.size(); ++i) {
            sum += samples[i].weight * nearest[i];
        }
        if (sum <= 0) {
            break;  // every colour is already a centre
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
        centres.push_back(samples[chosen].lab);
        for (size_t i = 0; i < samples.size(); ++i) {
            nearest[i] = std::min(nearest[i], Distance2(samples[i].lab, centres.back()));
        }
    }
    return centres;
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
            changed = true;
        }
    }
    centres = std::move(moved);
    return changed;
}

// Merges the closest pair of centres while it is closer than the merge distance, each merge
// weighted by the cells the two stand for.
void MergeNear(std::vector<Sample>& samples, std::vector<CieLab>& centres) {
    while (centres.size() > 1) {
        std::vector<double> weights(centres.size(), 0.0);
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
        if (best >= ColorReducer::MERGE_DELTA_E) {
            return;
        }
        const double wi = std::max(weights[bi], 1e-9);
        const double wj = std::max(weights[bj], 1e-9);
        const double w = wi + wj;
        centres[bi] = {(centres[bi].L * wi + centres[bj].L * wj) / w,
                       (centres[bi].a * wi + centres[bj].a * wj) / w,
                       (centres[bi].b * wi + centres[bj].b * wj) / w};
        centres.erase(centres.begin() + static_cast<std::ptrdiff_t>(bj));
    }
}

}  // namespace

ColorReducer::Result ColorReducer::Reduce(const Texture& picture, int colours) {
    Result result;
    result.picture = picture;
    const size_t k = static_cast<size_t>(std::clamp(colours, 1, MAX_COLOURS));

    // One sample per distinct colour, in colour order, so the result does not depend on where
    // in the picture a colour first appears.
    std::map<uint32_t, double> counts;
    for (const Color& c : picture.pixels) {
        if (c.a > 0) {
            counts[Key(c)] += 1;
        }
    }
    if (counts.empty()) {
        return result;
    }
    std::vector<Sample> samples;
    samples.reserve(counts.size());
    for (const auto& [key, count] : counts) {
        samples.push_back(
            {CieLab::FromBytes(static_cast<uint8_t>(key >> 16), static_cast<uint8_t>(key >> 8),
                               static_cast<uint8_t>(key)),
             count, 0});
    }
    std::vector<CieLab> centres;
    if (samples.size() <= k) {
        for (const Sample& s : samples) {
            centres.push_back(s.lab);
        }
    } else {
        Random random(SEED);
        centres = Seed(samples, k, random);
        for (Sample& s : samples) {
            s.cluster = Nearest(s.lab, centres);
        }
        for (int round = 0; round < MAX_ROUNDS && Round(samples, centres); ++round) {
        }
    }
    MergeNear(samples, centres);

    // The palette in bytes, darkest first; two centres that round to one colour become one.
    std::sort(centres.begin(), centres.end(), [](const CieLab& p, const CieLab& q) {
        if (p.L != q.L) {
            return p.L < q.L;
        }
        return p.a != q.a ? p.a < q.a : p.b < q.b;
    });
    std::vector<uint32_t> keys;
    for (const CieLab& centre : centres) {
        uint8_t r = 0, g = 0, b = 0;
        centre.ToBytes(r, g, b);
        const uint32_t key = (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) | b;
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
            keys.push_back(key);
            result.palette.push_back(Color::FromBytes(r, g, b, 255));
        }
    }
    std::vector<CieLab> paletteLab;
    for (const Color& c : result.palette) {
        paletteLab.push_back(CieLab::FromBytes(Byte(c.r), Byte(c.g), Byte(c.b)));
    }
    std::map<uint32_t, Color> mapped;
    for (const auto& [key, count] : counts) {
        (void)count;
        const CieLab lab =
            CieLab::FromBytes(static_cast<uint8_t>(key >> 16), static_cast<uint8_t>(key >> 8),
                              static_cast<uint8_t>(key));
        mapped[key] = result.palette[Nearest(lab, paletteLab)];
    }
    for (Color& c : result.picture.pixels) {
        if (c.a > 0) {
            c = mapped[Key(c)];
        } else {
            c = Color{};
        }
    }
    // Colours no cell kept (a centre that lost all its cells to a neighbour) leave the palette.
    std::vector<Color> used;
    for (const Color& c : result.palette) {
        if (std::find(result.picture.pixels.begin(), result.picture.pixels.end(), c) !=
            result.picture.pixels.end()) {
            used.push_back(c);
        }
    }
    result.palette = std::move(used);
    return result;
}
