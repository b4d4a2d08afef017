// One tab of the collections drawer: the collection's cover and name. The selected collection's
// tab is fully opaque, the others faded. Tapping it asks the menu to show its collection. The
// scene places one per collection in the drawer's strip and keeps them for the whole run.
#pragma once

#include "engine/Ref.h"
#include "menu/TileButton.h"

class AnimationController;
class CanvasGroup;
class MenuPanel;
class RectTransform;
class UiButton;

class CollectionPanel final : public TileButton {
public:
    static constexpr float ALPHA_SELECTED = 1;
    static constexpr float ALPHA_NOT_SELECTED = 0.65f;

    struct Wiring {
        int index = 0;  // the collection the tab shows
        AnimationController* animationController = nullptr;
        MenuPanel* menuPanel = nullptr;
        RectTransform* tPanel = nullptr;
        CanvasGroup* canvasGroup = nullptr;
        UiButton* button = nullptr;
    };
    // Sets the scene values; called by the scene builder before start-up.
    void Wire(const Wiring& wiring);

    // Full opacity for the selected collection, faded otherwise.
    void SetSelect(bool value);
    int Index() const { return _index; }
    bool IsSelected() const;
    RectTransform* Panel() const { return _tPanel.Get(); }
    UiButton* Button() const { return _button.Get(); }

protected:
    void OnCreated() override;
    void OnActivated() override;
    void OnDeactivated() override;

private:
    void OnClick();

    int _index = 0;
    Ref<AnimationController> _animationController;
    Ref<MenuPanel> _menuPanel;
    Ref<RectTransform> _tPanel;
    Ref<CanvasGroup> _canvasGroup;
    Ref<UiButton> _button;
};
