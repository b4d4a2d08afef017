// One game of the more-games panel: its icon; tapping it opens the game's page in the store
// ("market://details?id=" and the game's identifier, unchanged). Made by the panel's template once
// per listed game when the save is loaded, and kept for the run; the scene owns it.
#pragma once

#include <string>

#include "engine/Ref.h"
#include "engine/render/Sprite.h"
#include "menu/TileButton.h"

class AnimationController;
class UiButton;
class UiImage;

class ItemMore final : public TileButton {
public:
    static constexpr const char* STORE_URL = "market://details?id=";

    struct Wiring {
        UiImage* image = nullptr;  // the icon; its rectangle is the one that scales
        UiButton* button = nullptr;
    };
    // Called by the template before the entry goes active.
    void Wire(const Wiring& wiring);

    // Takes the curves, shows `image` and keeps the game's identifier `link`.
    void Init(AnimationController* animationController, SpritePtr image, const std::string& link);
    const std::string& Link() const { return _link; }
    UiButton* Button() const { return _button.Get(); }
    // The store address of a game.
    static std::string StoreUrl(const std::string& appId) { return STORE_URL + appId; }

protected:
    void OnActivated() override;
    void OnDeactivated() override;

private:
    void OnClick();

    Ref<UiImage> _image;
    Ref<UiButton> _button;
    std::string _link;
};
