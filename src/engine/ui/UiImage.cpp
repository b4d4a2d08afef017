/*
 * Turns an image into textured quads in screen pixels. AppendQuads picks the path: a sliced image
 * whose sprite has a border goes to AppendSliced, which lays up to nine quads; the others become
 * at most one quad, cut down first when filled. Both paths end in AddLocalRect, which drops empty
 * pieces and applies the screen transform. WriteLook must list each field these paths read, or
 * kept quads would outlive a change to it.
 */
#include "engine/ui/UiImage.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiMeshBuilder.h"

void UiImage::SetFillAmount(float amount) {
    _fillAmount = std::clamp(amount, 0.0f, 1.0f);
}

void UiImage::SetNativeSize() {
    RectTransform* rect = Rect();
    if (rect && _sprite) {
        rect->SetSize({static_cast<float>(_sprite->width) * _borderScale,
                       static_cast<float>(_sprite->height) * _borderScale});
    }
}

namespace {
// A quad of the image's own units [p0, p1] with texture corners [uv0, uv1], through the
// screen transform. Mirrored transforms swap corners; the texture follows the geometry.
void AddLocalRect(UiMeshBuilder& mesh, const UiAffine& toScreen, TextureId texture, Vec2 p0,
                  Vec2 p1, Vec2 uv0, Vec2 uv1, Color color) {
    // Compared before the transform, so a mirrored image still passes while a zero-width slice
    // adds no quad.
    if (p1.x <= p0.x || p1.y <= p0.y) {
        return;
    }
    const Vec2 corners[4] = {toScreen.Apply(Vec2{p0.x, p0.y}), toScreen.Apply(Vec2{p1.x, p0.y}),
                             toScreen.Apply(Vec2{p1.x, p1.y}), toScreen.Apply(Vec2{p0.x, p1.y})};
    const Vec2 uvs[4] = {{uv0.x, uv0.y}, {uv1.x, uv0.y}, {uv1.x, uv1.y}, {uv0.x, uv1.y}};
    mesh.AddQuad(texture, corners, uvs, color);
}
}  // namespace

void UiImage::AppendQuads(const UiDrawContext& context, UiMeshBuilder& mesh) const {
    Color tint = TintFor(context);
    if (tint.a <= 0) {
        return;
    }
    const UiRect& r = context.rect;
    const Sprite* sprite = _sprite.get();
    // A sliced image without a sprite, or with no border above 0, falls through to the single
    // stretched quad.
    if (_type == Type::Sliced && sprite &&
        (sprite->borderLeft > 0 || sprite->borderRight > 0 || sprite->borderBottom > 0 ||
         sprite->borderTop > 0)) {
        AppendSliced(*sprite, context, mesh);
        return;
    }
    TextureId texture = sprite ? sprite->texture : 0;
    Vec2 p0 = r.Min(), p1 = r.Max();
    Vec2 uv0 = sprite ? sprite->uvMin : Vec2{0, 0}, uv1 = sprite ? sprite->uvMax : Vec2{1, 1};
    if (_type == Type::Filled) {
        if (_fillAmount <= 0) {
            return;
        }
        float w = r.width * _fillAmount;
        // The texture range shrinks by the same fraction, so the sprite is uncovered rather than
        // squeezed: at 0.25 from the right, a width of 200 draws the last 50 units with the last
        // quarter of the texture.
        float du = (uv1.x - uv0.x) * _fillAmount;
        if (_fillOrigin == FillOrigin::Left) {
            p1.x = p0.x + w;
            uv1.x = uv0.x + du;
        } else {
            p0.x = p1.x - w;
            uv0.x = uv1.x - du;
        }
    }
    AddLocalRect(mesh, context.toScreen, texture, p0, p1, uv0, uv1, tint);
}

bool UiImage::WriteLook(Look& look) const {
    WriteBaseLook(look);
    // Adds the sprite's fields, not its address, so a sprite filled in later changes the look.
    look.Add(_sprite.get());
    look.Add(static_cast<uint64_t>(_type) << 8 | static_cast<uint64_t>(_fillOrigin));
    look.Add(_fillAmount);
    look.Add(_borderScale);
    return true;
}

void UiImage::AppendSliced(const Sprite& sprite, const UiDrawContext& context,
                           UiMeshBuilder& mesh) const {
    const UiRect& r = context.rect;
    Color tint = TintFor(context);
    // Border widths in the image's units, shrunk evenly when the rectangle is too small for
    // them.
    float left = sprite.borderLeft * _borderScale, right = sprite.borderRight * _borderScale;
    float bottom = sprite.borderBottom * _borderScale, top = sprite.borderTop * _borderScale;
    // Borders of 30 and 10 in a width of 20 give k = 0.5, so 15 and 5; the middle column is then
    // empty and dropped. The second test keeps the division away from a zero sum.
    if (left + right > r.width && left + right > 0) {
        float k = r.width / (left + right);
        left *= k;
        right *= k;
    }
    if (bottom + top > r.height && bottom + top > 0) {
        float k = r.height / (bottom + top);
        bottom *= k;
        top *= k;
    }
    const float xs[4] = {r.x, r.x + left, r.x + r.width - right, r.x + r.width};
    const float ys[4] = {r.y, r.y + bottom, r.y + r.height - top, r.y + r.height};
    Vec2 uvSize{sprite.uvMax.x - sprite.uvMin.x, sprite.uvMax.y - sprite.uvMin.y};
    float pxW = sprite.width > 0 ? static_cast<float>(sprite.width) : 1.0f;
    float pxH = sprite.height > 0 ? static_cast<float>(sprite.height) : 1.0f;
    // Uses the sprite's own borders, not the scaled or shrunk ones, so the border art is resized
    // and not cropped: 16 pixels of a 64 pixel sprite take a quarter of its texture range.
    const float us[4] = {sprite.uvMin.x, sprite.uvMin.x + uvSize.x * sprite.borderLeft / pxW,
                         sprite.uvMax.x - uvSize.x * sprite.borderRight / pxW, sprite.uvMax.x};
    const float vs[4] = {sprite.uvMin.y, sprite.uvMin.y + uvSize.y * sprite.borderBottom / pxH,
                         sprite.uvMax.y - uvSize.y * sprite.borderTop / pxH, sprite.uvMax.y};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            AddLocalRect(mesh, context.toScreen, sprite.texture, {xs[col], ys[row]},
                         {xs[col + 1], ys[row + 1]}, {us[col], vs[row]}, {us[col + 1], vs[row + 1]},
                         tint);
        }
    }
}
