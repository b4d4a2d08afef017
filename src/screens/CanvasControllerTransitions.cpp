// The screen state machine's transitions (CanvasController): which panels each one moves, its
// curve and length, the steps of its animation and what it leaves switched on or off at its end.
#include "screens/CanvasController.h"

#include <algorithm>

#include "board/ColorsPanel.h"
#include "board/PixelsController.h"
#include "core/EventManager.h"
#include "core/Events.h"
#include "core/ModelController.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiButton.h"
#include "input/GameManager.h"
#include "input/MainCamera.h"
#include "localization/LocalizationController.h"
#include "menu/MenuPanel.h"
#include "menu/MorePanel.h"
#include "screens/GamePanel.h"
#include "screens/HelpPanel.h"
#include "screens/SettingsPanel.h"
#include "uikit/AnimationController.h"
#include "uikit/MyButton.h"

namespace {

// Does not clamp: t of 0 gives a, 1 gives b, and a value outside that range would go past them.
// RunTransition limits the progress before it gets here.
Vec3 Lerp(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * t;
}

// Like the three helpers after it, skips a null target, so a transition whose panel, card or tint
// is missing still runs to its end with the parts it has.
void SetAlpha(CanvasGroup* group, float alpha) {
    if (group) {
        group->SetAlpha(alpha);
    }
}

void SetBlocks(CanvasGroup* group, bool blocks) {
    if (group) {
        group->SetBlocksRaycasts(blocks);
    }
}

void SetScale(RectTransform* rect, Vec3 scale) {
    if (rect) {
        rect->SetLocalScale(scale);
    }
}

void SetInteractable(UiButton* tint, bool interactable) {
    if (tint) {
        tint->SetInteractable(interactable);
    }
}

}  // namespace

// Transitions -----------------------------------------------------------------------------------

bool CanvasController::IsGuarded(Transition transition) {
    // For the two exit transitions RunTransition neither sets nor clears _isPanelAnimating.
    return transition != Transition::ShowExitPanel && transition != Transition::HideExitPanel;
}

float CanvasController::DurationOf(Transition transition) const {
    return transition == Transition::ShowGamePanel || transition == Transition::ShowMenuPanel
               ? _durationPanel2
               : _durationPanel;
}

// Without an animation controller the curves come from this object's own fallback members, so
// there is a valid reference to return either way.
const AnimationCurve& CanvasController::CurveOf(Transition transition) const {
    const AnimationController* curves = _animationController.Get();
    switch (transition) {
        case Transition::ShowGamePanel:
            return curves ? curves->EaseOut() : _fallbackOut;
        case Transition::ShowMenuPanel:
            return curves ? curves->EaseIn() : _fallbackIn;
        default:
            return curves ? curves->EaseInOut() : _fallbackInOut;
    }
}

// For the six dialog transitions the order carries meaning: opening puts the dialog first, closing
// puts it second, and ApplyStep picks the group to fade by that rule. The two cross-fades both
// give game then menu, whichever is coming in, so ApplyStep names those groups itself. Either
// result is null when its panel is missing.
void CanvasController::GroupsOf(Transition transition, CanvasGroup*& first,
                                CanvasGroup*& second) const {
    CanvasGroup* game = _gamePanel ? _gamePanel->Group() : nullptr;
    CanvasGroup* menu = _menuPanel ? _menuPanel->Group() : nullptr;
    CanvasGroup* settings = _settingsPanel ? _settingsPanel->Group() : nullptr;
    CanvasGroup* more = _morePanel ? _morePanel->Group() : nullptr;
    CanvasGroup* exit = _exitPanel.Get();
    switch (transition) {
        case Transition::ShowGamePanel:
        case Transition::ShowMenuPanel:
            first = game;
            second = menu;
            return;
        case Transition::ShowSettingsPanel:
            first = settings;
            second = menu;
            return;
        case Transition::HideSettingsPanel:
            first = menu;
            second = settings;
            return;
        case Transition::ShowMorePanel:
            first = more;
            second = menu;
            return;
        case Transition::HideMorePanel:
            first = menu;
            second = more;
            return;
        case Transition::ShowExitPanel:
            first = exit;
            second = menu;
            return;
        case Transition::HideExitPanel:
            first = menu;
            second = exit;
            return;
    }
}

// The cross-fades have no tint and get null, which SetInteractable ignores.
UiButton* CanvasController::TintOf(Transition transition) const {
    switch (transition) {
        case Transition::ShowSettingsPanel:
        case Transition::HideSettingsPanel:
            return _settingsTint.Get();
        case Transition::ShowMorePanel:
        case Transition::HideMorePanel:
            return _moreTint.Get();
        case Transition::ShowExitPanel:
        case Transition::HideExitPanel:
            return _exitTint.Get();
        default:
            return nullptr;
    }
}

// Both sides are switched on whichever way the transition goes, because both are visible while it
// runs; the one that leaves is switched off only in FinishTransition.
void CanvasController::SwitchOnPanels(Transition transition) {
    auto game = [this] {
        if (_gamePanel) {
            _gamePanel->EnablePanel();
        }
    };
    auto menu = [this] {
        if (_menuPanel) {
            _menuPanel->EnablePanel();
        }
    };
    switch (transition) {
        case Transition::ShowGamePanel:
        case Transition::ShowMenuPanel:
            game();
            menu();
            break;
        case Transition::ShowSettingsPanel:
        case Transition::HideSettingsPanel:
            if (_settingsPanel) {
                _settingsPanel->EnablePanel();
            }
            menu();
            break;
        case Transition::ShowMorePanel:
        case Transition::HideMorePanel:
            if (_morePanel) {
                _morePanel->EnablePanel();
            }
            menu();
            break;
        case Transition::ShowExitPanel:
        case Transition::HideExitPanel:
            if (_exitPanel) {
                // The exit dialog is held as a bare CanvasGroup with no panel class of its own, so
                // its object is switched directly.
                _exitPanel->Object().SetActive(true);
            }
            menu();
            break;
    }
}

RectTransform* CanvasController::CardOf(Transition transition) const {
    switch (transition) {
        case Transition::ShowSettingsPanel:
        case Transition::HideSettingsPanel:
            return _tSettingsList.Get();
        case Transition::ShowMorePanel:
        case Transition::HideMorePanel:
            return _morePanel ? _morePanel->InsidePanel() : nullptr;
        case Transition::ShowExitPanel:
        case Transition::HideExitPanel:
            return _tExitPanel.Get();
        default:
            return nullptr;
    }
}

// Takes progress c from 0 (start) to 1 (end) and sets the look from c alone, with no memory of
// earlier steps. That lets FinishTransition call it once more with 1 to land on the end values.
void CanvasController::ApplyStep(Transition transition, float c) {
    CanvasGroup* game = _gamePanel ? _gamePanel->Group() : nullptr;
    CanvasGroup* menu = _menuPanel ? _menuPanel->Group() : nullptr;
    switch (transition) {
        case Transition::ShowGamePanel:
            // The two alphas add up to 1: at c = 0.3 the game screen is at 0.3 and the menu at
            // 0.7.
            SetAlpha(game, c);
            SetAlpha(menu, 1 - c);
            return;
        case Transition::ShowMenuPanel:
            SetAlpha(menu, c);
            SetAlpha(game, 1 - c);
            return;
        default:
            break;
    }
    // A dialog over the menu: it grows and fades in, or shrinks and fades out, towards the
    // scale that fits its card in the safe area. The fit is found afresh in every step, so a
    // window resized or a banner come mid-way is followed.
    const bool opening = transition == Transition::ShowSettingsPanel ||
                         transition == Transition::ShowMorePanel ||
                         transition == Transition::ShowExitPanel;
    CanvasGroup* first = nullptr;
    CanvasGroup* second = nullptr;
    GroupsOf(transition, first, second);
    // How open the dialog is, so one formula serves both directions: closing at c = 0.25 gives
    // 0.75.
    const float shown = opening ? c : 1 - c;
    RectTransform* card = CardOf(transition);
    // More than a query: the call also centres the card in the safe area, so position and scale
    // are both refreshed here.
    const float fit = card ? FitCardToSafeArea(card) : 1;
    // With the default scales and a fit of 0.8 the card runs between 0.6 closed and 0.8 open; half
    // open it stands at 0.7.
    SetScale(card, Lerp(_minScale * fit, _defaultScale * fit, shown));
    // Only the dialog's group fades; the menu beneath keeps its alpha.
    SetAlpha(opening ? first : second, shown);
}

void CanvasController::FinishTransition(Transition transition) {
    // The exact end values, then the panel that went away is switched off.
    ApplyStep(transition, 1);
    switch (transition) {
        case Transition::ShowGamePanel:
            if (_menuPanel) {
                _menuPanel->DisablePanel();
            }
            break;
        case Transition::ShowMenuPanel:
            if (_gamePanel) {
                _gamePanel->DisablePanel();
            }
            break;
        case Transition::HideSettingsPanel:
            if (_settingsPanel) {
                _settingsPanel->DisablePanel();
            }
            break;
        case Transition::HideMorePanel:
            if (_morePanel) {
                _morePanel->DisablePanel();
            }
            break;
        case Transition::HideExitPanel:
            if (_exitPanel) {
                _exitPanel->Object().SetActive(false);
            }
            break;
        // Opening a dialog switches nothing off: the menu stays on beneath it.
        default:
            break;
    }
    CanvasGroup* first = nullptr;
    CanvasGroup* second = nullptr;
    GroupsOf(transition, first, second);
    // Undoes the blocking RunTransition set at its start. The panel just switched off gets it back
    // too, so it is ready to take the pointer when it is next shown.
    SetBlocks(first, true);
    SetBlocks(second, true);
    SetInteractable(TintOf(transition), true);
    // Game input is enabled only here, after the fade has ended and the menu panel is off.
    if (transition == Transition::ShowGamePanel && _gameManager) {
        _gameManager->EnableInput();
    }
    if (transition == Transition::ShowMenuPanel) {
        // Sent once the game panel is off and the menu takes the pointer again, but before
        // RunTransition clears _isPanelAnimating.
        EventManager::TriggerEvent(Events::REACH_MENU);
    }
}

Sequence CanvasController::RunTransition(Transition transition) {
    const bool guarded = IsGuarded(transition);
    if (guarded) {
        _isPanelAnimating = true;
    }
    // A copy, not a reference: the loop below spans many frames and must not depend on the curve's
    // owner staying alive.
    const AnimationCurve curve = CurveOf(transition);
    const float duration = DurationOf(transition);
    SwitchOnPanels(transition);
    CanvasGroup* first = nullptr;
    CanvasGroup* second = nullptr;
    GroupsOf(transition, first, second);
    SetBlocks(first, false);
    SetBlocks(second, false);
    SetInteractable(TintOf(transition), false);
    // The elapsed time is a member shared by all transitions, so two running at once would advance
    // each other's clock; only one may run at a time.
    _elapsedTimePanel = 0;
    // Time is added before the curve is read, so the first step already shows some progress. At
    // 0.1 s a frame, a 0.25 s dialog steps at 0.4, 0.8 and 1.2 of its length. A duration of 0
    // skips the loop, and with it the division, and goes straight to the end values.
    while (_elapsedTimePanel < duration) {
        // Unscaled time keeps the screens moving even when the game's time scale is 0.
        _elapsedTimePanel += GetScene().Time().unscaledDeltaTime;
        _timePanel = curve.Evaluate(_elapsedTimePanel / duration);
        // The last frame normally overshoots the duration and a curve may leave the 0 to 1 range;
        // the clamp keeps alphas and scales within their end values.
        ApplyStep(transition, std::clamp(_timePanel, 0.0f, 1.0f));
        // A sequence stopped while it waits here never reaches FinishTransition or the clearing of
        // the flag, so the groups, the tint and _isPanelAnimating stay as they were set above.
        co_await NextFrame{};
    }
    FinishTransition(transition);
    if (guarded) {
        _isPanelAnimating = false;
    }
}
