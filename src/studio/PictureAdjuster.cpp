/*
 * Works out a frame inside a photo, copies it out, and shifts the tone of cells in CIELAB. Crop
 * takes its rectangle from Frame, so a caller that asks Frame directly gets the same pixels that
 * Crop cuts. Tone is independent of both and changes its texture in place, one cell at a time,
 * with no state kept between calls. Colours pushed outside sRGB are drawn back by a search that
 * uses Displayable as its test.
 */
#include "studio/PictureAdjuster.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "studio/CieLab.h"

namespace {

// True when `lab`, as the clamped sRGB channels it gave, is still itself.
bool Displayable(const CieLab& lab, double r, double g, double b) {
    const CieLab back = CieLab::FromSrgb(r, g, b);
    const double dl = back.L - lab.L, da = back.a - lab.a, db = back.b - lab.b;
    // The limit is a squared distance, so a round trip may drift by up to half a CIELAB unit
    // before the colour counts as clipped.
    return dl * dl + da * da + db * db < 0.25;
}

}  // namespace

void PictureAdjuster::Frame(int width, int height, const Adjustments& adjustments, int& left,
                            int& top, int& frameWidth, int& frameHeight) {
    const double zoom = std::clamp(adjustments.zoom, 1.0, MAX_ZOOM);
    double w = width;
    double h = height;
    if (adjustments.crop != Shape::Original) {
        // Example: 4000 x 3000, square, zoom 2 gives a side of 3000 / 2 = 1500; a centreX of 0.9
        // asks for left 3600 - 750 = 2850, which the clamp below pulls back to 4000 - 1500 = 2500.
        w = h = std::min(width, height);
    }
    frameWidth = std::max(1, static_cast<int>(std::lround(w / zoom)));
    frameHeight = std::max(1, static_cast<int>(std::lround(h / zoom)));
    const double cx = std::clamp(adjustments.centreX, 0.0, 1.0) * width;
    const double cy = std::clamp(adjustments.centreY, 0.0, 1.0) * height;
    // The inner max keeps the upper bound from dropping below 0, which clamp requires, when a size
    // of 0 still gives a frame of 1.
    left = std::clamp(static_cast<int>(std::lround(cx - frameWidth * 0.5)), 0,
                      std::max(0, width - frameWidth));
    top = std::clamp(static_cast<int>(std::lround(cy - frameHeight * 0.5)), 0,
                     std::max(0, height - frameHeight));
}

RgbaImage PictureAdjuster::Crop(const RgbaImage& photo, const Adjustments& adjustments) {
    if (photo.width <= 0 || photo.height <= 0 ||
        photo.rgba.size() != static_cast<size_t>(photo.width) * photo.height * 4) {
        return photo;
    }
    int left = 0, top = 0, w = 0, h = 0;
    Frame(photo.width, photo.height, adjustments, left, top, w, h);
    RgbaImage out;
    out.width = w;
    out.height = h;
    out.rgba.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    for (int y = 0; y < h; ++y) {
        std::memcpy(out.rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(w) * 4,
                    photo.Pixel(left, top + y), static_cast<size_t>(w) * 4);
    }
    if (adjustments.crop == Shape::Circle) {
        // A pixel is in the disc when its centre is.
        const double r = w * 0.5;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const double dx = x + 0.5 - r;
                const double dy = y + 0.5 - r;
                if (dx * dx + dy * dy > r * r) {
                    std::memset(out.rgba.data() + (static_cast<size_t>(y) * static_cast<size_t>(w) +
                                                   static_cast<size_t>(x)) *
                                                      4,
                                0, 4);
                }
            }
        }
    }
    return out;
}

void PictureAdjuster::Tone(Texture& cells, const Adjustments& adjustments) {
    if (!adjustments.Tones()) {
        return;
    }
    auto percent = [](int p) { return std::clamp(p, MIN_PERCENT, MAX_PERCENT) / 100.0; };
    const double lift = percent(adjustments.brightness) * 50.0;
    const double spread = 1.0 + percent(adjustments.contrast);
    const double chroma = 1.0 + percent(adjustments.saturation);
    for (Color& c : cells.pixels) {
        if (c.a <= 0) {
            continue;
        }
        CieLab lab = CieLab::FromSrgb(c.r, c.g, c.b);
        // Contrast is applied before the lift, so the lift is not scaled: L 70 with contrast 50
        // and brightness 20 gives 20 * 1.5 + 50 + 10 = 90.
        lab.L = std::clamp((lab.L - 50.0) * spread + 50.0 + lift, 0.0, 100.0);
        lab.a *= chroma;
        lab.b *= chroma;
        double r = 0, g = 0, b = 0;
        lab.ToSrgb(r, g, b);
        if (!Displayable(lab, r, g, b)) {
            // Beyond the screen's colours: less chroma, the lightness and hue kept, rather than
            // the channels clipped (which turns a light blue cyan).
            double low = 0, high = 1;
            for (int i = 0; i < 12; ++i) {
                const double mid = (low + high) * 0.5;
                const CieLab trial{lab.L, lab.a * mid, lab.b * mid};
                trial.ToSrgb(r, g, b);
                (Displayable(trial, r, g, b) ? low : high) = mid;
            }
            // The last trial may have been one that failed, so the channels are computed again
            // from low, the largest share that passed.
            CieLab{lab.L, lab.a * low, lab.b * low}.ToSrgb(r, g, b);
        }
        c.r = static_cast<float>(r);
        c.g = static_cast<float>(g);
        c.b = static_cast<float>(b);
    }
}
