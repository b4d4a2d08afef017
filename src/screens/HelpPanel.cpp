/*
 * Runs the tutorial's pages: which text shows, whether Next is open and which icon pulses. Two
 * numbers drive it: _pageIndex is the page shown and _reachedPageIndex the furthest one so far, so
 * going back and forth starts no pulse twice. Next moves the page on and may lock itself; the
 * events for the hand, zoom, pen, palette and finished picture unlock it if their page is showing.
 * Wire has to come before Init, which reads the wired parts. Skipping, or Next on the last page,
 * sets _closing, after which Next, Previous and Skip do nothing.
 */
#include "screens/HelpPanel.h"

#include <algorithm>

#include "board/ColorsPanel.h"
#include "board/PixelsController.h"
#include "core/EventManager.h"
#include "core/Events.h"
#include "core/ModelController.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "input/ButtonMinus.h"
#include "input/ButtonPlus.h"
#include "localization/LocalizationController.h"
#include "localization/Texts.h"
#include "screens/CanvasController.h"
#include "screens/GamePanel.h"
#include "uikit/AnimationController.h"
#include "uikit/MyButton.h"

namespace {

// Does not clamp t, so callers pass 0 to 1: alpha going from 1 to 0 at t 0.25 gives 0.75.
Color Lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

void SetColor(UiImage* image, Color color) {
    if (image) {
        image->SetColor(color);
    }
}

// Switches the component alone and not its object, so a locked button stays in view; its icon's
// colour is set separately to show the lock.
void EnableComponent(Component* component, bool enabled) {
    if (component) {
        component->SetEnabled(enabled);
    }
}

// Places an arrow button: its anchors, its position from them and its horizontal mirror.
// Places an arrow button; `scaleX` -1 mirrors its icon only: the button's own scale belongs to
// its press animation, and its rounded face looks the same both ways.
void PlaceArrow(RectTransform* arrow, UiImage* icon, Vec2 anchor, Vec2 position, float scaleX) {
    if (arrow == nullptr) {
        return;
    }
    // With both anchors on one point, the position is an offset from that point. Anchor x 1 with
    // position x -15 puts the arrow's right edge 15 units inside its parent's right edge.
    arrow->SetAnchors(anchor, anchor);
    arrow->SetPivot({anchor.x, 0.5f});  // inside the card at either edge
    arrow->SetAnchoredPosition(position);
    arrow->SetLocalScale({1, 1, 1});
    if (RectTransform* r = icon ? RectTransform::Find(icon->Object()) : nullptr) {
        r->SetLocalScale({scaleX, 1, 1});
    }
}

}  // namespace

// Keeps the wiring and rebuilds the page texts as checked references; clearing the list first
// keeps a second call from doubling the pages.
void HelpPanel::Wire(const Wiring& wiring) {
    _w = wiring;
    _texts.clear();
    for (UiText* text : _w.texts) {
        _texts.emplace_back(text);
    }
}

// Each listener added here has its twin in OnDeactivated. A new one needs both, or a callback
// holding this panel's pointer would stay registered after the panel is switched off.
void HelpPanel::OnActivated() {
    EventManager::AddListener(Events::CLICK_HAND, Callback::Of<&HelpPanel::OnClickHand>(this));
    EventManager::AddListener(Events::CLICK_LOUPE, Callback::Of<&HelpPanel::OnClickLoupe>(this));
    EventManager::AddListener(Events::CLICK_PEN, Callback::Of<&HelpPanel::OnClickPen>(this));
    EventManager::AddListener(Events::CLICK_COLOR_PALETTE,
                              Callback::Of<&HelpPanel::OnClickColorPalette>(this));
    EventManager::AddListener(Events::LEVEL_COMPLETED,
                              Callback::Of<&HelpPanel::OnLevelCompleted>(this));
    if (_w.soundButton) {
        _w.soundButton->onClick.Add<&HelpPanel::OnClickSoundButton>(this);
    }
    if (_w.skipButton) {
        _w.skipButton->onClick.Add<&HelpPanel::OnClickSkipButton>(this);
    }
    if (_w.previousButton) {
        _w.previousButton->onClick.Add<&HelpPanel::OnClickPrevious>(this);
    }
    if (_w.nextButton) {
        _w.nextButton->onClick.Add<&HelpPanel::OnClickNext>(this);
    }
}

void HelpPanel::OnDeactivated() {
    EventManager::RemoveListener(Events::CLICK_HAND, Callback::Of<&HelpPanel::OnClickHand>(this));
    EventManager::RemoveListener(Events::CLICK_LOUPE, Callback::Of<&HelpPanel::OnClickLoupe>(this));
    EventManager::RemoveListener(Events::CLICK_PEN, Callback::Of<&HelpPanel::OnClickPen>(this));
    EventManager::RemoveListener(Events::CLICK_COLOR_PALETTE,
                                 Callback::Of<&HelpPanel::OnClickColorPalette>(this));
    EventManager::RemoveListener(Events::LEVEL_COMPLETED,
                                 Callback::Of<&HelpPanel::OnLevelCompleted>(this));
    if (_w.soundButton) {
        _w.soundButton->onClick.Remove<&HelpPanel::OnClickSoundButton>(this);
    }
    if (_w.skipButton) {
        _w.skipButton->onClick.Remove<&HelpPanel::OnClickSkipButton>(this);
    }
    if (_w.previousButton) {
        _w.previousButton->onClick.Remove<&HelpPanel::OnClickPrevious>(this);
    }
    if (_w.nextButton) {
        _w.nextButton->onClick.Remove<&HelpPanel::OnClickNext>(this);
    }
}

void HelpPanel::Init(LocalizationController* localizationController,
                     AnimationController* animationController, ColorsPanel* colorsPanel,
                     GamePanel* gamePanel, PixelsController* pixelsController,
                     ModelController* modelController, CanvasController* canvasController) {
    _colorsPanel = colorsPanel;
    _gamePanel = gamePanel;
    _pixelsController = pixelsController;
    _modelController = modelController;
    // Without a controller, the default curves set in the class stay in use.
    if (animationController) {
        _easeIn = animationController->EaseIn();
        _easeOut = animationController->EaseOut();
    }
    _pageIndex = 0;
    _reachedPageIndex = 0;
    SetColor(_w.nextButtonIcon, _activeColor);
    SetPreviousUsable(false);
    if (canvasController) {
        canvasController->SetSafeArea(_w.tPanel);
    }
    for (MyButton* button : {_w.skipButton, _w.soundButton, _w.previousButton, _w.nextButton}) {
        if (button) {
            button->Init(animationController);
        }
    }
    // Both ends of the fade take their hue from the first page's text, so a fade between them
    // changes only alpha, and each page that fades in ends in this one colour.
    if (UiText* first = TextAt(0)) {
        const Color c = first->GetColor();
        _showTextColor = {c.r, c.g, c.b, 1};
        _hideTextColor = {c.r, c.g, c.b, 0};
    }
    if (localizationController) {
        // Registered with the localization, like every other text: they take the language's
        // font and follow the table.
        if (UiText* skip = _w.skipText) {
            localizationController->Localize(skip, std::string(Texts::TUTORIAL_SKIP));
        }
        // The shorter of the two lists sets the end: surplus texts are left as they are, and
        // surplus table entries are not read.
        for (size_t i = 0; i < _texts.size() && i < static_cast<size_t>(Texts::TUTORIAL_PAGE_COUNT);
             ++i) {
            if (UiText* text = _texts[i].Get()) {
                localizationController->Localize(text, std::string(Texts::TUTORIAL_PAGES[i]));
            }
        }
    }
    ShowOnly(0);
    // The first page appears without a fade, so it needs its full colour here; later pages get
    // theirs in ChangeTextAnim.
    if (UiText* first = TextAt(0)) {
        first->SetColor(_showTextColor);
    }
    if (_w.soundButtonIcon && _modelController) {
        _w.soundButtonIcon->SetSprite(_modelController->Data().IsSoundOn ? _w.spriteSoundOn
                                                                         : _w.spriteSoundOff);
    }
    // Stays set for the whole run; CloseAnimation clears it.
    if (_modelController) {
        _modelController->IsTutorial = true;
    }
    // Without a localization controller the layout is left to right.
    const bool ltr = !localizationController || localizationController->IsLTR();
    if (ltr) {
        PlaceArrow(_w.tPreviousButton, _w.previousButtonIcon, {0, 0.5f}, {15, -3}, 1);
        PlaceArrow(_w.tNextButton, _w.nextButtonIcon, {1, 0.5f}, {-15, -3}, 1);
    } else {
        // The arrows swap sides and point the other way.
        PlaceArrow(_w.tPreviousButton, _w.previousButtonIcon, {1, 0.5f}, {-15, -3}, -1);
        PlaceArrow(_w.tNextButton, _w.nextButtonIcon, {0, 0.5f}, {15, -3}, -1);
    }
    LocalizationController::PlacePillIcon(_w.skipIcon, ltr);
}

// The lock has no flag of its own: the button's enabled state is the lock, and a missing button
// counts as locked.
bool HelpPanel::IsNextUnlocked() const {
    return _w.nextButton && _w.nextButton->Enabled();
}

// Null stands both for a page outside the list and for a text that has gone. The result can be
// passed straight to ChangeTextAnim, which skips a null side.
UiText* HelpPanel::TextAt(int page) const {
    if (page < 0 || page >= static_cast<int>(_texts.size())) {
        return nullptr;
    }
    return _texts[static_cast<size_t>(page)].Get();
}

void HelpPanel::ShowOnly(int page) {
    for (int i = 0; i < static_cast<int>(_texts.size()); ++i) {
        if (UiText* text = TextAt(i)) {
            text->Object().SetActive(i == page);
        }
    }
}

void HelpPanel::EnableNextButton() {
    EnableComponent(_w.nextButton, true);
    SetColor(_w.nextButtonIcon, _activeColor);
}

void HelpPanel::DisableNextButton() {
    EnableComponent(_w.nextButton, false);
    SetColor(_w.nextButtonIcon, _inactiveColor);
}

void HelpPanel::SetPreviousUsable(bool usable) {
    EnableComponent(_w.previousButton, usable);
    SetColor(_w.previousButtonIcon, usable ? _activeColor : _inactiveColor);
}

// Only one fade may run at a time, since two could write different colours to the same text.
void HelpPanel::StartTextChange(int hide, int show) {
    StopSequence(_changeTextAnim);
    _changeTextAnim = StartSequence(ChangeTextAnim(TextAt(hide), TextAt(show)));
}

// Settles the old page, starts the fade to the next, locks Next if the new page asks for an
// action, and then moves the indices on. The lock itself is not tested here, so a direct caller
// has to check IsNextUnlocked first.
void HelpPanel::OnClickNext() {
    if (_closing) {
        return;
    }
    // A press during a fade cuts that fade short, so its own clean-up will not run. Pressing on
    // page 3 while text 2 is still fading out switches text 2 off here.
    ShowOnly(_pageIndex);
    StopSequence(_changeTextAnim);
    const int p = _pageIndex;
    // The lock tests read the highest page reached before this press.
    const int reached = _reachedPageIndex;
    GamePanel* game = _gamePanel.Get();
    switch (p) {
        case 0:
            StartTextChange(0, 1);
            SetPreviousUsable(true);
            if (game) {
                // The button is enabled on each pass, but the lock applies only while page 3 has
                // not been reached and another tool is in use. Going back from page 2 to 0 and on
                // again (reached is 2) locks Next once more unless the hand is selected.
                EnableComponent(game->ButtonHand(), true);
                if (reached <= 2 && !game->IsCurrentToolHand()) {
                    game->HelpShowHand();
                    DisableNextButton();
                }
            }
            break;
        case 1:
            StartTextChange(1, 2);
            if (game) {
                EnableComponent(game->GetButtonPlus(), true);
                EnableComponent(game->GetButtonMinus(), true);
                // There is no current tool to test for zooming, so each pass with reached up to 3
                // asks for a zoom press again; from 4 on Next stays open.
                if (reached <= 3) {
                    game->HelpShowLoupes();
                    DisableNextButton();
                }
            }
            break;
        case 3:
            StartTextChange(3, 4);
            if (game) {
                EnableComponent(game->ButtonPen(), true);
                if (reached <= 5 && !game->IsCurrentToolPen()) {
                    game->HelpShowPen();
                    DisableNextButton();
                }
            }
            break;
        case 4:
            StartTextChange(4, 5);
            // A colour that is already chosen leaves Next open, because the player need not tap
            // the palette again.
            if (reached <= 6 && (!_colorsPanel || !_colorsPanel->CurrentColorPalette())) {
                if (game) {
                    game->HelpShowContentColorsPanel();
                }
                DisableNextButton();
            }
            if (_colorsPanel) {
                _colorsPanel->EnablePalette();
            }
            break;
        case 8:
            StartTextChange(8, 9);
            // A picture finished before page 9 has already sent its completion event, which
            // OnLevelCompleted ignores for Next on other pages. This count is what keeps Next open
            // in that case.
            if (_pixelsController && static_cast<float>(_pixelsController->PixelsReady()) !=
                                         _pixelsController->PixelCount()) {
                DisableNextButton();  // the picture is not finished yet
            }
            break;
        // Next on the last page closes the tutorial just as Skip does.
        case LAST_PAGE:
            OnClickSkipButton();
            break;
        // Pages 2, 5, 6, 7 and 9 lead to pages that ask for no action, so the text simply changes.
        default:
            StartTextChange(p, p + 1);
            break;
    }
    _pageIndex += 1;
    // The furthest page rises only when the player passes it, and pulses start only then. From
    // page 1 with reached at 3, the page becomes 2, reached stays 3 and no icon pulses.
    if (_pageIndex > _reachedPageIndex) {
        _reachedPageIndex += 1;
        if (game) {
            switch (_reachedPageIndex) {
                case 1:
                    game->PlayHandAnim();
                    break;
                case 2:
                    // The hand may still pulse if it was already the current tool and Next was
                    // never locked. The stop has to come before the start: it clears the shared
                    // flag that the zoom pulses need set.
                    game->StopHandToolAnim();
                    game->PlayLoupesAnim();
                    break;
                case 4:
                    if (!game->IsCurrentToolPen()) {
                        game->PlayPenToolAnim();
                    }
                    break;
                case 5:
                    game->StopPenToolAnim2();
                    break;
                default:
                    break;
            }
        }
    }
}

// Does nothing on page 0. The furthest page is left alone, so OnClickNext can tell a repeated page
// from a new one.
void HelpPanel::OnClickPrevious() {
    if (_closing || _pageIndex < 1) {
        return;
    }
    ShowOnly(_pageIndex);
    StopSequence(_changeTextAnim);
    const int p = _pageIndex;
    StartTextChange(p, p - 1);
    // The page being returned to was already passed once, so Next opens there without asking for
    // its action again.
    EnableNextButton();
    if (p == 1) {
        SetPreviousUsable(false);
    }
    _pageIndex -= 1;
}

// The pulse depends on the furthest page and the lock on the page shown, as the two can differ.
// With reached at 1 and page 0 showing, a tap on the hand ends the pulse and leaves Next alone.
void HelpPanel::OnClickHand() {
    if (_reachedPageIndex == 1 && _gamePanel) {
        _gamePanel->StopHandToolAnim();
    }
    if (_pageIndex == 1) {
        EnableNextButton();
    }
}

void HelpPanel::OnClickLoupe() {
    if (_reachedPageIndex == 2 && _gamePanel) {
        _gamePanel->StopLoupesAnim();
    }
    if (_pageIndex == 2) {
        EnableNextButton();
    }
}

void HelpPanel::OnClickPen() {
    if (_reachedPageIndex == 4 && _gamePanel) {
        _gamePanel->StopPenToolAnim2();
    }
    if (_pageIndex == 4) {
        EnableNextButton();
    }
}

// The palette has no pulse to stop here, so only the lock on page 5 is handled.
void HelpPanel::OnClickColorPalette() {
    if (_pageIndex == 5) {
        EnableNextButton();
    }
}

void HelpPanel::OnLevelCompleted() {
    // The finished tutorial picture offers no clear button.
    if (_gamePanel) {
        _gamePanel->SetRestartButton(0);
    }
    if (_pageIndex == 9) {
        EnableNextButton();
    }
}

void HelpPanel::OnClickSoundButton() {
    if (!_modelController) {
        return;
    }
    // A reference, so the change below lands in the controller's own save data.
    SaveData& data = _modelController->Data();
    const bool wasOn = data.IsSoundOn;
    data.IsSoundOn = !wasOn;
    if (_w.soundButtonIcon) {
        _w.soundButtonIcon->SetSprite(wasOn ? _w.spriteSoundOff : _w.spriteSoundOn);
    }
    EventManager::TriggerEvent(Events::SETTINGS_CHANGE);
    // Written at once: a player who switches the sound here and then leaves without opening a
    // picture finds it as they left it.
    data.SaveCurrentCollection();
}

void HelpPanel::OnClickSkipButton() {
    if (_closing) {
        return;
    }
    // Set before the event and the animation, so a second press cannot start another close.
    _closing = true;
    EventManager::TriggerEvent(Events::CLICK_HELP_SKIP);
    _closeAnimation = StartSequence(CloseAnimation());
}

// Fades one text out and the other in over _pageChangeDuration; either may be null or go away
// during the fade.
Sequence HelpPanel::ChangeTextAnim(Ref<UiText> toHide, Ref<UiText> toShow) {
    if (toShow) {
        toShow->Object().SetActive(true);
    }
    // Starts from the text's present colour, so a text caught halfway through its own fade-in goes
    // out from there without a jump.
    const Color start = toHide ? toHide->GetColor() : _hideTextColor;
    float elapsed = 0;
    while (elapsed < _pageChangeDuration) {
        elapsed += Time().unscaledDeltaTime;
        // The last frame usually overshoots the duration, so the ratio is clamped going in, and
        // the curve's result is clamped coming out. With 0.25 seconds, an elapsed 0.1 gives the
        // curve 0.4.
        const float c = std::clamp(
            _easeOut.Evaluate(std::clamp(elapsed / _pageChangeDuration, 0.0f, 1.0f)), 0.0f, 1.0f);
        if (toHide) {
            toHide->SetColor(Lerp(start, _hideTextColor, c));
        }
        if (toShow) {
            toShow->SetColor(Lerp(_hideTextColor, _showTextColor, c));
        }
        co_await NextFrame{};
    }
    // The old text is switched off only once it has faded, and the new one is set to its exact
    // colour whatever the curve gave last.
    if (toHide) {
        toHide->Object().SetActive(false);
    }
    if (toShow) {
        toShow->SetColor(_showTextColor);
    }
}

Sequence HelpPanel::CloseAnimation() {
    // Waits a frame so that the button handler that started the close has returned before the
    // panel is destroyed.
    co_await NextFrame{};
    GetScene().Destroy(&Object());
    if (_modelController) {
        _modelController->IsTutorial = false;
    }
}
