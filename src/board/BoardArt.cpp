/*
 * Computes the cell and label pictures pixel by pixel and packs them into one atlas. The square
 * and the cross are shading functions of a point in 0..1, which one supersampling loop averages
 * into pixels; labels are instead copied from rendered text or built from blocks of a bitmap
 * glyph. The constructor adds its whole starting set before a single atlas build. Later requests
 * go through the same caches, so they draw what is new and rebuild the atlas when something was
 * added.
 */
#include "board/BoardArt.h"

#include <algorithm>
#include <cmath>

#include "board/BitmapFont.h"
#include "engine/Log.h"
#include "engine/render/Renderer.h"
#include "engine/text/TextEngine.h"

namespace {

constexpr float PI = 3.14159265f;
// Samples per pixel side: the art is drawn supersampled, so edges come out smooth.
constexpr int SUPERSAMPLE = 4;

struct Vec2f {
    float x, y;
};

float Dot(Vec2f a, Vec2f b) {
    return a.x * b.x + a.y * b.y;
}

// The characters of a UTF-8 label, one string each.
std::vector<std::string_view> Characters(std::string_view label) {
    // Cuts before every byte that is not a UTF-8 continuation byte, so the two bytes D0 96 come
    // out as one entry. The views point into the caller's label and must not outlive it. An empty
    // label gives an empty list.
    std::vector<std::string_view> characters;
    size_t i = 0;
    while (i < label.size()) {
        size_t next = i + 1;
        while (next < label.size() && (static_cast<unsigned char>(label[next]) & 0xC0) == 0x80) {
            ++next;  // continuation bytes
        }
        characters.push_back(label.substr(i, next - i));
        i = next;
    }
    return characters;
}

// Eases from 0 at edge0 to 1 at edge1 with flat ends; between 0.06 and 0.11, x = 0.085 gives t =
// 0.5 and a result of 0.5. The edges must differ, since their difference is the divisor.
float SmoothStep(float edge0, float edge1, float x) {
    float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// Where a point lies against one thread leg from `a` to `b`.
struct LegHit {
    float distance;  // from the leg's centre line
    float along;     // 0 .. 1 from a to b
    float side;      // towards the light (> 0) or away from it, in units of the half width
};

// Projects p onto the leg and measures from the nearest point. Clamping t to 0..1 makes points
// past an end measure to that end, which gives the thread round tips. The two ends must differ, or
// the division by the squared length has no meaning.
LegHit AgainstLeg(Vec2f p, Vec2f a, Vec2f b, float halfWidth) {
    static const Vec2f light = [] {
        Vec2f l{-0.55f, 0.83f};  // from the upper left
        float n = std::sqrt(Dot(l, l));
        return Vec2f{l.x / n, l.y / n};
    }();
    Vec2f d{b.x - a.x, b.y - a.y};
    Vec2f ap{p.x - a.x, p.y - a.y};
    float t = std::clamp(Dot(ap, d) / Dot(d, d), 0.0f, 1.0f);
    Vec2f off{p.x - (a.x + d.x * t), p.y - (a.y + d.y * t)};
    return {std::sqrt(Dot(off, off)), t, Dot(off, light) / halfWidth};
}

// Brightness of a twisted thread at a point of a leg: a round strand lit from the upper left,
// with the diagonal ridges of its twist.
float ThreadShade(const LegHit& hit, float halfWidth, float legLength) {
    // The clamp keeps 1 - u * u from going negative for points outside the thread.
    float u = std::clamp(hit.distance / halfWidth, 0.0f, 1.0f);
    // Profile of a round strand: 0.95 on the centre line, falling to 0.52 at the rim.
    float round = 0.52f + 0.43f * std::sqrt(1 - u * u);
    // One ridge per 0.13 of length, so a leg about 0.99 long shows between seven and eight. The
    // sideways term shifts the phase across the thread, which slants the ridges; without it they
    // would run straight across.
    float twist = hit.along * legLength / 0.13f + hit.side * 0.45f;
    float ridges = 0.9f + 0.1f * (0.5f + 0.5f * std::cos(2 * PI * twist));
    // A bell curve centred at 0.35 of the half width towards the light, so the shine sits off the
    // centre line. Added to the strand's brightness it can pass 1, hence the clamp below.
    float highlight = 0.3f * std::exp(-((hit.side - 0.35f) / 0.32f) * ((hit.side - 0.35f) / 0.32f));
    return std::clamp(round * ridges + highlight, 0.0f, 1.0f);
}

// Straight-alpha "over" on premultiplied accumulators.
struct Sample {
    float r = 0, g = 0, b = 0, a = 0;  // premultiplied
    // Puts a new layer on top of what is there, so callers paint from the bottom up. Grey comes in
    // unmultiplied: a 0.3 black shadow followed by grey 0.8 at alpha 0.5 leaves r = 0.4 and a =
    // 0.5 + 0.3 * 0.5 = 0.65.
    void Over(float grey, float alpha) {
        r = grey * alpha + r * (1 - alpha);
        g = grey * alpha + g * (1 - alpha);
        b = grey * alpha + b * (1 - alpha);
        a = alpha + a * (1 - alpha);
    }
};

Texture Blank(std::string name, int px, Color fill) {
    Texture t;
    t.name = std::move(name);
    t.width = px;
    t.height = px;
    t.pixels.assign(static_cast<size_t>(px) * static_cast<size_t>(px), fill);
    return t;
}

// Averages SUPERSAMPLE² samples of `shade` (which gets a point in 0..1 of the picture, y up)
// into every pixel.
template <class Shade>
void Render(Texture& t, Shade&& shade) {
    // The width serves for both directions, so the texture has to be square.
    const int px = t.width;
    const float step = 1.0f / static_cast<float>(px * SUPERSAMPLE);
    for (int y = 0; y < px; ++y) {
        for (int x = 0; x < px; ++x) {
            Sample sum;
            for (int sy = 0; sy < SUPERSAMPLE; ++sy) {
                for (int sx = 0; sx < SUPERSAMPLE; ++sx) {
                    // Samples sit at the centres of their sub-squares: at 96 pixels there are 384
                    // per side, the first at 0.5 / 384.
                    Vec2f p{(static_cast<float>(x * SUPERSAMPLE + sx) + 0.5f) * step,
                            (static_cast<float>(y * SUPERSAMPLE + sy) + 0.5f) * step};
                    Sample s = shade(p);
                    // The sums stay premultiplied, so empty samples add no black to the colour of
                    // an edge pixel.
                    sum.r += s.r;
                    sum.g += s.g;
                    sum.b += s.b;
                    sum.a += s.a;
                }
            }
            const float n = static_cast<float>(SUPERSAMPLE * SUPERSAMPLE);
            float a = sum.a / n;
            Color c{0, 0, 0, 0};
            // Back to straight alpha. With half the samples opaque white and half empty, the
            // averages are 0.5 and 0.5, and the division restores white at alpha 0.5. A pixel with
            // no cover skips the division by zero and stays transparent.
            if (a > 0) {
                c = {std::clamp(sum.r / n / a, 0.0f, 1.0f), std::clamp(sum.g / n / a, 0.0f, 1.0f),
                     std::clamp(sum.b / n / a, 0.0f, 1.0f), std::clamp(a, 0.0f, 1.0f)};
            }
            t.pixels[static_cast<size_t>(y) * static_cast<size_t>(px) + static_cast<size_t>(x)] = c;
        }
    }
}

}  // namespace

Texture BoardArt::MakeSquare(int px) {
    Texture t = Blank("cell-square", std::max(1, px), Color{1, 1, 1, 1});
    Render(t, [](Vec2f p) {
        // Even-weave cloth: faint bands of the warp and weft, and a hole at every corner where
        // the needle goes through.
        float weave = 0.985f + 0.015f * std::cos(2 * PI * p.x * 4) * std::cos(2 * PI * p.y * 4);
        // Distances to the nearest sides fold the four corners into one, so a single test draws a
        // quarter hole in each; adjoining squares complete the circle. The weave has four whole
        // periods per side and therefore also runs on across the seam.
        float cx = std::min(p.x, 1 - p.x);
        float cy = std::min(p.y, 1 - p.y);
        float corner = std::sqrt(cx * cx + cy * cy);
        // Darkens to 0.7 within 0.06 of a corner and leaves the cloth untouched from 0.11
        // outwards.
        float hole = 1 - 0.3f * (1 - SmoothStep(0.06f, 0.11f, corner));
        Sample s;
        s.Over(weave * hole, 1);
        return s;
    });
    return t;
}

Texture BoardArt::MakeCross(int px) {
    Texture t = Blank("cell-cross", std::max(1, px), Color{0, 0, 0, 0});
    constexpr float MARGIN = 0.15f;
    constexpr float HALF_WIDTH = 0.118f;
    const Vec2f bottomA{MARGIN, 1 - MARGIN}, bottomB{1 - MARGIN, MARGIN};  // "\" goes first
    const Vec2f topA{MARGIN, MARGIN}, topB{1 - MARGIN, 1 - MARGIN};        // "/" lies on top
    // Must follow the end points above, because the spacing of the twist is computed from it.
    const float legLength = std::sqrt(2.0f) * (1 - 2 * MARGIN);
    const float edge = 1.0f / static_cast<float>(std::max(1, px));  // one pixel of soft edge
    Render(t, [&](Vec2f p) {
        Sample s;
        // A soft shadow of the whole cross on the cloth, a little down and right.
        Vec2f shadowAt{p.x - 0.025f, p.y + 0.035f};
        // Taking the nearer leg treats the cross as one shape, so the shadow is not doubled where
        // the legs meet. The sample point is shifted up and left, which moves the shadow down and
        // right.
        float shadowDistance = std::min(AgainstLeg(shadowAt, bottomA, bottomB, HALF_WIDTH).distance,
                                        AgainstLeg(shadowAt, topA, topB, HALF_WIDTH).distance);
        float shadow = 1 - SmoothStep(HALF_WIDTH - 0.02f, HALF_WIDTH + 0.05f, shadowDistance);
        // Goes in first, so both threads cover it; the bottom leg and then the top one must follow
        // in that order.
        s.Over(0, 0.3f * shadow);

        LegHit bottom = AgainstLeg(p, bottomA, bottomB, HALF_WIDTH);
        LegHit top = AgainstLeg(p, topA, topB, HALF_WIDTH);
        // The soft edge lies inside the half width, so smoothing does not make the thread fatter.
        float bottomCover = 1 - SmoothStep(HALF_WIDTH - edge, HALF_WIDTH, bottom.distance);
        if (bottomCover > 0) {
            float shade = ThreadShade(bottom, HALF_WIDTH, legLength);
            // The top leg throws a narrow shadow on the one beneath it.
            float underTop = 1 - SmoothStep(HALF_WIDTH, HALF_WIDTH * 1.6f, top.distance);
            // Darkest right beside the top leg, at 0.65 of the brightness, and gone at 1.6 half
            // widths from its centre line.
            shade *= 1 - 0.35f * underTop;
            s.Over(shade, bottomCover);
        }
        float topCover = 1 - SmoothStep(HALF_WIDTH - edge, HALF_WIDTH, top.distance);
        if (topCover > 0) {
            s.Over(ThreadShade(top, HALF_WIDTH, legLength), topCover);
        }
        return s;
    });
    return t;
}

Texture BoardArt::MakeFontLabel(std::string_view label, int px, TextEngine& text) {
    TextStyle style;
    // Multiplying before dividing keeps the proportion in whole numbers: 62 * 48 / 96 gives 31 for
    // a 48-pixel picture.
    style.fontSizePx = LABEL_FONT_PX * px / LABEL_PX;
    if (Characters(label).size() > 1) {
        style.fontSizePx = style.fontSizePx * 3 / 5;  // two letters side by side fit the cell
    }
    style.bold = true;
    style.align = TextAlign::Center;
    style.verticalAlign = TextVerticalAlign::Middle;
    style.wrap = false;
    TextImage image = text.Render(label, style, 0, 0);
    // The ink box starts inside out, so the first inked pixel sets all four sides, and x1 still at
    // -1 afterwards means there was none.
    int x0 = image.width, y0 = image.height, x1 = -1, y1 = -1;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (image.AlphaAt(x, y) > 0) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
        }
    }
    if (x1 < 0) {
        // LabelSprite recognises this empty texture by its zero width and turns to the bitmap
        // font.
        return {};  // no ink: the engine has no glyph for it
    }
    // Centred on the ink, not on the line box, so capitals and digits sit in the cell's middle.
    Texture t = Blank("label-" + std::string(label), px, Color{1, 1, 1, 0});
    // Ink in columns 20 to 59 of a 96-pixel picture gives (96 - 40) / 2 - 20 = 8, so it lands in
    // 28 to 67 with 28 free columns on either side.
    const int offsetX = (px - (x1 - x0 + 1)) / 2 - x0;
    const int offsetY = (px - (y1 - y0 + 1)) / 2 - y0;
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            int tx = x + offsetX;
            int ty = y + offsetY;
            // Ink larger than the picture gets a negative start and is cropped at the borders
            // instead of writing outside the pixels.
            if (tx >= 0 && ty >= 0 && tx < px && ty < px) {
                // Only alpha is written. The colour stays white even where nothing is inked, so
                // linear filtering brings no dark fringe into the glyph edges.
                t.pixels[static_cast<size_t>(ty) * static_cast<size_t>(px) +
                         static_cast<size_t>(tx)]
                    .a = static_cast<float>(image.AlphaAt(x, y)) / 255.0f;
            }
        }
    }
    return t;
}

Texture BoardArt::MakeBitmapLabel(std::string_view label, int px) {
    // At least one pixel per glyph row, so the glyph fits in height even with the smallest block
    // and `bottom` cannot go negative. The picture may thus be larger than asked.
    px = std::max(BitmapFont::GLYPH_HEIGHT, px);
    Texture t = Blank("label-" + std::string(label), px, Color{1, 1, 1, 0});
    const std::vector<std::string_view> characters = Characters(label);
    // An empty label counts as one character to keep `columns` positive; with zero it would be -1.
    // The drawing loop then has nothing to do.
    const int count = std::max(1, static_cast<int>(characters.size()));
    // Whole-pixel blocks about half a cell tall, the glyphs a block apart; a longer label gets
    // smaller blocks so it keeps within the cell.
    const int advance = BitmapFont::GLYPH_WIDTH + 1;
    // The last glyph needs no gap after it, hence the minus one.
    const int columns = count * advance - 1;
    // At 96 pixels the glyph rows share 49 pixels and the columns 81; the smaller whole quotient
    // wins, but never less than one pixel.
    const int block =
        std::max(1, std::min(px * 52 / 100 / BitmapFont::GLYPH_HEIGHT, px * 85 / 100 / columns));
    const int w = columns * block;
    const int h = BitmapFont::GLYPH_HEIGHT * block;
    // A label too wide even at one pixel per block starts at the left border, and the tx test
    // below cuts off its right end.
    const int left = std::max(0, (px - w) / 2);
    const int bottom = (px - h) / 2;
    for (int c = 0; c < static_cast<int>(characters.size()); ++c) {
        const std::string_view character = characters[static_cast<size_t>(c)];
        const bool known = BitmapFont::Glyph(character) != nullptr;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < BitmapFont::GLYPH_WIDTH * block; ++x) {
                int gx = x / block;
                int gy = BitmapFont::GLYPH_HEIGHT - 1 - y / block;  // glyph rows run top down
                bool ink = known ? BitmapFont::Ink(character, gx, gy)
                                 : (gx == 0 || gy == 0 || gx == BitmapFont::GLYPH_WIDTH - 1 ||
                                    gy == BitmapFont::GLYPH_HEIGHT - 1);
                const int tx = left + c * advance * block + x;
                if (ink && tx < px) {
                    t.pixels[static_cast<size_t>(bottom + y) * static_cast<size_t>(px) +
                             static_cast<size_t>(tx)]
                        .a = 1;
                }
            }
        }
    }
    return t;
}

// Finds or draws the sprite of a label. The cache goes by text, so a label found in both alphabets
// is drawn, counted and warned about once. It adds to the atlas without building it; the caller
// does that after its last label.
SpritePtr BoardArt::LabelSprite(const std::string& label, TextEngine* text) {
    for (const auto& [known, sprite] : _labels) {
        if (known == label) {
            return sprite;
        }
    }
    Texture picture;
    if (text) {
        picture = MakeFontLabel(label, LABEL_PX, *text);
    }
    if (picture.width > 0) {
        ++_labelsFromFont;
    } else {
        if (text) {
            Log::Warning(
                FormatText("The interface font has no glyph for the label '{0}'; it is "
                           "drawn from the built-in font",
                           {label}));
        } else {
            for (std::string_view character : Characters(label)) {
                if (BitmapFont::Glyph(character) == nullptr) {
                    Log::Warning(
                        FormatText("The built-in font has no glyph for the label '{0}'", {label}));
                    // One warning covers the label, however many of its characters are unknown.
                    break;
                }
            }
        }
        picture = MakeBitmapLabel(label, LABEL_PX);
        ++_labelsFromBitmap;
    }
    SpritePtr sprite = _atlas->Add(picture, static_cast<float>(LABEL_PX));
    _labels.emplace_back(label, sprite);
    return sprite;
}

BoardArt::BoardArt(Renderer* renderer, TextEngine* text,
                   const std::vector<std::string>& latinLabels,
                   const std::vector<std::string>& cyrillicLabels, SymbolPainter symbols)
    : _text(text),
      _painter(std::move(symbols)),
      _atlas(std::make_unique<SpriteAtlas>(renderer, TextureFilter::Linear)) {
    _square = _atlas->Add(MakeSquare(CELL_PX), static_cast<float>(CELL_PX));
    _cross = _atlas->Add(MakeCross(CELL_PX), static_cast<float>(CELL_PX));
    for (const std::string& label : latinLabels) {
        _numbersEN.push_back(LabelSprite(label, text));
    }
    for (const std::string& label : cyrillicLabels) {
        _numbersRU.push_back(LabelSprite(label, text));
    }
    // An empty std::function throws when called, so both painters are tested before use.
    if (_painter.symbol) {
        // Stored under their palette position, where SymbolsFor later finds them and does not draw
        // them again.
        for (int k = 0; k < _painter.shapeCount; ++k) {
            _symbols[static_cast<size_t>(k)] =
                _atlas->Add(_painter.symbol(k, LABEL_PX), static_cast<float>(LABEL_PX));
        }
    }
    if (_painter.check) {
        _check = _atlas->Add(_painter.check(LABEL_PX), static_cast<float>(LABEL_PX));
    }
    // Comes after all the additions, so start-up costs one build and not one per picture.
    _atlas->Build();
}

BoardArt::BoardArt(Renderer* renderer, TextEngine* text,
                   const std::vector<std::string>& latinLabels,
                   const std::vector<std::string>& cyrillicLabels)
    : BoardArt(renderer, text, latinLabels, cyrillicLabels, SymbolPainter{}) {}

std::vector<SpritePtr> BoardArt::LabelsFor(const std::vector<std::string>& labels) {
    // The cache only grows, so a changed size after the loop means that new pictures await a
    // build. Repeated labels in the request share one sprite.
    const size_t known = _labels.size();
    std::vector<SpritePtr> sprites;
    sprites.reserve(labels.size());
    for (const std::string& label : labels) {
        sprites.push_back(LabelSprite(label, _text));
    }
    if (_labels.size() != known) {
        _atlas->Build();
    }
    return sprites;
}

std::vector<SpritePtr> BoardArt::SymbolsFor(size_t count) {
    std::vector<SpritePtr> sprites;
    if (!_painter.symbol) {
        // Null entries keep the result as long as the request, so callers can still index it by
        // palette position.
        sprites.resize(count);
        return sprites;
    }
    sprites.reserve(count);
    bool added = false;
    for (size_t k = 0; k < count; ++k) {
        // Indexing the map creates a null entry for a position not seen before, and the reference
        // lets the new sprite be stored straight into it. With 12 shapes from start-up and a count
        // of 14, only positions 12 and 13 are drawn, followed by one build.
        SpritePtr& sprite = _symbols[k];
        if (!sprite) {
            sprite = _atlas->Add(_painter.symbol(static_cast<int>(k), LABEL_PX),
                                 static_cast<float>(LABEL_PX));
            added = true;
        }
        sprites.push_back(sprite);
    }
    if (added) {
        _atlas->Build();
    }
    return sprites;
}
