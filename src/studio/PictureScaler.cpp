/*
 * Resizes a photo to a small grid of cells by averaging the area each cell covers. CellSize sets
 * the grid, Spans works out the weights once per axis, and Scale applies them across each row and
 * then down the columns. Colours are averaged as linear light multiplied by alpha: LinearTable
 * converts on the way in, and the division by alpha and ToSrgb convert back at the end. Each cell
 * ends up either fully opaque or left at the default Color.
 */
#include "studio/PictureScaler.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

// The linear value of each sRGB byte, computed on the first call and then shared. Averaging the
// bytes themselves would make mixtures too dark: half black and half white is 0.5 in linear light,
// which ToSrgb turns into 188, not 128.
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

float ToSrgb(double linear) {
    // Rounding in the weighted sums can carry a value slightly past 1, which would otherwise give
    // a channel above 255.
    linear = std::clamp(linear, 0.0, 1.0);
    const double c =
        linear <= 0.0031308 ? linear * 12.92 : 1.055 * std::pow(linear, 1.0 / 2.4) - 0.055;
    // Whole bytes, so the saved picture reads back as exactly these colours.
    return static_cast<float>(std::lround(c * 255.0)) / 255.0f;
}

// For each output index, the source indices it covers with their share of its area.
struct Span {
    // `weights[k]` belongs to source index first + k.
    int first = 0;
    std::vector<double> weights;
};

// Splits `source` pixels evenly over `target` outputs, with weights that add up to 1 apart from
// rounding. For 5 pixels onto 2 the step is 2.5: output 0 gets pixels 0, 1 and 2 with weights 0.4,
// 0.4 and 0.2, and output 1 gets pixels 2, 3 and 4 with 0.2, 0.4 and 0.4. It also works for
// enlarging, where a span can lie within one pixel. `target` must be above 0.
std::vector<Span> Spans(int source, int target) {
    std::vector<Span> spans(static_cast<size_t>(target));
    const double step = static_cast<double>(source) / target;
    for (int i = 0; i < target; ++i) {
        const double begin = i * step;
        const double end = (i + 1) * step;
        Span& span = spans[static_cast<size_t>(i)];
        span.first = static_cast<int>(std::floor(begin));
        // Rounding can put `end` a little above `source`, and its ceiling would then name a pixel
        // that does not exist; the cap prevents that.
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

// The long side gets exactly `cells` and the short side is rounded in proportion: 4000 x 3000 at
// 64 gives 64 x 48. A very thin photo, such as 1000 x 5 at 32, would round to 0 and is raised to
// 1.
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
    Texture out;
    out.name = "picture";
    if (image.width <= 0 || image.height <= 0 || cells <= 0) {
        return out;
    }
    int across = 0;
    int down = 0;
    CellSize(image.width, image.height, cells, across, down);
    // The weights depend on the column or the row alone, so the two axes can be averaged one after
    // the other with the same result as averaging whole rectangles, at far less work.
    const std::vector<Span> columns = Spans(image.width, across);
    const std::vector<Span> rows = Spans(image.height, down);
    const std::array<float, 256>& linear = LinearTable();

    // Horizontal pass: each source row to `across` premultiplied linear RGBA values.
    std::vector<double> narrow(static_cast<size_t>(across) * static_cast<size_t>(image.height) * 4,
                               0.0);
    for (int y = 0; y < image.height; ++y) {
        double* row = narrow.data() + static_cast<size_t>(y) * static_cast<size_t>(across) * 4;
        for (int x = 0; x < across; ++x) {
            const Span& span = columns[static_cast<size_t>(x)];
            double sum[4] = {0, 0, 0, 0};
            for (size_t k = 0; k < span.weights.size(); ++k) {
                const uint8_t* p = image.Pixel(span.first + static_cast<int>(k), y);
                // Weighting colour by alpha keeps hidden colour out of the average. An opaque red
                // pixel beside a fully transparent green one sums to red 0.5 and alpha 0.5, and
                // the later division gives pure red.
                const double a = p[3] / 255.0;
                const double w = span.weights[k];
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
    // Vertical pass, writing the bottom row first.
    out.width = across;
    out.height = down;
    out.pixels.assign(static_cast<size_t>(across) * static_cast<size_t>(down), Color{});
    for (int y = 0; y < down; ++y) {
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
            // A cell is stitched or not, with nothing in between, so an average alpha of one half
            // decides. The threshold also keeps the divisor well away from zero.
            if (sum[3] >= 0.5) {
                cell = {ToSrgb(sum[0] / sum[3]), ToSrgb(sum[1] / sum[3]), ToSrgb(sum[2] / sum[3]),
                        1.0f};
            }
            // `y` counts from the photo's top but texture row 0 is the bottom, so the top row is
            // stored at index down - 1.
            out.pixels[static_cast<size_t>(down - 1 - y) * static_cast<size_t>(across) +
                       static_cast<size_t>(x)] = cell;
        }
    }
    return out;
}
