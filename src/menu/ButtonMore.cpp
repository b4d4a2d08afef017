/*
 * Turns a tap on the tile into the CLICK_MORE event; the wired button's click is listened to only
 * while the tile is active.
 */
#include "menu/ButtonMore.h"

#include "core/EventManager.h"
#include "core/Events.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiText.h"
#include "menu/MenuPanel.h"
#include "uikit/AnimationController.h"

// Has to run before activation, because OnActivated subscribes to the button held at that moment
// and does nothing when there is none.
void ButtonMore::Wire(const Wiring& w) {
    _tPanel = Ref<RectTransform>(w.tPanel);
    _button = Ref<UiButton>(w.button);
    _text = Ref<UiText>(w.text);
    SetScaledRect(w.tPanel);
}

void ButtonMore::Init(MenuPanel* menuPanel) {
    _menuPanel = Ref<MenuPanel>(menuPanel);
    // A null menu, or one without an animation controller, leaves the curves as they were.
    if (menuPanel) {
        if (AnimationController* curves = menuPanel->GetAnimationController()) {
            SetCurves(curves->EaseIn(), curves->EaseOut());
        }
    }
}

void ButtonMore::SetText(const std::string& text) {
    if (UiText* t = _text.Get()) {
        t->SetText(text);
    }
}

void ButtonMore::OnActivated() {
    if (UiButton* button = _button.Get()) {
        button->onClick.Add<&ButtonMore::OnClick>(this);
    }
}

void ButtonMore::OnDeactivated() {
    if (UiButton* button = _button.Get()) {
        button->onClick.Remove<&ButtonMore::OnClick>(this);
    }
    // Switched off under a finger or a held button, it never hears the release: it comes back
    // at rest, not pressed.
    ResetPointer(true);
}

void ButtonMore::OnClick() {
    EventManager::TriggerEvent(Events::CLICK_MORE);
}
