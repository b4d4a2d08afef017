/*
 * Renders a string through the text engine into a cached texture and draws it as one quad. The
 * setters raise _dirty; PrepareDraw works out the pixel sizes and renders again when they or
 * another recorded value differ from the last render. AppendQuads then places the image in the box
 * without changing the text, so it relies on PrepareDraw having run first. A zero texture handle
 * or image size means there is nothing to draw.
 */
#include "engine/ui/UiText.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/Scene.h"
#include "engine/Texture.h"
#include "engine/text/TextEngine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiMeshBuilder.h"
#include "engine/ui/UiTextGroup.h"

UiText::UiText() {
    _style.fontSizePx = static_cast<int>(_fontSize);
}

UiText::~UiText() = default;

void UiText::SetText(std::string_view text) {
    if (text != _text) {
        _text = std::string(text);
        _dirty = true;
    }
}

void UiText::SetFontSize(float size) {
    if (size != _fontSize) {
        _fontSize = size;
        _dirty = true;
    }
}

void UiText::SetBestFit(float minSize) {
    if (minSize != _bestFitMin) {
        _bestFitMin = minSize;
        _dirty = true;
    }
}

void UiText::SetStyle(const TextStyle& style) {
    _style = style;
    _dirty = true;
}

void UiText::SetAlignment(TextAlign align, TextVerticalAlign verticalAlign) {
    if (align != _style.align || verticalAlign != _style.verticalAlign) {
        _style.align = align;
        _style.verticalAlign = verticalAlign;
        _dirty = true;
    }
}

void UiText::SetWrap(bool wrap) {
    if (wrap != _style.wrap) {
        _style.wrap = wrap;
        _dirty = true;
    }
}

void UiText::SetBold(bool bold) {
    if (bold != _style.bold) {
        _style.bold = bold;
        _dirty = true;
    }
}

// Sets only the text's side of the link. UiTextGroup::Add also records the text as a member;
// without that it would draw at the group's size but have no say in it.
void UiText::SetGroup(std::shared_ptr<UiTextGroup> group) {
    _group = std::move(group);
    _dirty = true;
}

void UiText::SetLanguage(std::string language) {
    if (language != _style.language) {
        _style.language = std::move(language);
        _dirty = true;
    }
}

namespace {
int RoundPx(float v) {
    return static_cast<int>(std::lround(v));
}

// Maps four bytes per pixel from 0..255 to 0..1. It reads width * height * 4 bytes unchecked;
// PrepareDraw tests the buffer's length before calling it.
Texture ToTexture(const TextImage& image) {
    Texture texture;
    texture.name = "ui-text";
    texture.width = image.width;
    texture.height = image.height;
    texture.pixels.resize(static_cast<size_t>(image.width) * static_cast<size_t>(image.height));
    constexpr float k = 1.0f / 255.0f;
    for (size_t i = 0; i < texture.pixels.size(); ++i) {
        const uint8_t* p = &image.pixels[i * 4];
        texture.pixels[i] = Color{p[0] * k, p[1] * k, p[2] * k, p[3] * k};
    }
    return texture;
}
}  // namespace

// Measures in pixels and divides back: at scale 2 a 32-unit font is measured at 64 px, and a
// result of 300 by 80 px returns 150 by 40 units. Best fit and the group play no part.
Vec2 UiText::PreferredSize() const {
    TextEngine* engine = GetScene().GetServices().text;
    RectTransform* rect = Rect();
    if (!engine || !rect || _text.empty()) {
        return {};
    }
    // Measured at the pixel size it is drawn at, so the size matches the rendered text.
    float s = std::abs(rect->ScreenTransform().scale.y);
    if (s <= 0) {
        s = 1;
    }
    TextStyle style = _style;
    style.fontSizePx = std::max(1, RoundPx(_fontSize * s));
    int boxW = _style.wrap ? RoundPx(rect->Rect().width * s) : 0;
    Vec2 px = engine->Measure(_text, style, boxW);
    return {px.x / s, px.y / s};
}

void UiText::PrepareDraw(const UiDrawContext& context) {
    if (!context.renderer || !context.text) {
        return;
    }
    if (_texture && _textureOwner.Get() != context.renderer) {
        // The renderer that held the texture is gone or another one draws now.
        ReleaseTexture();
    }
    float sx = std::abs(context.toScreen.scale.x), sy = std::abs(context.toScreen.scale.y);
    int boxW = RoundPx(context.rect.width * sx);
    int boxH = RoundPx(context.rect.height * sy);
    int fontPx = RoundPx(_fontSize * sy);
    const int revision = context.text->Revision();
    UiTextGroup::Shared shared;
    // Asked before the cache test, because a change in another member can alter the shared size
    // while this text itself is untouched.
    if (_group) {
        shared = _group->Resolve(*context.text);
    }
    if (!_dirty && fontPx == _renderedFontPx && boxW == _renderedBoxW && boxH == _renderedBoxH &&
        revision == _renderedRevision && shared.fontPx == _renderedGroupPx &&
        shared.wrap == _renderedGroupWrap) {
        return;
    }
    // Recorded before the early exits below, so an empty text or a render without an image is not
    // tried again each frame until something changes.
    _dirty = false;
    _renderedRevision = revision;
    _renderedGroupPx = shared.fontPx;
    _renderedGroupWrap = shared.wrap;
    _renderedFontPx = fontPx;
    _renderedBoxW = boxW;
    _renderedBoxH = boxH;
    // A tiny scale can round the font to 0 px (32 units at 0.01 gives 0.32). The texture is kept
    // for a later render; the zero image size stops the drawing.
    if (_text.empty() || fontPx < 1) {
        _imageW = _imageH = 0;
        _lineCount = 0;
        _overflowed = false;
        return;
    }
    TextStyle style = _style;
    style.fontSizePx = fontPx;
    _renderedFontSize = _fontSize;
    // The group outranks best fit. The text never grows past its own asked size, even if the
    // shared one is larger.
    if (_group && shared.fontPx > 0) {
        // The size the group's members share, one line or two.
        style.fontSizePx = std::min(shared.fontPx, fontPx);
        style.wrap = style.wrap || shared.wrap;
        _renderedFontSize = sy > 0 ? static_cast<float>(style.fontSizePx) / sy : _fontSize;
    } else if (_bestFitMin > 0 && boxW > 0 && boxH > 0) {
        // The largest pixel size from the minimum up to the asked one whose text fits the box.
        auto fits = [&](int px) {
            TextStyle trial = _style;
            trial.fontSizePx = px;
            const Vec2 size = context.text->Measure(_text, trial, _style.wrap ? boxW : 0);
            return size.x <= static_cast<float>(boxW) && size.y <= static_cast<float>(boxH);
        };
        // Binary search, assuming that sizes below a fitting one fit too. The minimum itself is
        // not tested, so a text too big even there is still rendered at it and may overflow.
        if (!fits(fontPx)) {
            int lo = std::max(1, RoundPx(_bestFitMin * sy));
            int hi = fontPx;
            while (lo < hi) {
                // Rounds up so the range shrinks: with lo 10 and hi 11, rounding down would try 10
                // and, if it fits, repeat forever.
                const int mid = (lo + hi + 1) / 2;
                if (fits(mid)) {
                    lo = mid;
                } else {
                    hi = mid - 1;
                }
            }
            // A minimum above the asked size skips the loop, and the asked size wins here.
            style.fontSizePx = std::min(lo, fontPx);
            _renderedFontSize = sy > 0 ? static_cast<float>(style.fontSizePx) / sy : _fontSize;
        }
    }
    TextImage image = context.text->Render(_text, style, boxW, boxH);
    _lineCount = image.lineCount;
    _overflowed = image.overflowed;
    if (image.Empty() ||
        image.pixels.size() < static_cast<size_t>(image.width) * image.height * 4) {
        _imageW = _imageH = 0;
        return;
    }
    ::Texture texture = ToTexture(image);
    // Updating keeps the handle, so quads that already refer to it stay valid when the image size
    // is the same.
    if (_texture) {
        context.renderer->UpdateTexture(_texture, texture);
    } else {
        _texture = context.renderer->CreateTexture(texture, TextureFilter::Linear);
        _textureOwner = _texture ? Ref<Renderer>(context.renderer) : Ref<Renderer>();
    }
    _imageW = _texture ? image.width : 0;
    _imageH = _texture ? image.height : 0;
}

void UiText::AppendQuads(const UiDrawContext& context, UiMeshBuilder& mesh) const {
    Color tint = TintFor(context);
    if (_texture == 0 || _imageW <= 0 || _imageH <= 0 || tint.a <= 0) {
        return;
    }
    UiRect box = context.toScreen.Apply(context.rect);
    auto iw = static_cast<float>(_imageW), ih = static_cast<float>(_imageH);
    // Where the image sits in the box, counted in unmirrored text space from the lower left.
    float ox = 0, oy = 0;
    switch (_style.align) {
        case TextAlign::Left:
            ox = 0;
            break;
        case TextAlign::Center:
            ox = (box.width - iw) * 0.5f;
            break;
        case TextAlign::Right:
            ox = box.width - iw;
            break;
    }
    switch (_style.verticalAlign) {
        case TextVerticalAlign::Top:
            oy = box.height - ih;
            break;
        case TextVerticalAlign::Middle:
            oy = (box.height - ih) * 0.5f;
            break;
        case TextVerticalAlign::Bottom:
            oy = 0;
            break;
    }
    bool mirrorX = context.toScreen.scale.x < 0, mirrorY = context.toScreen.scale.y < 0;
    // Alignment mirrors with the box: a left-aligned 80 px image in a 200 px box moves from offset
    // 0 to 120.
    if (mirrorX) {
        ox = box.width - iw - ox;
    }
    if (mirrorY) {
        oy = box.height - ih - oy;
    }
    // Whole pixels, so each texel lands on one screen pixel and the glyphs stay sharp.
    float x0 = std::round(box.x + ox), y0 = std::round(box.y + oy);
    Vec2 uv0{mirrorX ? 1.0f : 0.0f, mirrorY ? 1.0f : 0.0f};
    Vec2 uv1{mirrorX ? 0.0f : 1.0f, mirrorY ? 0.0f : 1.0f};
    mesh.AddRect(_texture, {x0, y0}, {x0 + iw, y0 + ih}, uv0, uv1, tint);
}

bool UiText::WriteLook(Look& look) const {
    WriteBaseLook(look);
    look.Add(static_cast<uint64_t>(_texture));
    // Width goes in the high half and height in the low one, so 200 by 40 becomes 200 << 32 | 40.
    look.Add(static_cast<uint64_t>(static_cast<uint32_t>(_imageW)) << 32 |
             static_cast<uint32_t>(_imageH));
    look.Add(static_cast<uint64_t>(_style.align) << 8 |
             static_cast<uint64_t>(_style.verticalAlign));
    return true;
}

// A renderer that is already gone is not called; the handle is just forgotten. Raising _dirty
// makes the next PrepareDraw render afresh even if the recorded sizes still match.
void UiText::ReleaseTexture() {
    if (Renderer* owner = _textureOwner.Get(); owner && _texture) {
        owner->DestroyTexture(_texture);
    }
    _texture = 0;
    _textureOwner.Reset();
    _dirty = true;
}

void UiText::OnDestroyed() {
    ReleaseTexture();
}
