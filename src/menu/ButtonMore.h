// The more-games tile, the last cell of the menu's grid: tapping it raises "CLICK_MORE", on which
// the screen state machine shows the more-games panel. Made by the menu's template on each grid
// build and destroyed by the next; the scene owns it.
#pragma once

#include <string>

#include "engine/Ref.h"
#include "menu/TileButton.h"

class MenuPanel;
class RectTransform;
class UiButton;
class UiText;

class ButtonMore final : public TileButton {
public:
    struct Wiring {
        RectTransform* tPanel = nullptr;
        UiButton* button = nullptr;
        UiText* text = nullptr;
    };
    // Called by the template before the tile goes active.
    void Wire(const Wiring& wiring);

    // Keeps the menu and takes the curves of its AnimationController.
    void Init(MenuPanel* menuPanel);
    // The tile's label.
    void SetText(const std::string& text);
    RectTransform* Panel() const { return _tPanel.Get(); }
    UiButton* Button() const { return _button.Get(); }

protected:
    void OnActivated() override;
    void OnDeactivated() override;

private:
    void OnClick();

    Ref<RectTransform> _tPanel;
    Ref<UiButton> _button;
    Ref<UiText> _text;
    Ref<MenuPanel> _menuPanel;
};
