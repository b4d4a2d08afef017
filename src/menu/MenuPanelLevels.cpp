// The menu's collection choice and level tiles: filling the grid for a collection, picking a
// level (locked levels wait for a rewarded ad first) and the messages shown over a tile.

#include "menu/MenuPanel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "ads/AdsController.h"
#include "core/EventManager.h"
#include "core/Events.h"
#include "core/LevelImage.h"
#include "core/ModelController.h"
#include "engine/AnimationCurve.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/LayoutPass.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "localization/LocalizationController.h"
#include "localization/Texts.h"
#include "menu/ButtonMore.h"
#include "menu/CollectionPanel.h"
#include "menu/LevelPanel.h"
#include "menu/LevelThumbnails.h"
#include "menu/MenuRects.h"
#include "menu/MorePanel.h"
#include "screens/CanvasController.h"
#include "uikit/AnimationController.h"
#include "uikit/MyButton.h"

using namespace menu_rects;

// ---- The tile grid -----------------------------------------------------------------------------

void MenuPanel::SelectCollection(int index) {
    // The index is made valid first; then the tabs, the saved choice and the tiles follow it.
    // CollectionIndex has to be written before PopulateLevels runs, because PopulateLevels,
    // IsUsable and ThumbnailOf read the collection from the save data and not from a parameter.
    ModelController* model = _modelController.Get();
    if (model == nullptr) {
        return;
    }
    const int count = static_cast<int>(model->Images().size());
    // With three collections, -1 and 3 both become 0. With no collections at all, 0 goes on as
    // well, and PopulateLevels then makes no level tiles.
    if (index < 0 || index >= count) {
        Log::Warning(FormatText("No collection ({0}) to show; the menu shows collection 0",
                                {std::to_string(index)}));
        index = 0;
    }
    ShowTabs();
    for (size_t i = 0; i < _collections.size(); ++i) {
        if (CollectionPanel* tab = _collections[i].Get()) {
            tab->SetSelect(static_cast<int>(i) == index);
        }
    }
    model->Data().CollectionIndex = index;
    PopulateLevels();
    // A new collection starts at its top. Only y is changed, and leftover scroll movement is
    // stopped so that it cannot carry the new tiles away from there.
    if (RectTransform* content = _tContent.Get()) {
        content->SetAnchoredPosition({content->AnchoredPosition().x, 0});
    }
    if (ScrollView* scroll = _levelScroll.Get()) {
        scroll->StopMovement();
    }
}

// Tabs without a collection behind them are hidden: with five tabs and three collections, tabs 3
// and 4 go. Without a model the count is 0 and all of them are hidden.
void MenuPanel::ShowTabs() {
    const int count = _modelController ? static_cast<int>(_modelController->Images().size()) : 0;
    for (size_t i = 0; i < _collections.size(); ++i) {
        if (CollectionPanel* tab = _collections[i].Get()) {
            tab->Object().SetActive(static_cast<int>(i) < count);
        }
    }
}

int MenuPanel::CollectionIndex() const {
    return _modelController ? _modelController->Data().CollectionIndex : 0;
}

// The answer holds for the collection saved at this moment, so it has to be asked again after
// CollectionIndex changes. Without a model no picture is usable.
bool MenuPanel::IsUsable(int index) const {
    const ModelController* model = _modelController.Get();
    return model && model->IsPictureUsable(model->Data().CollectionIndex, index);
}

float MenuPanel::ProgressOf(int index) {
    LevelImage* level = _modelController ? _modelController->Data().TryGetLevel(index) : nullptr;
    return level ? level->Percentage : 0;
}

// Two sources are tried in order: a texture from the _boardPicture callback, adopted together with
// the level's stitches, and otherwise the ordinary thumbnail from Get. Null means that the model,
// the thumbnails or a usable picture is missing.
SpritePtr MenuPanel::ThumbnailOf(int index) {
    ModelController* model = _modelController.Get();
    if (model == nullptr || !_thumbnails || !IsUsable(index)) {
        return nullptr;
    }
    const int c = model->Data().CollectionIndex;
    ModelController::Picture picture = model->GetPicture(c, index);
    if (!picture) {
        return nullptr;
    }
    const LevelImage* fill = model->Data().TryGetLevel(index);
    if (const Texture* kept = _boardPicture ? _boardPicture(c, index) : nullptr) {
        std::vector<bool> stitched;
        // The flags are copied, so moving the vector into Adopt leaves the level's own Pixels
        // intact. A level without Pixels passes an empty vector.
        if (fill && fill->Pixels) {
            stitched = *fill->Pixels;
        }
        if (SpritePtr adopted = _thumbnails->Adopt(c, index, picture, std::move(stitched), *kept)) {
            return adopted;
        }
    }
    // The picture is moved only at this last use; Adopt may have returned null, and the picture is
    // then still needed here.
    return _thumbnails->Get(c, index, std::move(picture), fill);
}

// Rebuilds the whole grid for the saved collection: old tiles off, new ones made in index order,
// thumbnails for the first screen at once and the others through FillThumbnails, and the
// more-games tile last.
void MenuPanel::PopulateLevels() {
    ModelController* model = _modelController.Get();
    RectTransform* content = _tContent.Get();
    if (model == nullptr || content == nullptr) {
        return;
    }
    const int c = model->Data().CollectionIndex;
    const auto& images = model->Images();
    // An index outside the list counts as an empty collection, so the old tiles are still cleared
    // away.
    const int n = (c >= 0 && c < static_cast<int>(images.size()))
                      ? static_cast<int>(images[static_cast<size_t>(c)].size())
                      : 0;
    // The previous tiles go at the end of the frame; switched off now, so they neither draw
    // nor take taps meanwhile (their thumbnails may be released below).
    SceneObject& contentObject = content->Object();
    // Counting upwards works because Destroy leaves the child list alone until the frame ends; no
    // child slips into a place already passed.
    for (size_t i = 0; i < contentObject.ChildCount(); ++i) {
        SceneObject* child = contentObject.Child(i);
        child->SetActive(false);
        GetScene().Destroy(child);
    }
    // A slot's position is the level's index, and SelectLevel, RefreshTiles and PlaceMessageOver
    // find tiles by it. A level whose tile could not be made therefore keeps an empty slot instead
    // of shifting the later ones.
    _panels.assign(static_cast<size_t>(n), Ref<LevelPanel>());
    _buttonMore = Ref<ButtonMore>();
    if (_thumbnails) {
        _thumbnails->UseCollection(c);
    }
    SaveData& data = model->Data();
    // A picture is read from its file for its thumbnail: only the tiles of the first screen get
    // theirs now, so a collection change costs what the player sees.
    StopSequence(_fillThumbnails);
    const int eager = TilesInFirstScreen(n);
    if (GridLayout* grid = _gridLayout.Get()) {
        // Tiles run in reading order: from the right in a right-to-left language.
        const bool ltr = !_localizationController || _localizationController->IsLTR();
        grid->SetStartCorner(ltr ? GridLayout::Corner::UpperLeft : GridLayout::Corner::UpperRight);
    }
    for (int i = 0; i < n; ++i) {
        LevelPanel* tile = _templateLevelPanel ? _templateLevelPanel(content) : nullptr;
        if (tile == nullptr) {
            continue;
        }
        _panels[static_cast<size_t>(i)] = Ref<LevelPanel>(tile);
        const bool usable = IsUsable(i);
        tile->SetLevelPanel(this, i, i < eager ? ThumbnailOf(i) : nullptr,
                            usable ? ProgressOf(i) : 0);
        tile->SetLock(data.IsImageLocked(i));
        tile->SetUnavailable(!usable);
        LocalizeUnavailable(*tile);
    }
    // Marks how many tiles have had their turn: with 30 levels and 12 eager ones, tiles 0 to 11
    // are done and FillThumbnails starts at 12. The former sequence was stopped above because two
    // of them would advance this one counter.
    _thumbnailsShown = static_cast<size_t>(std::min(eager, n));
    if (_thumbnailsShown < _panels.size()) {
        _fillThumbnails = StartSequence(FillThumbnails());
    }
    SetMorePanelLocal();
}

// Estimates how many tiles need a thumbnail at once. When a part or a usable size is missing, it
// answers with the full count, so the whole grid is filled immediately and nothing is left blank.
int MenuPanel::TilesInFirstScreen(int tileCount) const {
    const GridLayout* grid = _gridLayout.Get();
    const RectTransform* content = _tContent.Get();
    const RectTransform* view = _tLevelScrollView.Get();
    if (grid == nullptr || content == nullptr || view == nullptr) {
        return tileCount;
    }
    int columns = 1;
    int rows = 1;
    // One cell more than the levels is counted, as SetMorePanelLocal may add a tile. Only the
    // columns are used afterwards.
    grid->GridShape(tileCount + 1, content->Size().x, columns, rows);
    const float rowHeight = grid->CellSize().y + grid->Spacing().y;
    // The scroll view's full height (before the bar and the drawer take their share), and one
    // row more for a grid that is partly scrolled.
    const float height = std::max(view->Size().y, _levelsScaleY);
    if (rowHeight <= 0 || height <= 0 || columns < 1) {
        return tileCount;
    }
    // A height of 1000 with rows of 300 gives ceil(3.33) + 1 = 5 rows; with 3 columns that makes
    // 15 tiles, or fewer if the collection is smaller.
    const int visibleRows = static_cast<int>(std::ceil(height / rowHeight)) + 1;
    return std::min(tileCount, std::max(1, columns * visibleRows));
}

// Hands out the remaining thumbnails in batches spread over frames. It waits before the first
// batch too, so the frame that built the grid reads no further pictures.
Sequence MenuPanel::FillThumbnails() {
    while (_thumbnailsShown < _panels.size()) {
        co_await NextFrame{};
        for (int made = 0; made < THUMBNAILS_PER_FRAME && _thumbnailsShown < _panels.size();
             ++made) {
            // The counter moves on before the tile is examined. A missing or unusable tile is thus
            // passed over once, though it still takes a place in this frame's batch.
            const int index = static_cast<int>(_thumbnailsShown++);
            if (LevelPanel* tile = _panels[static_cast<size_t>(index)].Get();
                tile && IsUsable(index)) {
                tile->SetSprite(ThumbnailOf(index));
            }
        }
    }
}

// The tile is a child of the same content as the level tiles, so the next PopulateLevels clears it
// with them. It is kept in _buttonMore and not in _panels, whose size has to match the level
// count.
void MenuPanel::SetMorePanelLocal() {
    // An empty more-games panel helps nobody: without games there is no tile for it.
    if (!_templateButtonMore || !_morePanel || !_morePanel->HasGames() || !_tContent) {
        return;
    }
    ButtonMore* more = _templateButtonMore(_tContent.Get());
    if (more == nullptr) {
        return;
    }
    _buttonMore = Ref<ButtonMore>(more);
    more->Init(this);
    more->SetText(_localizationController ? _localizationController->GetMoreText()
                                          : std::string("More games"));
}

// ---- Choosing a level --------------------------------------------------------------------------

void MenuPanel::SelectLevel(int index, bool isLocked) {
    // Only starts the choice. It ends in RunLevelAction, OnRewardedSkipped or OnErrorRewarded, and
    // each of these calls EndWait to open the input gate again.
    ModelController* model = _modelController.Get();
    if (model == nullptr || _waitingForLevel) {
        return;  // a second tap while the first choice waits for its advertisement
    }
    if (!IsUsable(index)) {
        Log::Warning(FormatText("Level {0} cannot be opened: its picture is unusable",
                                {std::to_string(index)}));
        return;
    }
    // Remembered for the action, which may run much later: RunLevelAction compares it with the
    // collection saved by then.
    const int collection = model->Data().CollectionIndex;
    // From here until the action runs (or the rewarded advertisement fails) the menu takes no
    // pointer input: a second choice, a collection switch or a panel opened now would be left
    // behind when the picture opens.
    _waitingForLevel = true;
    _waitingLevel = index;
    // A redirect left over from an earlier choice must not steer this one.
    _redirectCollection = -1;
    if (CanvasGroup* gate = _inputGate.Get()) {
        gate->SetBlocksRaycasts(false);
    }
    if (index >= 0 && static_cast<size_t>(index) < _panels.size()) {
        if (LevelPanel* tile = _panels[static_cast<size_t>(index)].Get()) {
            tile->ShowBusy();
        }
    }
    // The action can outlive the menu, so it captures a checked reference instead of a bare
    // pointer and does nothing once the menu is gone.
    Ref<MenuPanel> self(this);
    AdsController* ads = _adsController.Get();
    // Without an ads controller the action runs inside this very call, and a locked level is
    // unlocked directly. The waiting state therefore has to be complete before this point, or
    // EndWait would find nothing to end.
    if (isLocked) {
        AdsController::Action reward = [self, collection, index]() {
            if (MenuPanel* menu = self.Get()) {
                menu->RunLevelAction(collection, index, true);
            }
        };
        if (ads) {
            ads->ShowRewarded(std::move(reward));
        } else {
            reward();
        }
    } else {
        AdsController::Action select = [self, collection, index]() {
            if (MenuPanel* menu = self.Get()) {
                menu->RunLevelAction(collection, index, false);
            }
        };
        if (ads) {
            ads->ShowInterstitial(std::move(select));
        } else {
            select();
        }
    }
}

// Call this after SetUnavailable, since the mark is translated only on a tile that is already
// unavailable. The locked words are set on each tile that has them, locked or not.
void MenuPanel::LocalizeUnavailable(LevelPanel& tile) {
    LocalizationController* localization = _localizationController.Get();
    UiText* mark = tile.UnavailableMark();
    if (localization && mark && tile.IsUnavailable()) {
        localization->Localize(mark, std::string(Texts::MENU_UNAVAILABLE));
    }
    if (UiText* words = tile.LockedText(); localization && words) {
        words->SetLanguage(localization->Code());
        words->SetText(localization->Text(Texts::MENU_LOCKED));
    }
}

// Finishes a choice once its advertisement is over or was not needed. The wait ends before any
// check, so each early return below leaves the menu taking input again.
void MenuPanel::RunLevelAction(int collection, int index, bool unlock) {
    EndWait();
    const int redirect = _redirectCollection;
    _redirectCollection = -1;
    ModelController* model = _modelController.Get();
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
    if (_canvasController && _canvasController->CurrentPanel() != PanelStates::Menu) {
        // A panel or dialog opened while the choice waited: the picture would open behind it
        // (or under the exit question). A watched reward still opens the level for later.
        Log::Warning(
            FormatText("Level {0} waited for its advertisement while another screen "
                       "opened; it stays closed",
                       {std::to_string(index)}));
        // SetImageUnlocked receives no collection, so the index means the chosen level only while
        // the saved collection is still the one it was chosen in.
        if (unlock && data.CollectionIndex == collection) {
            data.SetImageUnlocked(index);
            RefreshTiles();
        }
        return;
    }
    // This has to come before the unlock and the loading, which both get the bare index and rely
    // on the saved collection being the right one.
    if (data.CollectionIndex != collection) {
        Log::Warning(
            FormatText("The collection changed while level {0} waited; back to "
                       "collection ({1})",
                       {std::to_string(index), std::to_string(collection)}));
        SelectCollection(collection);
    }
    // Unlocking comes before the redirect check, so a watched advertisement counts even when its
    // card leads elsewhere.
    if (unlock) {
        data.SetImageUnlocked(index);
    }
    if (redirect >= 0) {
        // The advertisement's card was chosen over the level: its collection shows instead.
        OpenCollectionFromAd(redirect);
        return;
    }
    // The level is loaded before the event goes out, so that listeners find it in place.
    model->LoadLevelImage(index);
    EventManager::TriggerEvent(Events::LEVEL_SELECTED);
}

void MenuPanel::OnLevelSelected() {
    // Whatever is open on the menu closes completely when a picture opens.
    CloseOptionsAtOnce();
}

void MenuPanel::OnClickMenu() {
    RefreshTiles();
    CloseOptionsAtOnce();
}

// Brings the existing tiles up to date without making or removing any, so the scroll position and
// the slots stay as they are.
void MenuPanel::RefreshTiles() {
    for (size_t i = 0; i < _panels.size(); ++i) {
        LevelPanel* tile = _panels[i].Get();
        if (tile == nullptr) {
            continue;
        }
        const int index = static_cast<int>(i);
        const bool usable = IsUsable(index);
        const float progress = usable ? ProgressOf(index) : 0;
        tile->SetLock(_modelController && _modelController->Data().IsImageLocked(index));
        // A tile still waiting for its thumbnail gets it, as it stands now, from FillThumbnails.
        if (usable && i < _thumbnailsShown) {
            tile->SetSprite(ThumbnailOf(index));
        }
        tile->SetProgress(progress);
        tile->SetUnavailable(!usable);
        LocalizeUnavailable(*tile);
    }
}

// Jumps straight to the closed state. The running animation is stopped first, as it would
// otherwise overwrite these values in later frames.
void MenuPanel::CloseOptionsAtOnce() {
    StopSequence(_optionsPanelAnim);
    if (UiButton* tintButton = _tintOptionsButton.Get()) {
        tintButton->SetInteractable(false);
    }
    if (UiImage* tint = _tintOptions.Get()) {
        // Only the alpha is cleared; the tint keeps its colour for the next opening.
        Color c = tint->GetColor();
        c.a = 0;
        tint->SetColor(c);
        tint->Object().SetActive(false);
    }
    if (RectTransform* panel = _tOptionsPanel.Get()) {
        panel->SetAnchoredPosition({_optionsPanelX, OPTIONS_CLOSED_Y});
        panel->Object().SetActive(false);
    }
}

void MenuPanel::OnClickHelp2() {
    if (UiImage* cover = _imageMenu.Get()) {
        cover->Object().SetActive(false);
    }
}

// Returns the level that was waited for, or -1 if there was no wait, which makes a repeated call
// harmless. ShowMessage accepts -1 as "no tile".
int MenuPanel::EndWait() {
    if (!_waitingForLevel) {
        return -1;
    }
    _waitingForLevel = false;
    if (CanvasGroup* gate = _inputGate.Get()) {
        gate->SetBlocksRaycasts(true);
    }
    const int level = _waitingLevel;
    _waitingLevel = -1;
    return level;
}

void MenuPanel::OnRewardedSkipped() {
    // The watched-for level stays locked; the menu takes taps again, so a retry is possible.
    const int level = EndWait();
    // The wait is already over here, so OpenCollectionFromAd shows the collection at once instead
    // of storing it again.
    const int redirect = _redirectCollection;
    _redirectCollection = -1;
    if (redirect >= 0) {
        OpenCollectionFromAd(redirect);
        return;
    }
    ShowMessage(Texts::MENU_REWARDED_SKIPPED, level);
}

// Unlike a skipped advertisement, a failed one drops the redirect, and the player gets the message
// in any case.
void MenuPanel::OnErrorRewarded() {
    const int level = EndWait();
    _redirectCollection = -1;
    ShowMessage(Texts::MENU_ERROR_REWARDED, level);
}

// During a wait the collection is only noted, and a later card replaces an earlier one. The range
// is checked before that, so whoever reads the redirect needs to test only for a value of 0 or
// more.
void MenuPanel::OpenCollectionFromAd(int collection) {
    ModelController* model = _modelController.Get();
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
    // The collection already on show is not selected again, which spares a rebuild of its tiles
    // and keeps the scroll position. The tabs scroll in both cases.
    if (collection != model->Data().CollectionIndex) {
        SelectCollection(collection);
    }
    ScrollTabs();
}

// A new message replaces one still on show, because its animation is stopped and started afresh.
// Without a localization controller the text stays as it was, but the card still appears.
void MenuPanel::ShowMessage(std::string_view key, int tile) {
    if (UiText* text = _errorMessage.Get()) {
        if (LocalizationController* localization = _localizationController.Get()) {
            text->SetLanguage(localization->Code());
            text->SetText(localization->Text(key));
        }
    }
    PlaceMessageOver(tile);
    StopSequence(_errorTextAnim);
    _errorTextAnim = StartSequence(ErrorTextAnim());
}

// Measures the tile and the grid on the screen, then converts the point into the card's parent.
// The card is reset to the middle first, and it stays there if the tile is -1, is gone or cannot
// be converted.
void MenuPanel::PlaceMessageOver(int tile) {
    RectTransform* card = _errorText.Get();
    RectTransform* parent = card ? card->ParentRect() : nullptr;
    if (card == nullptr || parent == nullptr) {
        return;
    }
    card->SetAnchoredPosition({0, 0});
    LevelPanel* panel = tile >= 0 && static_cast<size_t>(tile) < _panels.size()
                            ? _panels[static_cast<size_t>(tile)].Get()
                            : nullptr;
    RectTransform* tileRect = panel ? panel->Panel() : nullptr;
    RectTransform* view = _tLevelScrollView.Get();
    if (tileRect == nullptr || view == nullptr) {
        return;
    }
    // Where the player looks: over the tile they tapped, kept inside the visible grid.
    const UiRect shown = view->ScreenRect();
    const UiRect at = tileRect->ScreenRect();
    Vec2 centre{at.x + at.width * 0.5f, at.y + at.height * 0.5f};
    // For a tile partly scrolled out, the centre moves to the grid's edge: y = 1150 with a grid
    // from 200 to 1000 becomes 1000.
    centre.x = std::clamp(centre.x, shown.x, shown.x + shown.width);
    centre.y = std::clamp(centre.y, shown.y, shown.y + shown.height);
    Vec2 local;
    if (!parent->ScreenPointToLocal(centre, local)) {
        return;
    }
    const UiRect area = parent->Rect();
    const Vec2 size = card->Size();
    const float margin = 40;
    // An area 1000 wide and a card 600 wide leave 500 - 300 - 40 = 160 to either side. For a card
    // too large for the area the limit is 0, which centres it; a negative limit would give
    // std::clamp a lower bound above the upper one, which is undefined.
    const float halfW = std::max(0.0f, area.width * 0.5f - size.x * 0.5f - margin);
    const float halfH = std::max(0.0f, area.height * 0.5f - size.y * 0.5f - margin);
    const Vec2 middle{area.x + area.width * 0.5f, area.y + area.height * 0.5f};
    // The local point is turned into an offset from the area's middle before it is limited. With x
    // from -500 to 500 the middle is 0, so a point at 300 and a limit of 160 place the card at
    // 160.
    card->SetAnchoredPosition({std::clamp(local.x - middle.x, -halfW, halfW),
                               std::clamp(local.y - middle.y, -halfH, halfH)});
}

// The order matters: the padding changes the content, the layout pass applies it at once, and only
// then can KeepGridInRange work with the new size instead of the old one.
void MenuPanel::OnBannerLoaded() {
    _bannerPaddingPx = AdsController::GetBannerHeight(GetScene().GetServices().screen);
    SetGridPadding(_bannerPaddingPx);
    if (RectTransform* content = _tContent.Get()) {
        LayoutPass::Run(*content);
    }
    KeepGridInRange();
}
