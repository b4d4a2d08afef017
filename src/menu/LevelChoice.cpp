/*
 * Carries a tapped level through its advertisement to the opened picture. SelectLevel starts the
 * wait and hands the ad controller an action; RunLevelAction ends the wait, checks that the menu
 * is still the right place and loads the level. When a rewarded advertisement fails or is skipped,
 * the matching handler ends the wait instead and shows a message. The waiting flag, the input gate
 * and the waiting level change together, and a collection chosen from an advertisement meanwhile
 * is held until the wait is over.
 */
#include "menu/LevelChoice.h"

#include <algorithm>
#include <string>

#include "core/AdBreaks.h"
#include "core/EventManager.h"
#include "core/Events.h"
#include "core/ModelController.h"
#include "core/ScreenState.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiText.h"
#include "localization/LocalizationController.h"
#include "localization/Texts.h"
#include "menu/CollectionTabs.h"
#include "menu/LevelPanel.h"
#include "menu/MenuPanel.h"
#include "menu/MenuParts.h"
#include "menu/TileGrid.h"

void LevelChoice::SelectLevel(int index, bool isLocked) {
    ModelController* model = _p.modelController.Get();
    if (model == nullptr || _waitingForLevel) {
        return;  // a second tap while the first choice waits for its advertisement
    }
    // Checked before the wait begins, so an unusable picture neither blocks input nor costs the
    // player an advertisement.
    if (!_grid.IsUsable(index)) {
        Log::Warning(FormatText("Level {0} cannot be opened: its picture is unusable",
                                {std::to_string(index)}));
        return;
    }
    const int collection = model->Data().CollectionIndex;
    // From here until the action runs (or the rewarded advertisement fails) the menu takes no
    // pointer input: a second choice, a collection switch or a panel opened now would be left
    // behind when the picture opens.
    _waitingForLevel = true;
    _waitingLevel = index;
    // Clears any earlier redirect, so only a card chosen during this wait can replace the level.
    _redirectCollection = -1;
    if (CanvasGroup* gate = _p.inputGate.Get()) {
        gate->SetBlocksRaycasts(false);
    }
    if (LevelPanel* tile = _grid.Panel(index)) {
        // Must follow the two assignments above: the tile's busy sequence asks the menu whether
        // this level is waiting and ends if it is not.
        tile->ShowBusy();
    }
    // The choice lives as long as its menu.
    Ref<MenuPanel> self(&_menu);
    LevelChoice* choice = this;
    AdBreaks* ads = _p.adsController.Get();
    if (isLocked) {
        // The collection is captured as it was at the tap, so the action can tell whether it
        // changed during the wait. The reference to the menu is tested first because `choice` is a
        // plain pointer into it.
        AdBreaks::Action reward = [self, choice, collection, index]() {
            if (self) {
                choice->RunLevelAction(collection, index, true);
            }
        };
        if (ads) {
            ads->ShowRewarded(std::move(reward));
        } else {
            // With no ad controller the action runs at once, inside this call, and a locked
            // picture is unlocked without an advertisement.
            reward();
        }
    } else {
        AdBreaks::Action select = [self, choice, collection, index]() {
            if (self) {
                choice->RunLevelAction(collection, index, false);
            }
        };
        if (ads) {
            ads->ShowInterstitial(std::move(select));
        } else {
            select();
        }
    }
}

void LevelChoice::RunLevelAction(int collection, int index, bool unlock) {
    // Comes before the checks below, so that input returns on each path that leaves early.
    EndWait();
    const int redirect = _redirectCollection;
    _redirectCollection = -1;
    ModelController* model = _p.modelController.Get();
    if (model == nullptr) {
        return;
    }
    if (model->IsTutorial) {
        // The tutorial's picture is on the board; opening a level over it would lose its
        // stitches.
        Log::Warning(
            "A chosen level waited for its advertisement while the tutorial ran; "
            "it stays closed");
        return;
    }
    SaveData& data = model->Data();
    if (_p.canvasController && _p.canvasController->CurrentPanel() != PanelStates::Menu) {
        // A panel or dialog opened while the choice waited: the picture would open behind it
        // (or under the exit question). A watched reward still opens the level for later.
        Log::Warning(
            FormatText("Level {0} waited for its advertisement while another screen "
                       "opened; it stays closed",
                       {std::to_string(index)}));
        // SetImageUnlocked takes an index but no collection, so the unlock is recorded only while
        // the collection the player chose from is still current.
        if (unlock && data.CollectionIndex == collection) {
            data.SetImageUnlocked(index);
            _grid.Refresh();
        }
        return;
    }
    if (data.CollectionIndex != collection) {
        Log::Warning(
            FormatText("The collection changed while level {0} waited; back to "
                       "collection ({1})",
                       {std::to_string(index), std::to_string(collection)}));
        // Has to happen before the unlock and the load below, which both pass only an index.
        _menu.SelectCollection(collection);
    }
    if (unlock) {
        data.SetImageUnlocked(index);
    }
    // Tested after the unlock, so a reward already earned is kept even though the level does not
    // open now.
    if (redirect >= 0) {
        // The advertisement's card was chosen over the level: its collection shows instead.
        OpenCollectionFromAd(redirect);
        return;
    }
    model->LoadLevelImage(index);
    EventManager::TriggerEvent(Events::LEVEL_SELECTED);
}

int LevelChoice::EndWait() {
    // With no wait running this changes nothing and returns -1, for which the message stays in the
    // middle.
    if (!_waitingForLevel) {
        return -1;
    }
    _waitingForLevel = false;
    if (CanvasGroup* gate = _p.inputGate.Get()) {
        gate->SetBlocksRaycasts(true);
    }
    const int level = _waitingLevel;
    _waitingLevel = -1;
    return level;
}

void LevelChoice::OnRewardedSkipped() {
    // The watched-for level stays locked; the menu takes taps again, so a retry is possible.
    const int level = EndWait();
    const int redirect = _redirectCollection;
    _redirectCollection = -1;
    if (redirect >= 0) {
        OpenCollectionFromAd(redirect);
        return;
    }
    ShowMessage(Texts::MENU_REWARDED_SKIPPED, level);
}

void LevelChoice::OnErrorRewarded() {
    const int level = EndWait();
    // Unlike a skipped advertisement, a failed one drops the redirect and shows its message.
    _redirectCollection = -1;
    ShowMessage(Texts::MENU_ERROR_REWARDED, level);
}

void LevelChoice::OpenCollectionFromAd(int collection) {
    ModelController* model = _p.modelController.Get();
    if (model == nullptr || collection < 0 ||
        collection >= static_cast<int>(model->Images().size())) {
        return;
    }
    if (_waitingForLevel) {
        _redirectCollection = collection;  // the wait's end shows it
        return;
    }
    Log::Info(FormatText("The advertisement's card opens collection ({0})",
                         {std::to_string(collection)}));
    if (collection != model->Data().CollectionIndex) {
        _menu.SelectCollection(collection);
    }
    // Runs even when the collection is already current, since the player may have scrolled its tab
    // out of sight.
    _tabs.ScrollTabs();
}

void LevelChoice::ShowMessage(std::string_view key, int tile) {
    if (UiText* text = _p.errorMessage.Get()) {
        if (LocalizationController* localization = _p.localizationController.Get()) {
            text->SetLanguage(localization->Code());
            text->SetText(localization->Text(key));
        }
    }
    PlaceMessageOver(tile);
    // A message still on screen is stopped first, or two sequences would drive the same card's
    // scale.
    _menu.StopSequence(_errorTextAnim);
    _errorTextAnim = _menu.StartSequence(ErrorTextAnim());
}

void LevelChoice::PlaceMessageOver(int tile) {
    RectTransform* card = _p.errorText.Get();
    RectTransform* parent = card ? card->ParentRect() : nullptr;
    if (card == nullptr || parent == nullptr) {
        return;
    }
    // The middle is the fallback: each early return below leaves the card there.
    card->SetAnchoredPosition({0, 0});
    LevelPanel* panel = _grid.Panel(tile);
    RectTransform* tileRect = panel ? panel->Panel() : nullptr;
    RectTransform* view = _p.tLevelScrollView.Get();
    if (tileRect == nullptr || view == nullptr) {
        return;
    }
    // Where the player looks: over the tile they tapped, kept inside the visible grid.
    const UiRect shown = view->ScreenRect();
    const UiRect at = tileRect->ScreenRect();
    Vec2 centre{at.x + at.width * 0.5f, at.y + at.height * 0.5f};
    // A tile scrolled partly out of view has its centre pulled to the nearest edge of the visible
    // grid.
    centre.x = std::clamp(centre.x, shown.x, shown.x + shown.width);
    centre.y = std::clamp(centre.y, shown.y, shown.y + shown.height);
    Vec2 local;
    if (!parent->ScreenPointToLocal(centre, local)) {
        return;
    }
    const UiRect area = parent->Rect();
    const Vec2 size = card->Size();
    const float margin = MenuLayout::MESSAGE_MARGIN;
    // How far the card may move from the middle. An area 1000 wide, a card 600 wide and a margin
    // of 20 give 500 - 300 - 20 = 180 each way; a card too wide for the area gives 0 and stays
    // centred.
    const float halfW = std::max(0.0f, area.width * 0.5f - size.x * 0.5f - margin);
    const float halfH = std::max(0.0f, area.height * 0.5f - size.y * 0.5f - margin);
    const Vec2 middle{area.x + area.width * 0.5f, area.y + area.height * 0.5f};
    card->SetAnchoredPosition({std::clamp(local.x - middle.x, -halfW, halfW),
                               std::clamp(local.y - middle.y, -halfH, halfH)});
}

Sequence LevelChoice::ErrorTextAnim() {
    RectTransform* text = _p.errorText.Get();
    if (text == nullptr) {
        co_return;
    }
    // Set to zero before the card is activated, so it does not flash at its former size. This also
    // resets a card whose sequence was stopped halfway.
    text->SetLocalScale({0, 0, 0});
    text->Object().SetActive(true);
    float elapsed = 0;
    while (elapsed < MenuLayout::ERROR_GROW) {
        // Unscaled time keeps the message moving when the game's time scale is changed. Adding it
        // before the scale is computed makes the last step land on exactly 1.
        elapsed += _menu.Time().unscaledDeltaTime;
        const float s = std::clamp(elapsed / MenuLayout::ERROR_GROW, 0.0f, 1.0f);
        text->SetLocalScale({s, s, s});
        co_await NextFrame{};
    }
    elapsed = 0;
    while (elapsed < MenuLayout::ERROR_HOLD) {
        elapsed += _menu.Time().unscaledDeltaTime;
        co_await NextFrame{};
    }
    elapsed = 0;
    while (elapsed < MenuLayout::ERROR_GROW) {
        elapsed += _menu.Time().unscaledDeltaTime;
        const float s = 1 - std::clamp(elapsed / MenuLayout::ERROR_GROW, 0.0f, 1.0f);
        text->SetLocalScale({s, s, s});
        co_await NextFrame{};
    }
    text->Object().SetActive(false);
}
