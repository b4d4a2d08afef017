// A coloured rectangle, optionally showing a sprite: stretched (simple), nine-sliced (the sprite's
// borders keep their size and the middle stretches) or filled (only a fraction of it drawn,
// growing from the left or from the right edge, as progress bars and tile masks use). Without a
// sprite it draws its colour. Sprites should come from a SpriteAtlas, so that the images of a
// screen share a texture and draw in a few calls. Lives on a UI object; the scene owns it; it
// shares its sprite.
#pragma once

#include <utility>

#include "engine/render/Sprite.h"
#include "engine/ui/UiGraphic.h"

class UiImage final : public UiGraphic {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillOrigin { Left, Right };

    const SpritePtr& GetSprite() const { return _sprite; }
    // Null shows the plain colour. Read at every draw, so an atlas sprite built later shows.
    void SetSprite(SpritePtr sprite) { _sprite = std::move(sprite); }

    Type GetType() const { return _type; }
    void SetType(Type type) { _type = type; }
    // The drawn fraction of a filled image, 0..1 (clamped).
    float FillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount);
    FillOrigin GetFillOrigin() const { return _fillOrigin; }
    void SetFillOrigin(FillOrigin origin) { _fillOrigin = origin; }
    // Canvas units per texture pixel of a sliced image's borders (default 1).
    float BorderScale() const { return _borderScale; }
    void SetBorderScale(float scale) { _borderScale = scale; }
    // Sizes the rectangle to the sprite's pixel size (times BorderScale); nothing without one.
    void SetNativeSize();

    void AppendQuads(const UiDrawContext& context, UiMeshBuilder& mesh) const override;
    bool WriteLook(Look& look) const override;

private:
    void AppendSliced(const Sprite& sprite, const UiDrawContext& context,
                      UiMeshBuilder& mesh) const;

    SpritePtr _sprite;
    Type _type = Type::Simple;
    float _fillAmount = 1;
    FillOrigin _fillOrigin = FillOrigin::Left;
    float _borderScale = 1;
};
