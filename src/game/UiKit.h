// The interface's look in one place, so the game screen and the UI gallery dress their controls
// the same way: the colours (unbleached linen, cream cards, floss colours), the sprites (the
// white icons resampled to the pixel size they are drawn at, since the renderer blends no sizes
// and a big icon drawn small turns jagged; the rounded rectangle nine-sliced; discs) and the
// builder functions that place rectangles (mirrored for a right-to-left page) and dress them as
// images, rounded cards with a soft shadow, texts, icon buttons with their click animation and
// rounded fills that follow a filled image. A scene builder makes one while it builds, queues
// its pictures into the builder's atlas through it, and drops it when done: the sprites live on
// in that atlas (whose owner keeps it as long as the scene), the objects in the scene.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/Ref.h"
#include "engine/Texture.h"
#include "engine/Vec.h"
#include "engine/render/Sprite.h"
#include "engine/text/TextStyle.h"
#include "engine/ui/UiGraphic.h"

class AnimationController;
class MyButton;
class RectTransform;
class SpriteAtlas;
class UiImage;
class UiText;

class UiKit {
public:
    // The palette: unbleached linen, cream cards and floss colours.
    static constexpr Color LINEN{0.925f, 0.894f, 0.839f, 1};
    static constexpr Color PANEL{1.0f, 0.988f, 0.965f, 1};
    static constexpr Color SHADOW{0.42f, 0.33f, 0.25f, 0.16f};
    static constexpr Color INSET{0.953f, 0.929f, 0.886f, 1};
    static constexpr Color INK{0.29f, 0.24f, 0.21f, 1};
    static constexpr Color MUTED{0.55f, 0.49f, 0.44f, 1};
    static constexpr Color ROSE{0.84f, 0.42f, 0.40f, 1};
    static constexpr Color SAGE{0.42f, 0.62f, 0.52f, 1};
    static constexpr Color MUSTARD{0.89f, 0.70f, 0.29f, 1};
    static constexpr Color ROSE_PALE{0.97f, 0.88f, 0.86f, 1};
    static constexpr Color WHITE{1, 1, 1, 1};

    // The nine-slice border of the rounded rectangle, in its pixels; a corner scale of 1 gives
    // corners of about two thirds of that in canvas units.
    static constexpr float ROUNDED_BORDER = 20;
    // The icon pictures' side, in pixels.
    static constexpr int ICON_SOURCE = 96;

    // The pixel sizes the pictures are resampled to: about what they are drawn at.
    struct Sizes {
        float icon = 48;         // the icons
        float circle = 64;       // "circle": discs of about this size
        float smallCircle = 32;  // "circle_small": smaller ones
    };

    // Loads the pictures of `iconsFolder` and queues them into `atlas` at `sizes` (the rounded
    // rectangle and the confetti as they are). A missing folder leaves the kit without sprites:
    // images then draw their plain colour. `animation` goes to the buttons' click animation.
    UiKit(SpriteAtlas& atlas, const std::string& iconsFolder, const Sizes& sizes,
          bool rightToLeft = false, AnimationController* animation = nullptr);

    // Queues one more copy of icon `source` at `pixels` wide, found later as `name`; null when
    // there is no such icon. Call before Build.
    SpritePtr AddIcon(const std::string& source, float pixels, const std::string& name);
    // Queues a picture of the caller's into the same atlas. Call before Build.
    SpritePtr Add(const Texture& picture);
    // Packs the atlas and makes the sliced rounded sprite, and lets the decoded icons go; call
    // once, after the last Add and before building with Card or a sliced Image.
    void Build();

    // The sprite queued as `name` ("pen", "circle", "circle_small", ...), or null.
    SpritePtr Icon(const std::string& name) const;
    // The nine-sliced rounded rectangle (null before Build or without the picture).
    const SpritePtr& Rounded() const { return _rounded; }
    bool RightToLeft() const { return _rtl; }

    // A rectangle under `parent`; for a right-to-left kit x of the anchors, the pivot and the
    // position mirror.
    RectTransform* Place(RectTransform* parent, const std::string& name, Vec2 anchorMin,
                         Vec2 anchorMax, Vec2 pivot, Vec2 position, Vec2 sizeDelta,
                         bool active = true) const;
    // A box of `size` whose centre sits at fraction `x` of `parent`'s width, `y` below its top.
    RectTransform* At(RectTransform* parent, const std::string& name, float x, float y,
                      Vec2 size) const;
    // Covers `parent` less `inset` on every side (a negative inset grows past it).
    RectTransform* Fill(RectTransform* parent, const std::string& name, float inset = 0) const;

    // An image on `r`; a corner scale above 0 nine-slices its sprite with borders that many
    // canvas units per sprite pixel. Not a pointer target unless `hitTarget`.
    UiImage* Image(RectTransform* r, Color color, SpritePtr sprite = nullptr, float cornerScale = 0,
                   bool hitTarget = false) const;
    // A rounded surface of `color` filling `r`, lifted `lift` canvas units above a soft two-step
    // shadow (none at 0); returns the surface's image.
    UiImage* Card(RectTransform* r, Color color, float cornerScale, float lift) const;
    // One line of text on `r`, vertically centred; left and right swap for a right-to-left kit.
    UiText* Text(RectTransform* r, const std::string& text, float size, Color color,
                 TextAlign align, const std::string& language = "en", bool bold = false) const;

    // How an icon button looks.
    struct ButtonLook {
        Color face = WHITE;
        Color icon = WHITE;
        float iconSize = 48;  // canvas units
        float cornerScale = 1.1f;
        float lift = 3;  // canvas units; 0 makes a flat button
    };
    // What IconButton made.
    struct Button {
        MyButton* button = nullptr;
        UiImage* face = nullptr;
        UiImage* icon = nullptr;  // null for a button without an icon
    };
    // Dresses `r` as a rounded button without behaviour: the rectangle itself takes the
    // pointer, its shadow, face and centred icon (`icon` may be empty) only draw. The caller
    // adds the component that reacts (a zoom button, say).
    Button ButtonFace(RectTransform* r, const std::string& icon, const ButtonLook& look) const;
    // ButtonFace with the click animation of every screen's push buttons.
    Button IconButton(RectTransform* r, const std::string& icon, const ButtonLook& look) const;

    // Draws a nine-sliced sprite over the share of its rectangle that its source (a filled
    // image, usually the one on its parent) shows, growing from the same side, so that a bar's
    // fill keeps round ends at every amount; the source itself is meant to draw nothing. Without
    // a source it draws whole. Built by RoundedFillOn; the scene owns it.
    class RoundedFill final : public UiGraphic {
    public:
        // Sets what it follows and draws; called once by the builder.
        void Wire(UiImage* source, SpritePtr sprite, float cornerScale);
        // The rectangle it draws this frame, in its own units: `rect` cut to the source's fill.
        UiRect FilledRect(const UiRect& rect) const;
        void AppendQuads(const UiDrawContext& context, UiMeshBuilder& mesh) const override;
        // Draws `shown(fill amount)` of the rectangle instead of the fill amount itself (a
        // tile's thread shows the whole percentage its text shows), and a shown fill shorter
        // than its two round ends as their dot rather than a sliver.
        void SetShownAmount(std::function<float(float)> shown) { _shown = std::move(shown); }
        bool WriteLook(Look& look) const override;

    private:
        Ref<UiImage> _source;
        SpritePtr _sprite;
        float _cornerScale = 1;
        std::function<float(float)> _shown;
    };
    // A rounded fill of `color` over `r`, following `source`.
    RoundedFill* RoundedFillOn(RectTransform* r, UiImage* source, Color color,
                               float cornerScale) const;

    // `picture` resampled to `width` x `height` by averaging the part of it under each new pixel
    // (weighted by alpha, so edges stay smooth and transparent pixels lend no colour).
    static Texture Resampled(const Texture& picture, int width, int height,
                             const std::string& name);

private:
    SpriteAtlas& _atlas;
    bool _rtl = false;
    AnimationController* _animation = nullptr;
    // The decoded icons, until Build has put them in the atlas.
    std::map<std::string, std::shared_ptr<const Texture>> _sources;
    bool _hasSources = false;  // the folder had icons
    std::map<std::string, SpritePtr> _icons;
    SpritePtr _rounded;
};
