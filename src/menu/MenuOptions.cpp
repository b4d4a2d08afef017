/*
 * Opens and closes the options panel together with its tint, and turns its buttons into events.
 * The tint button's interactable flag is the one record of open or closed: Show and Hide flip it
 * at once, then start a sequence that brings the panel and the tint's alpha along. Both moves
 * share one handle, so a new one replaces the one still running. Start must come first, because it
 * stores the panel's x that every later position uses.
 */
#include "menu/MenuOptions.h"

#include <algorithm>

#include "core/EventManager.h"
#include "core/Events.h"
#include "core/ScreenState.h"
#include "engine/AnimationCurve.h"
#include "engine/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "localization/LocalizationController.h"
#include "menu/MenuPanel.h"
#include "menu/MenuParts.h"
#include "menu/MenuRects.h"
#include "uikit/AnimationController.h"
#include "uikit/MyButton.h"

using namespace menu_rects;

void MenuOptions::Start() {
    // The options panel starts closed.
    SetActive(_p.tOptionsPanel.Get(), false);
    if (UiImage* tint = _p.tintOptions.Get()) {
        tint->Object().SetActive(false);
        Color c = tint->GetColor();
        // Alpha zero gives the first ShowAnim a fade from nothing, since OptionsAnim starts at
        // whatever alpha the tint has.
        c.a = 0;
        tint->SetColor(c);
    }
    if (UiButton* tintButton = _p.tintOptionsButton.Get()) {
        tintButton->SetInteractable(false);
    }
    if (RectTransform* panel = _p.tOptionsPanel.Get()) {
        _optionsPanelX = panel->AnchoredPosition().x;
        panel->SetAnchoredPosition({_optionsPanelX, 0});
    }
    // Right to left, the options row reads from the right: help first, exit last.
    if (_p.localizationController && !_p.localizationController->IsLTR()) {
        for (const Ref<MyButton>& button :
             {_p.buttonMyPictures, _p.buttonHelp, _p.buttonSettings, _p.buttonExit}) {
            RectTransform* r = button ? RectTransform::Find(button->Object()) : nullptr;
            if (r == nullptr) {
                continue;
            }
            // Mirrors the button about the row's middle: anchors from 0 to 0.25 become 0.75 to 1,
            // a pivot of 0.2 becomes 0.8 and an offset of 40 becomes -40. The old minimum and
            // maximum swap roles, so both are read before either is written.
            const Vec2 min = r->AnchorMin();
            const Vec2 max = r->AnchorMax();
            r->SetAnchors({1 - max.x, min.y}, {1 - min.x, max.y});
            r->SetPivot({1 - r->Pivot().x, r->Pivot().y});
            r->SetAnchoredPosition({-r->AnchoredPosition().x, r->AnchoredPosition().y});
        }
    }
}

// Already false while the panel is still sliding out, and also false when there is no tint button.
bool MenuOptions::IsOpen() const {
    return _p.tintOptionsButton && _p.tintOptionsButton->Interactable();
}

void MenuOptions::OnClickOptionsButton() {
    ScreenState* screens = _p.canvasController.Get();
    if (IsOpen()) {
        if (screens) {
            screens->SetPanelState(PanelStates::Menu);
        }
        Hide();
    } else {
        if (screens) {
            screens->SetPanelState(PanelStates::Options);
        }
        Show();
    }
}

// The flag is set before the move starts, so a second tap on the options button during the slide
// closes the panel again.
void MenuOptions::Show() {
    if (UiButton* tintButton = _p.tintOptionsButton.Get()) {
        tintButton->SetInteractable(true);
    }
    _menu.StopSequence(_optionsPanelAnim);
    _optionsPanelAnim = _menu.StartSequence(ShowAnim());
}

void MenuOptions::Hide() {
    if (UiButton* tintButton = _p.tintOptionsButton.Get()) {
        tintButton->SetInteractable(false);
    }
    _menu.StopSequence(_optionsPanelAnim);
    _optionsPanelAnim = _menu.StartSequence(HideAnim());
}

Sequence MenuOptions::ShowAnim() {
    if (UiImage* tint = _p.tintOptions.Get()) {
        tint->Object().SetActive(true);
    }
    SetActive(_p.tOptionsPanel.Get(), true);
    // The top inset pushes the open place further down: with an inset of 50 units the panel stops
    // at -307 - 50 = -357.
    co_await OptionsAnim(MenuLayout::OPTIONS_OPEN_Y - _p.topPadding, MenuLayout::TINT_ALPHA, false);
}

Sequence MenuOptions::HideAnim() {
    co_await OptionsAnim(MenuLayout::OPTIONS_CLOSED_Y, 0, true);
}

// Starts from where the panel and tint stand now, so a move that replaces another half way through
// goes on without a jump. It still takes the full duration, however short the way left.
Sequence MenuOptions::OptionsAnim(float toY, float toAlpha, bool deactivateAtEnd) {
    RectTransform* panel = _p.tOptionsPanel.Get();
    UiImage* tint = _p.tintOptions.Get();
    const Vec2 from = panel ? panel->AnchoredPosition() : Vec2{};
    const Vec2 to{_optionsPanelX, toY};
    const float alphaFrom = tint ? tint->GetColor().a : 0;
    AnimationCurve curve =
        _p.animationController ? _p.animationController->EaseInOut() : AnimationCurve::EaseInOut();
    auto setAlpha = [tint](float a) {
        if (tint) {
            Color c = tint->GetColor();
            c.a = a;
            tint->SetColor(c);
        }
    };
    float elapsed = 0;
    while (elapsed < MenuLayout::OPTIONS_ANIM_DURATION) {
        // Unscaled time keeps the panel moving when the game's time scale is changed.
        elapsed += _menu.Time().unscaledDeltaTime;
        const float t =
            std::clamp(curve.Evaluate(elapsed / MenuLayout::OPTIONS_ANIM_DURATION), 0.0f, 1.0f);
        SetPosition(panel, Lerp(from, to, t));
        setAlpha(alphaFrom + (toAlpha - alphaFrom) * t);
        co_await NextFrame{};
    }
    SetPosition(panel, to);
    setAlpha(toAlpha);
    // Deactivated only after the last step, so the slide and fade stay visible. If Show stops this
    // sequence earlier, the objects simply stay active.
    if (deactivateAtEnd) {
        if (tint) {
            tint->Object().SetActive(false);
        }
        SetActive(panel, false);
    }
}

// Looks at the active objects instead of IsOpen, because a panel on its way out is no longer open
// but still shows. Hide then starts a new move from its present place.
void MenuOptions::TryClose() {
    if (ActiveSelf(_p.tOptionsPanel.Get()) ||
        (_p.tintOptions && _p.tintOptions->Object().ActiveSelf())) {
        Hide();
    }
}

void MenuOptions::CloseAtOnce() {
    // Must come first: a sequence left running would write its own position and alpha over the
    // closed state in the next frame. What follows is the state HideAnim ends in.
    _menu.StopSequence(_optionsPanelAnim);
    if (UiButton* tintButton = _p.tintOptionsButton.Get()) {
        tintButton->SetInteractable(false);
    }
    if (UiImage* tint = _p.tintOptions.Get()) {
        Color c = tint->GetColor();
        c.a = 0;
        tint->SetColor(c);
        tint->Object().SetActive(false);
    }
    if (RectTransform* panel = _p.tOptionsPanel.Get()) {
        panel->SetAnchoredPosition({_optionsPanelX, MenuLayout::OPTIONS_CLOSED_Y});
        panel->Object().SetActive(false);
    }
}

// Unlike Hide alone, this also gives the screen state back to the menu.
void MenuOptions::OnClickTint() {
    Hide();
    if (ScreenState* screens = _p.canvasController.Get()) {
        screens->SetPanelState(PanelStates::Menu);
    }
}

void MenuOptions::OnClickHelp() {
    EventManager::TriggerEvent(Events::CLICK_HELP);
    TryClose();
}

void MenuOptions::OnClickSettings() {
    EventManager::TriggerEvent(Events::CLICK_SETTINGS);
    TryClose();
}

void MenuOptions::OnClickMyPictures() {
    OnClickTint();  // the options panel closes; the import opens over the menu
    // The callback is optional; without it the button only closes the panel.
    if (_p.openMyPictures) {
        _p.openMyPictures();
    }
}

void MenuOptions::OnClickExit() {
    Hide();
    EventManager::TriggerEvent(Events::CLICK_EXIT);
}
