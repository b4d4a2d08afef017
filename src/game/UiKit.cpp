/*
 * Prepares interface sprites and builds the rectangles, images and texts that use them. The
 * constructor decodes a folder of pictures and queues resized copies into an atlas that other kits
 * may share; AddIcon and Add queue more until Build packs it and makes the sliced rounded sprite.
 * After that the placing and dressing methods work from the finished sprites: Card stacks images
 * made by Image on rectangles from Place, and the buttons stack on Card. RoundedFill stays in the
 * scene afterwards and reads its source image's fill each time it makes its quads.
 */
#include "game/UiKit.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>
#include <utility>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/SceneObject.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiMeshBuilder.h"
#include "engine/ui/UiText.h"
#include "uikit/MyButton.h"

namespace {

// Pictures drawn at the size they come in: the rounded rectangle is sliced (its corners keep
// their pixels), the confetti is drawn by the particle effect at its own size.
bool KeepsItsSize(const std::string& name) {
    return name == "rounded_rect" || name == "confetti";
}

// Rounds to the nearest pixel but gives at least 1, so a size such as 0.3 still makes a picture.
int PixelsOf(float pixels) {
    return std::max(1, static_cast<int>(std::lround(pixels)));
}

}  // namespace

UiKit::UiKit(SpriteAtlas& atlas, const std::string& iconsFolder, const Sizes& sizes,
             bool rightToLeft, AnimationController* animation)
    : _atlas(atlas), _rtl(rightToLeft), _animation(animation) {
    // Several builders make a kit from the same folder: a missing one is told once, below.
    std::error_code ec;
    // A missing folder gives an empty list, so the loop below does nothing and the kit goes on
    // without sprites.
    const bool present = std::filesystem::is_directory(iconsFolder, ec);
    for (const auto& picture : present ? Resources::LoadAll(iconsFolder)
                                       : std::vector<std::shared_ptr<const Texture>>{}) {
        // Stored before the calls below, because AddIcon looks its picture up in this map.
        _sources[picture->name] = picture;
        if (KeepsItsSize(picture->name)) {
            // Several builders share one atlas: a picture another kit added is taken as it is.
            SpritePtr same = _atlas.Find(picture->name, picture->width, picture->height);
            _icons[picture->name] = same ? same : _atlas.Add(*picture);
        } else if (picture->name == "circle") {
            AddIcon("circle", sizes.circle, "circle");
            AddIcon("circle", sizes.smallCircle, "circle_small");
        } else {
            // Icons are square pictures of ICON_SOURCE pixels; another size scales alike.
            const float share = static_cast<float>(picture->width) / ICON_SOURCE;
            // With an icon size of 48, a picture 96 pixels wide is queued at 48 and one of 192 at
            // 96, so their relative sizes stay.
            AddIcon(picture->name, sizes.icon * share, picture->name);
        }
    }
    // Remembered apart from the map, which Build empties; Icon needs it later to choose whether a
    // missing picture deserves its own warning.
    _hasSources = !_sources.empty();
    if (!_hasSources && _atlas.FirstNotice("no icons in " + iconsFolder)) {
        Log::Warning("No interface pictures in '" + iconsFolder +
                     "': buttons and cards are drawn as plain shapes");
    }
}

// The height follows the picture's proportions: 96 x 48 asked for at 48 becomes 48 x 24. Once
// Build has cleared the sources, every call returns null. Using a name again changes the sprite
// that Icon finds under it.
SpritePtr UiKit::AddIcon(const std::string& source, float pixels, const std::string& name) {
    auto it = _sources.find(source);
    if (it == _sources.end()) {
        return nullptr;
    }
    const Texture& picture = *it->second;
    const int width = PixelsOf(pixels);
    const int height = PixelsOf(pixels * static_cast<float>(picture.height) /
                                static_cast<float>(std::max(1, picture.width)));
    // The search is by name and size, so a kit sharing the atlas reuses an equal copy and skips
    // the resampling.
    SpritePtr sprite = _atlas.Find(name, width, height);
    if (!sprite) {
        sprite = _atlas.Add(Resampled(picture, width, height, name));
    }
    _icons[name] = sprite;
    return sprite;
}

// The sprite is not entered among the icons, so Icon does not find it through this call; the
// caller must keep the returned pointer.
SpritePtr UiKit::Add(const Texture& picture) {
    return _atlas.Add(picture);
}

void UiKit::Build() {
    _atlas.Build();
    // Every icon is in the atlas now; the decoded pictures are not needed again.
    _sources.clear();
    // The atlas fills its sprites in as it packs, so the sliced copy is made after.
    if (SpritePtr rounded = Icon("rounded_rect")) {
        // The borders go on a copy, so the sprite that Icon returns for "rounded_rect" is left
        // unchanged while Card and the rounded fills slice this one.
        auto sliced = std::make_shared<Sprite>(*rounded);
        sliced->borderLeft = sliced->borderRight = sliced->borderBottom = sliced->borderTop =
            ROUNDED_BORDER;
        _rounded = sliced;
    } else if (_atlas.FirstNotice("icon rounded_rect")) {
        Log::Warning("The rounded rectangle sprite is missing; cards and buttons are square");
    }
}

SpritePtr UiKit::Icon(const std::string& name) const {
    auto it = _icons.find(name);
    if (it == _icons.end()) {
        // Said once per picture; with no pictures at all the constructor has said it already.
        if (_hasSources && _atlas.FirstNotice("icon " + name)) {
            Log::Warning(FormatText(
                "Interface picture '{0}.png' is missing; it is drawn as a plain shape", {name}));
        }
        return nullptr;
    }
    return it->second;
}

// Mirroring swaps the two horizontal anchors as well as flipping them, so the minimum stays the
// smaller: 0.1 to 0.3 becomes 0.7 to 0.9. The size and all vertical values stay as given. At and
// Fill pass through here, so callers give left-to-right values and must not mirror them first.
RectTransform* UiKit::Place(RectTransform* parent, const std::string& name, Vec2 anchorMin,
                            Vec2 anchorMax, Vec2 pivot, Vec2 position, Vec2 sizeDelta,
                            bool active) const {
    RectTransform* r = RectTransform::Create(&parent->Object(), name, active);
    if (_rtl) {
        float minX = 1 - anchorMax.x;
        anchorMax.x = 1 - anchorMin.x;
        anchorMin.x = minX;
        pivot.x = 1 - pivot.x;
        position.x = -position.x;
    }
    r->SetAnchors(anchorMin, anchorMax);
    r->SetPivot(pivot);
    r->SetAnchoredPosition(position);
    r->SetSizeDelta(sizeDelta);
    return r;
}

// The pivot is the middle of the top edge, so `y` measures to the box's top: a box 200 high at y
// 50 reaches from 50 to 250 below the parent's top.
RectTransform* UiKit::At(RectTransform* parent, const std::string& name, float x, float y,
                         Vec2 size) const {
    return Place(parent, name, {x, 1}, {x, 1}, {0.5f, 1}, {0, -y}, size);
}

// With the anchors on the parent's corners the size delta is added to the parent's size, so an
// inset of 10 takes 20 off each dimension, 10 per side.
RectTransform* UiKit::Fill(RectTransform* parent, const std::string& name, float inset) const {
    return Place(parent, name, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-2 * inset, -2 * inset});
}

UiImage* UiKit::Image(RectTransform* r, Color color, SpritePtr sprite, float cornerScale,
                      bool hitTarget) const {
    auto* image = r->Object().AddComponent<UiImage>();
    image->SetColor(color);
    image->SetSprite(std::move(sprite));
    if (cornerScale > 0) {
        image->SetType(UiImage::Type::Sliced);
        image->SetBorderScale(cornerScale);
    }
    image->SetHitTarget(hitTarget);
    return image;
}

// The face is a child of `r` and not a graphic on `r` itself, which leaves `r` free for the
// transparent image that ButtonFace puts there. The shadows are created before the face because
// they belong behind it.
UiImage* UiKit::Card(RectTransform* r, Color color, float cornerScale, float lift) const {
    if (lift > 0) {
        // The shadows are strips along the bottom edge, since the surface hides the rest of them
        // (and software renderers pay for every hidden pixel).
        const float strip = 2 * ROUNDED_BORDER * cornerScale + lift;
        // The far shadow is fainter, lower and wider than the near one: at a lift of 3 it sits 4.8
        // units down and sticks out 1.5 on each side, against 1.5 down and no extra width.
        Image(Place(r, "ShadowFar", {0, 0}, {1, 0}, {0.5f, 0}, {0, -lift * 1.6f}, {lift, strip}),
              {SHADOW.r, SHADOW.g, SHADOW.b, SHADOW.a * 0.45f}, _rounded, cornerScale);
        Image(Place(r, "ShadowNear", {0, 0}, {1, 0}, {0.5f, 0}, {0, -lift * 0.5f}, {0, strip}),
              SHADOW, _rounded, cornerScale);
    }
    return Image(Fill(r, "Face"), color, _rounded, cornerScale);
}

UiText* UiKit::Text(RectTransform* r, const std::string& text, float size, Color color,
                    TextAlign align, const std::string& language, bool bold) const {
    auto* t = r->Object().AddComponent<UiText>();
    t->SetText(text);
    t->SetFontSize(size);
    t->SetColor(color);
    // Place mirrors the rectangle but not the text within it, so the alignment has to be swapped
    // here; centred text needs no change.
    if (_rtl && align != TextAlign::Center) {
        align = align == TextAlign::Left ? TextAlign::Right : TextAlign::Left;
    }
    t->SetAlignment(align, TextVerticalAlign::Middle);
    t->SetWrap(false);
    t->SetLanguage(language);
    t->SetBold(bold);
    t->SetHitTarget(false);
    return t;
}

// The returned `button` stays null here; IconButton fills it in.
UiKit::Button UiKit::ButtonFace(RectTransform* r, const std::string& icon,
                                const ButtonLook& look) const {
    Button b;
    b.face = Card(r, look.face, look.cornerScale, look.lift);
    // The button's own element takes the pointer; its shadow, face and icon only draw.
    auto* hit = r->Object().AddComponent<UiImage>();
    // Zero alpha keeps this image from showing over the button while it still gives `r` an area to
    // hit.
    hit->SetColor({1, 1, 1, 0});
    // An empty name leaves `b.icon` null. A name without a picture still gets an image, with a
    // null sprite, so the two cases differ for the caller.
    if (!icon.empty()) {
        b.icon = Image(Place(r, "Icon", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                             {look.iconSize, look.iconSize}),
                       look.icon, Icon(icon));
    }
    return b;
}

UiKit::Button UiKit::IconButton(RectTransform* r, const std::string& icon,
                                const ButtonLook& look) const {
    Button b = ButtonFace(r, icon, look);
    b.button = r->Object().AddComponent<MyButton>();
    b.button->Wire(_animation, r);
    return b;
}

// The fill takes the rounded sprite as it is at this moment. Called before Build it gets null and
// keeps square ends, since Build does not update fills already made.
UiKit::RoundedFill* UiKit::RoundedFillOn(RectTransform* r, UiImage* source, Color color,
                                         float cornerScale) const {
    auto* fill = r->Object().AddComponent<RoundedFill>();
    fill->Wire(source, _rounded, cornerScale);
    fill->SetColor(color);
    fill->SetHitTarget(false);
    return fill;
}

void UiKit::RoundedFill::Wire(UiImage* source, SpritePtr sprite, float cornerScale) {
    _source = source;
    _sprite = std::move(sprite);
    _cornerScale = cornerScale;
}

// For a rectangle 200 wide and a fill of 0.25 the result is 50 wide, starting at 0 from the left
// or at 150 for a right origin. A source that is missing or not of the filled type gives the whole
// rectangle.
UiRect UiKit::RoundedFill::FilledRect(const UiRect& rect) const {
    const UiImage* source = _source.Get();
    if (source == nullptr || source->GetType() != UiImage::Type::Filled) {
        return rect;
    }
    UiRect r = rect;
    const float amount = _shown ? _shown(source->FillAmount()) : source->FillAmount();
    r.width = rect.width * amount;
    // The minimum width applies only with a shown-amount function and above zero, so an empty bar
    // stays empty. With borders of 20 at scale 0.5 the ends take 20 units: 1% of 200 is drawn 20
    // wide instead of 2. The outer minimum keeps the dot inside a rectangle narrower than that.
    if (_shown && amount > 0 && _sprite) {
        const float ends = (_sprite->borderLeft + _sprite->borderRight) * _cornerScale;
        r.width = std::min(rect.width, std::max(r.width, ends));
    }
    if (source->GetFillOrigin() == UiImage::FillOrigin::Right) {
        r.x = rect.x + rect.width - r.width;
    }
    return r;
}

// Adds the values AppendQuads depends on beyond the base look. The source's state has to be among
// them, because its fill can change while nothing stored in this object does.
bool UiKit::RoundedFill::WriteLook(Look& look) const {
    WriteBaseLook(look);
    look.Add(_sprite.get());
    look.Add(_cornerScale);
    look.Add(uint64_t{_shown ? 1u : 0u});
    // The share of the rectangle it draws follows its source.
    if (const UiImage* source = _source.Get()) {
        // Bit 16 marks that a source exists, so a source whose type and origin are both zero still
        // differs from the plain 0 written without one.
        look.Add(uint64_t{1} << 16 | static_cast<uint64_t>(source->GetType()) << 8 |
                 static_cast<uint64_t>(source->GetFillOrigin()));
        look.Add(source->FillAmount());
    } else {
        look.Add(uint64_t{0});
    }
    return true;
}

// Cuts the filled rectangle into a grid of three by three, so the corners keep their shape while
// the middle stretches. Without a sprite the borders are zero and the outer rows and columns
// collapse, leaving one plain quad over the whole fill.
void UiKit::RoundedFill::AppendQuads(const UiDrawContext& context, UiMeshBuilder& mesh) const {
    const Color tint = TintFor(context);
    const UiRect r = FilledRect(context.rect);
    if (tint.a <= 0 || r.width <= 0 || r.height <= 0) {
        return;
    }
    const Sprite* sprite = _sprite.get();
    const TextureId texture = sprite ? sprite->texture : 0;
    // Border widths in canvas units, squeezed evenly while the fill is shorter than its two
    // ends, so a thin fill is a narrow oval rather than an overlap.
    float left = 0, right = 0, bottom = 0, top = 0;
    if (sprite) {
        left = sprite->borderLeft * _cornerScale;
        right = sprite->borderRight * _cornerScale;
        bottom = sprite->borderBottom * _cornerScale;
        top = sprite->borderTop * _cornerScale;
    }
    // Borders of 20 and 20 on a fill 10 wide give k = 0.25, so each becomes 5 and the middle
    // column vanishes.
    if (left + right > r.width) {
        const float k = r.width / (left + right);
        left *= k;
        right *= k;
    }
    if (bottom + top > r.height) {
        const float k = r.height / (bottom + top);
        bottom *= k;
        top *= k;
    }
    const float xs[4] = {r.x, r.x + left, r.x + r.width - right, r.x + r.width};
    const float ys[4] = {r.y, r.y + bottom, r.y + r.height - top, r.y + r.height};
    Vec2 uvMin{0, 0}, uvMax{1, 1};
    float pxW = 1, pxH = 1, bl = 0, br = 0, bb = 0, bt = 0;
    if (sprite) {
        uvMin = sprite->uvMin;
        uvMax = sprite->uvMax;
        pxW = static_cast<float>(std::max(1, sprite->width));
        pxH = static_cast<float>(std::max(1, sprite->height));
        // The texture borders stay in sprite pixels and are not squeezed: a narrowed corner still
        // shows its whole part of the picture, only compressed.
        bl = sprite->borderLeft;
        br = sprite->borderRight;
        bb = sprite->borderBottom;
        bt = sprite->borderTop;
    }
    const Vec2 uvSize{uvMax.x - uvMin.x, uvMax.y - uvMin.y};
    const float us[4] = {uvMin.x, uvMin.x + uvSize.x * bl / pxW, uvMax.x - uvSize.x * br / pxW,
                         uvMax.x};
    const float vs[4] = {uvMin.y, uvMin.y + uvSize.y * bb / pxH, uvMax.y - uvSize.y * bt / pxH,
                         uvMax.y};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const Vec2 p0{xs[col], ys[row]}, p1{xs[col + 1], ys[row + 1]};
            // Drops the empty cells left by zero borders or a squeezed middle.
            if (p1.x <= p0.x || p1.y <= p0.y) {
                continue;
            }
            // Corners and texture points are listed in the same order, starting at the low x, low
            // y corner; changing one list alone would twist the picture.
            const Vec2 corners[4] = {
                context.toScreen.Apply(Vec2{p0.x, p0.y}), context.toScreen.Apply(Vec2{p1.x, p0.y}),
                context.toScreen.Apply(Vec2{p1.x, p1.y}), context.toScreen.Apply(Vec2{p0.x, p1.y})};
            const Vec2 uvs[4] = {{us[col], vs[row]},
                                 {us[col + 1], vs[row]},
                                 {us[col + 1], vs[row + 1]},
                                 {us[col], vs[row + 1]}};
            mesh.AddQuad(texture, corners, uvs, tint);
        }
    }
}

// Averages areas, so each source pixel under a new one counts. From 96 to 48 a new pixel takes a 2
// x 2 block; from 3 to 2 the first covers 0 to 1.5 and takes pixel 0 whole and pixel 1 by half.
Texture UiKit::Resampled(const Texture& picture, int width, int height, const std::string& name) {
    Texture t;
    t.name = name;
    t.width = std::max(1, width);
    t.height = std::max(1, height);
    t.pixels.assign(static_cast<size_t>(t.width) * static_cast<size_t>(t.height),
                    Color{1, 1, 1, 0});
    // An empty picture, or one with fewer pixels than its size claims, gives a transparent result
    // of the requested size instead of reading past the data.
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.pixels.size() <
            static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height)) {
        return t;
    }
    // Each new pixel covers [x0, x1) x [y0, y1) of the picture; the picture's pixels count by the
    // share of them that lies inside.
    const double sx = static_cast<double>(picture.width) / t.width;
    const double sy = static_cast<double>(picture.height) / t.height;
    for (int y = 0; y < t.height; ++y) {
        const double y0 = y * sy, y1 = (y + 1) * sy;
        for (int x = 0; x < t.width; ++x) {
            const double x0 = x * sx, x1 = (x + 1) * sx;
            double r = 0, g = 0, b = 0, a = 0, area = 0;
            for (int py = static_cast<int>(y0); py < picture.height && py < y1; ++py) {
                const double wy = std::min<double>(py + 1, y1) - std::max<double>(py, y0);
                for (int px = static_cast<int>(x0); px < picture.width && px < x1; ++px) {
                    const double wx = std::min<double>(px + 1, x1) - std::max<double>(px, x0);
                    const double w = wx * wy;
                    if (w <= 0) {
                        continue;
                    }
                    const Color& c = picture.GetPixel(px, py);
                    // Colours are summed times alpha and later divided by the alpha sum. One
                    // opaque red and one clear pixel give full red at alpha 0.5, not a darkened
                    // red.
                    r += c.r * c.a * w;
                    g += c.g * c.a * w;
                    b += c.b * c.a * w;
                    a += c.a * w;
                    area += w;
                }
            }
            // Where everything underneath is clear the pixel keeps its transparent white, which
            // also avoids dividing zero by zero.
            if (a > 0) {
                t.pixels[static_cast<size_t>(y * t.width + x)] = {
                    static_cast<float>(r / a), static_cast<float>(g / a), static_cast<float>(b / a),
                    static_cast<float>(a / area)};
            }
        }
    }
    return t;
}
