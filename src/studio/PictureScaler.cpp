/*
 * Averages photo pixels into cells in two passes. Spans works out which source pixels each cell
 * covers along one axis; Narrow uses the column spans to shrink each photo row into a buffer, and
 * Widen combines those rows into cells and converts them back to sRGB. Job holds the buffer and
 * the progress counters, so Step can stop between rows and resume, and all of the first pass must
 * end before the second begins. Scale is a Job over the whole photo run in a single Step.
 */
#include "studio/PictureScaler.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// Photo channels are bytes, so 256 entries cover every input and no pixel needs a call to pow. The
// static is built once, on first use.
const std::array<float, 256>& LinearTable() {
    static const std::array<float, 256> table = [] {
        std::array<float, 256> t{};
        for (int i = 0; i < 256; ++i) {
            const double c = i / 255.0;
            t[static_cast<size_t>(i)] =
                static_cast<float>(c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
        }
        return t;
    }();
    return table;
}

// Averaging in linear light shows here: half black and half white is 0.5 linear, which becomes
// 188/255, not 128/255.
float ToSrgb(double linear) {
    linear = std::clamp(linear, 0.0, 1.0);
    const double c =
        linear <= 0.0031308 ? linear * 12.92 : 1.055 * std::pow(linear, 1.0 / 2.4) - 0.055;
    // Whole bytes, so the saved picture reads back as exactly these colours.
    return static_cast<float>(std::lround(c * 255.0)) / 255.0f;
}

// For each output index, the source indices it covers with their share of its area.
struct Span {
    int first = 0;
    std::vector<double> weights;
};

// The weights of one span add up to 1. For 10 pixels into 4 cells the step is 2.5, and cell 1
// covers 2.5 to 5: it starts at pixel 2 with weights 0.2, 0.4 and 0.4. When enlarging, the step is
// below 1 and several cells share a pixel, each giving it full weight if they lie inside it.
std::vector<Span> Spans(int source, int target) {
    std::vector<Span> spans(static_cast<size_t>(target));
    const double step = static_cast<double>(source) / target;
    for (int i = 0; i < target; ++i) {
        const double begin = i * step;
        const double end = (i + 1) * step;
        Span& span = spans[static_cast<size_t>(i)];
        span.first = static_cast<int>(std::floor(begin));
        // The cap at source - 1 matters when rounding puts the last `end` slightly past the edge,
        // which would otherwise add a pixel that does not exist.
        const int last = std::min(source - 1, static_cast<int>(std::ceil(end)) - 1);
        for (int s = span.first; s <= last; ++s) {
            const double overlap = std::min(end, s + 1.0) - std::max(begin, static_cast<double>(s));
            span.weights.push_back(std::max(0.0, overlap) / step);
        }
    }
    return spans;
}

}  // namespace

bool PictureScaler::IsCellChoice(int cells) {
    return std::find(std::begin(CELL_CHOICES), std::end(CELL_CHOICES), cells) !=
           std::end(CELL_CHOICES);
}

// The long side gets exactly `cells` and the other follows in proportion: 4000 x 3000 at 64 gives
// 64 x 48. A very thin picture still gets one cell, as 1000 x 3 at 64 would round to 0.
void PictureScaler::CellSize(int width, int height, int cells, int& across, int& down) {
    if (width >= height) {
        across = cells;
        down =
            std::max(1, static_cast<int>(std::lround(static_cast<double>(height) * cells / width)));
    } else {
        down = cells;
        across =
            std::max(1, static_cast<int>(std::lround(static_cast<double>(width) * cells / height)));
    }
}

Texture PictureScaler::Scale(const RgbaImage& image, int cells) {
    Job job(image, {0, 0, image.width, image.height, false}, cells);
    // With an unlimited budget both passes finish in this one call, so the result is ready to
    // take.
    job.Step(std::numeric_limits<long long>::max());
    return job.TakeResult();
}

struct PictureScaler::Job::State {
    const RgbaImage* image = nullptr;
    Region region;
    int across = 0;
    int down = 0;
    std::vector<Span> columns;
    std::vector<Span> rows;
    std::vector<double> narrow;  // premultiplied linear RGBA, `across` values per region row
    int nextRow = 0;             // of the horizontal pass
    int nextCellRow = 0;         // of the vertical pass
    bool done = false;
    Texture out;

    void Narrow(int y);
    void Widen(int y);
};

// One region row to `across` premultiplied linear RGBA values.
void PictureScaler::Job::State::Narrow(int y) {
    const std::array<float, 256>& linear = LinearTable();
    double* row = narrow.data() + static_cast<size_t>(y) * static_cast<size_t>(across) * 4;
    // In a circle, a pixel counts when its centre is in the disc.
    const double r = region.width * 0.5;
    // Distances are measured from the disc's centre. In a region 4 wide r is 2: the corner pixel's
    // centre is 1.5 away on each axis, and 4.5 exceeds 4, so it is left out; the next pixel along
    // gives 2.5 and counts.
    const double dy = y + 0.5 - r;
    for (int x = 0; x < across; ++x) {
        const Span& span = columns[static_cast<size_t>(x)];
        double sum[4] = {0, 0, 0, 0};
        for (size_t k = 0; k < span.weights.size(); ++k) {
            const int px = span.first + static_cast<int>(k);
            if (region.circle) {
                const double dx = px + 0.5 - r;
                // A skipped pixel's weight is not shared among the others, so the cell's alpha
                // drops and cells mostly outside the disc come out empty.
                if (dx * dx + dy * dy > r * r) {
                    continue;
                }
            }
            const uint8_t* p = image->Pixel(region.left + px, region.top + y);
            const double a = p[3] / 255.0;
            const double w = span.weights[k];
            // Colour is weighted by alpha, so whatever colour a fully transparent pixel holds adds
            // nothing.
            sum[0] += w * a * linear[p[0]];
            sum[1] += w * a * linear[p[1]];
            sum[2] += w * a * linear[p[2]];
            sum[3] += w * a;
        }
        for (int c = 0; c < 4; ++c) {
            row[x * 4 + c] = sum[c];
        }
    }
}

// One row of cells of the vertical pass; the bottom row of the texture is the last.
void PictureScaler::Job::State::Widen(int y) {
    const Span& span = rows[static_cast<size_t>(y)];
    for (int x = 0; x < across; ++x) {
        double sum[4] = {0, 0, 0, 0};
        for (size_t k = 0; k < span.weights.size(); ++k) {
            const double* p =
                narrow.data() +
                (static_cast<size_t>(span.first) + k) * static_cast<size_t>(across) * 4 +
                static_cast<size_t>(x) * 4;
            for (int c = 0; c < 4; ++c) {
                sum[c] += span.weights[k] * p[c];
            }
        }
        Color cell{};
        // Dividing by the alpha sum undoes the premultiplying. A cell half red and half
        // transparent has 0.5 red and 0.5 alpha, and becomes full red at alpha 1. The threshold
        // also keeps the divisor well away from zero.
        if (sum[3] >= 0.5) {
            cell = {ToSrgb(sum[0] / sum[3]), ToSrgb(sum[1] / sum[3]), ToSrgb(sum[2] / sum[3]),
                    1.0f};
        }
        out.pixels[static_cast<size_t>(down - 1 - y) * static_cast<size_t>(across) +
                   static_cast<size_t>(x)] = cell;
    }
}

PictureScaler::Job::Job(const RgbaImage& image, const Region& region, int cells)
    : _state(std::make_unique<State>()) {
    State& s = *_state;
    s.image = &image;
    s.out.name = "picture";
    // A region outside the photo, or a photo whose bytes do not match its size, scales to
    // nothing.
    const bool fits = region.left >= 0 && region.top >= 0 && region.width > 0 &&
                      region.height > 0 && region.left + region.width <= image.width &&
                      region.top + region.height <= image.height &&
                      image.rgba.size() == static_cast<size_t>(image.width) * image.height * 4;
    // A refused job starts out done, so Step returns true at once and TakeResult gives a texture
    // with no pixels.
    if (!fits || cells <= 0) {
        s.done = true;
        return;
    }
    s.region = region;
    CellSize(region.width, region.height, cells, s.across, s.down);
    s.columns = Spans(region.width, s.across);
    s.rows = Spans(region.height, s.down);
}

// These are defaulted here because State is incomplete in the header and unique_ptr needs the full
// type to delete it. A moved-from job has no state, so it may only be destroyed or assigned to.
PictureScaler::Job::~Job() = default;
PictureScaler::Job::Job(Job&&) noexcept = default;
PictureScaler::Job& PictureScaler::Job::operator=(Job&&) noexcept = default;

bool PictureScaler::Job::Step(long long budget) {
    State& s = *_state;
    if (s.done) {
        return true;
    }
    // An empty buffer marks a job not yet started; memory is taken on the first Step, not in the
    // constructor.
    if (s.narrow.empty()) {
        // Every value is written by its row's pass, so nothing needs clearing.
        s.narrow.resize(static_cast<size_t>(s.across) * static_cast<size_t>(s.region.height) * 4);
        s.out.width = s.across;
        s.out.height = s.down;
        s.out.pixels.resize(static_cast<size_t>(s.across) * static_cast<size_t>(s.down));
    }
    // At least one row a step, so every step moves on.
    const long long rowCost = std::max<long long>(1, s.region.width * PIXEL_COST);
    // The budget is tested before each row, so the last one may overrun it. A region 4000 wide
    // costs 16,000 a row, which makes 125 rows in a default step.
    while (s.nextRow < s.region.height && budget > 0) {
        s.Narrow(s.nextRow++);
        budget -= rowCost;
    }
    // Waits for every region row to be narrowed, then uses any budget left in the same step.
    while (s.nextRow >= s.region.height && s.nextCellRow < s.down && budget > 0) {
        const Span& span = s.rows[static_cast<size_t>(s.nextCellRow)];
        s.Widen(s.nextCellRow++);
        budget -= std::max<long long>(
            1, static_cast<long long>(s.across * span.weights.size()) * PIXEL_COST);
    }
    if (s.nextCellRow >= s.down) {
        // Releases the buffer early: for 64 cells across and 3000 rows it holds 768,000 doubles,
        // about 6 MB.
        s.narrow = {};
        s.done = true;
    }
    return s.done;
}

bool PictureScaler::Job::Done() const {
    return _state->done;
}

Texture PictureScaler::Job::TakeResult() {
    return std::move(_state->out);
}
