// In the game's folders an XPanel (here in menu/, and in screens/) is the component that behaves
// on a screen, and an XScreen (in game/) builds that screen's objects and wires them.
// The main menu: the title bar, the scrolling grid of level tiles of the current collection (and
// a more-games tile after them when there are games to list), the collections drawer with one tab
// per collection, the options panel behind a dimming tint, and the message that pops up when a
// rewarded advertisement cannot be shown. It lays itself out from the screen's safe area, builds
// the grid when the save is loaded and on every collection choice, refreshes the tiles on the way
// back from a game, and opens a chosen picture (through the ad pacing, which may show an
// advertisement first; a locked picture needs a rewarded one). The screen state machine switches
// its root on and off and starts its launch, show and hide animations; the component itself stays
// active for the whole run. The scene owns it. It lays the menu out and runs its launch, show and
// hide moves itself, and hands the rest to its parts, which share the scene's objects through
// MenuParts: the tile grid (TileGrid), the collection tabs (CollectionTabs), the drawer
// (CollectionDrawer), the options panel (MenuOptions) and the level choice with its ad wait
// (LevelChoice). The layout numbers are MenuLayout's.
#pragma once

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "engine/Color.h"
#include "engine/Ref.h"
#include "engine/Sequence.h"
#include "engine/Vec.h"
#include "engine/render/Sprite.h"
#include "menu/CollectionDrawer.h"
#include "menu/CollectionTabs.h"
#include "menu/LevelChoice.h"
#include "menu/MenuLayout.h"
#include "menu/MenuOptions.h"
#include "menu/MenuParts.h"
#include "menu/TileGrid.h"
#include "uikit/ScreenPanel.h"

class AdBreaks;
class AnimationController;
class ButtonMore;
class CanvasGroup;
class CollectionPanel;
class GridLayout;
class LevelPanel;
class LevelThumbnails;
class LocalizationController;
class ModelController;
class MorePanel;
class MyButton;
class RectTransform;
class ScreenState;
class ScrollView;
struct Texture;
class UiButton;
class UiImage;
class UiText;

class MenuPanel : public ScreenPanel {
public:
    using LevelTemplate = MenuParts::LevelTemplate;
    using MoreTemplate = MenuParts::MoreTemplate;

    struct Wiring {
        int scrollViewTBPadding = MenuLayout::DEFAULT_TB_PADDING;
        ModelController* modelController = nullptr;
        AdBreaks* adsController = nullptr;
        LocalizationController* localizationController = nullptr;
        AnimationController* animationController = nullptr;
        ScreenState* canvasController = nullptr;  // the screen state machine
        RectTransform* tPanel = nullptr;  // the menu's visible root, switched on and off
        UiImage* imageMenu = nullptr;     // cover until the layout is computed
        UiImage* tintOptions = nullptr;
        UiImage* imageButtonArrow = nullptr;
        RectTransform* errorText = nullptr;  // the message card, over the tile it is about
        UiText* errorMessage = nullptr;      // its words
        MoreTemplate templateButtonMore;
        LevelTemplate templateLevelPanel;
        RectTransform* tContent = nullptr;  // the grid's content, parent of the tiles
        RectTransform* tCanvas = nullptr;
        CanvasGroup* canvasGroup = nullptr;  // faded and gated by the screen state machine
        CanvasGroup* inputGate = nullptr;  // below it: shut while a chosen picture waits for an ad
        UiButton* tintOptionsButton = nullptr;
        MyButton* buttonCollections = nullptr;
        MyButton* buttonOptions = nullptr;
        MyButton* buttonSettings = nullptr;
        MyButton* buttonHelp = nullptr;
        MyButton* buttonExit = nullptr;
        MyButton* buttonMyPictures = nullptr;
        // What the My pictures button opens (the import of a picture of the player's own).
        std::function<void()> openMyPictures;
        // The picture the board keeps of a level it has just drawn (a large picture's surface),
        // as its thumbnail would be drawn; the tile takes it instead of drawing the thumbnail
        // cell by cell. Null, or no hook: drawn.
        std::function<const Texture*(int collection, int level)> boardPicture;
        GridLayout* gridLayout = nullptr;
        RectTransform* tBar = nullptr;
        RectTransform* tTitle = nullptr;
        RectTransform* tLevelScrollView = nullptr;
        ScrollView* levelScroll = nullptr;  // stopped when the grid goes back to its top
        RectTransform* tCollectionScrollView = nullptr;
        RectTransform* tOptionsPanel = nullptr;
        MorePanel* morePanel = nullptr;
        SpritePtr spriteArrowUp;
        SpritePtr spriteArrowDown;
        std::vector<CollectionPanel*> collections;  // tab i shows collection i
        RectTransform* collectionsScroll = nullptr;
        RectTransform* collectionsContent = nullptr;
    };

    MenuPanel();
    ~MenuPanel() override;

    // Called by game/ before start-up.
    void Wire(const Wiring& wiring);

    // The menu's group: its alpha and whether it takes pointer input.
    CanvasGroup* Group() const override { return _parts.canvasGroup.Get(); }
    AnimationController* GetAnimationController() const { return _parts.animationController.Get(); }
    Color ColorEnabledPanel() const { return _colorEnabledPanel; }
    Color ColorDisabledPanel() const { return _colorDisabledPanel; }

    // Switch the menu's root on and off (the screen state machine).
    void EnablePanel() override;
    void DisablePanel() override;
    // Places the menu in its launch layout (the screen state machine's first frame).
    void SetStartPositions() override;
    // The menu's launch animation, on a start that is not the first.
    void PlayLaunchAnim() override;
    // The menu slides in (back from a game) and out (a picture opens).
    void PlayShowAnim() override;
    void PlayHideAnim() override;

    // Shows the collection at `index`: selects its tab, rebuilds the grid, back to its top.
    void SelectCollection(int index);
    // Shows the tabs of the collections in the catalogue, and only those ("My pictures" joins
    // it with the first picture imported).
    void ShowTabs() { _tabs.ShowTabs(); }
    // Opens the picture at `index` of the current collection; a locked one through a rewarded
    // advertisement. Until the picture opens (or the advertisement fails) the menu takes no
    // pointer input.
    void SelectLevel(int index, bool isLocked) { _choice.SelectLevel(index, isLocked); }
    // True from a level choice's hand-off to the ad pacing until its action ran or the
    // rewarded advertisement failed: nothing on the menu may start anything then.
    bool IsWaitingForLevel() const { return _choice.IsWaitingForLevel(); }
    // The level whose choice waits (-1 when none does).
    int WaitingLevel() const { return _choice.WaitingLevel(); }
    // The full-screen advertisement's "Stitch it now": shows `collection`. When a chosen level
    // waits for that advertisement, the collection takes its place (a won reward still unlocks
    // the level, which stays closed).
    void OpenCollectionFromAd(int collection) { _choice.OpenCollectionFromAd(collection); }
    // The message card (no advertisement to watch, or one closed before its end) and its words.
    RectTransform* MessageCard() const { return _parts.errorText.Get(); }
    UiText* MessageText() const { return _parts.errorMessage.Get(); }

    // Locks, stitched shares and thumbnails of the tiles shown, as they stand in the save data
    // (on the way back from a game).
    void RefreshTiles() { _grid.Refresh(); }

    // The drawer and the options panel.
    void UpdateCollections() { _tabs.UpdateCollections(); }
    // Scrolls the drawer's strip to the selected collection's tab.
    void ScrollTabs() { _tabs.ScrollTabs(); }
    void ShowOptionsPanel() { _options.Show(); }
    void HideOptionsPanel() { _options.Hide(); }
    void TryCloseOptionsPanel() { _options.TryClose(); }
    // Whether the options panel is open or opening (its tint button takes taps).
    bool IsOptionsOpen() const { return _options.IsOpen(); }
    bool IsCollectionsOpen() const { return _drawer.IsOpen(); }

    // What scripts and tests look at.
    const std::vector<Ref<LevelPanel>>& Panels() const { return _grid.Panels(); }
    ButtonMore* GetButtonMore() const { return _grid.GetButtonMore(); }
    const std::vector<Ref<CollectionPanel>>& Collections() const { return _parts.collections; }
    RectTransform* LevelScrollView() const { return _parts.tLevelScrollView.Get(); }
    ScrollView* LevelScroll() const { return _parts.levelScroll.Get(); }
    RectTransform* OptionsPanel() const { return _parts.tOptionsPanel.Get(); }
    RectTransform* Root() const { return _parts.tPanel.Get(); }
    MyButton* ButtonCollections() const { return _parts.buttonCollections.Get(); }
    MyButton* ButtonOptions() const { return _parts.buttonOptions.Get(); }
    MyButton* ButtonSettings() const { return _parts.buttonSettings.Get(); }
    MyButton* ButtonHelp() const { return _parts.buttonHelp.Get(); }
    MyButton* ButtonExit() const { return _parts.buttonExit.Get(); }
    MyButton* ButtonMyPictures() const { return _parts.buttonMyPictures.Get(); }
    UiButton* TintOptionsButton() const { return _parts.tintOptionsButton.Get(); }
    float TopPadding() const { return _parts.topPadding; }
    // The collection the grid shows.
    int CollectionIndex() const;
    float LevelsScaleY() const { return _parts.levelsScaleY; }
    Vec2 PosScrollDefault() const { return _parts.posScrollDefault; }
    Vec2 PosCollectionDefault() const { return _parts.posCollectionDefault; }
    const LevelThumbnails& Thumbnails() const { return _grid.Thumbnails(); }
    // Tiles whose thumbnails are shown (the others are still being made).
    size_t ThumbnailsShown() const { return _grid.ThumbnailsShown(); }

protected:
    void OnCreated() override;
    void OnActivated() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnDeactivated() override;

private:
    struct Move {
        RectTransform* rect = nullptr;
        Vec2 from, to;
    };

    Sequence LayoutAfterFrame();
    void SetSafeArea();

    void OnSaveLoaded();
    void OnClickMenu();
    void OnClickHelp2();
    void OnLevelSelected();
    void OnBannerLoaded();
    void OnScreenSizeChanged();
    // After a resize: the grid at the same share of its range, the selected tab in sight.
    Sequence KeepScrollAfterLayout(float kept);

    Sequence LaunchAnim();
    Sequence ShowMenuAnim();
    Sequence HideMenuAnim();
    // Moves rectangles (and optionally the title's scale) on a curve over `duration`.
    Sequence Animate(std::vector<Move> moves, float duration, int curve,
                     std::optional<std::pair<Vec3, Vec3>> titleScale);

    MenuParts _parts;
    TileGrid _grid{*this, _parts};
    CollectionTabs _tabs{_parts};
    CollectionDrawer _drawer{*this, _parts, _grid};
    MenuOptions _options{*this, _parts};
    LevelChoice _choice{*this, _parts, _grid, _tabs};
    bool _layoutDone = false;
    bool _tilesRefitted = false;  // the latest layout changed the tiles' cell
    // The window size of the latest layout, and where the grid stood at it (1: top, 0: bottom).
    int _laidOutWidth = 0, _laidOutHeight = 0;
    float _keptScroll = 1;
    Vec3 _scaleTitleDefault{1, 1, 1};
    SequenceHandle _panelAnimation;
    std::optional<RealtimeWait> _waitLaunch;
    SequenceHandle _keepScroll;
    Color _colorEnabledPanel{1, 1, 1, 1};
    Color _colorDisabledPanel{1, 1, 1, 0.5f};
    float _bannerPaddingPx = 0;  // the banner's height, once one showed
};
