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
// active for the whole run. The scene owns it; it owns its tiles' thumbnails.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Sequence.h"
#include "engine/Vec.h"
#include "engine/render/Sprite.h"

class AdsController;
class AnimationController;
class ButtonMore;
class CanvasController;
class CanvasGroup;
class CollectionPanel;
class GridLayout;
class LevelPanel;
class LevelThumbnails;
class LocalizationController;
class ModelController;
class MorePanel;
class MyButton;
struct Texture;
class RectTransform;
class ScrollView;
class UiButton;
class UiImage;
class UiText;

class MenuPanel : public Component {
public:
    using LevelTemplate = std::function<LevelPanel*(RectTransform* parent)>;
    using MoreTemplate = std::function<ButtonMore*(RectTransform* parent)>;

    struct Wiring {
        int scrollViewTBPadding = DEFAULT_TB_PADDING;
        ModelController* modelController = nullptr;
        AdsController* adsController = nullptr;
        LocalizationController* localizationController = nullptr;
        AnimationController* animationController = nullptr;
        CanvasController* canvasController = nullptr;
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

    static constexpr int DEFAULT_TB_PADDING = 25;
    static constexpr float COLLECTION_DEFAULT_POS_Y = -241.5f;
    static constexpr float COLLECTION_HEIGHT = 225;
    static constexpr float BAR_HEIGHT = 129;  // the bar below the top inset
    static constexpr float TITLE_ABOVE_BAR_BOTTOM = 22;
    static constexpr float LAUNCH_WAIT = 3;  // seconds the launch splash stands
    static constexpr float MENU_ANIM_DURATION = 0.5f;
    static constexpr float ERROR_GROW = 0.25f;
    static constexpr float ERROR_HOLD = 1.2f;
    static constexpr float TAB_STEP = 316.62f;
    static constexpr float STRIP_END_MARGIN = 16;
    static constexpr float OPTIONS_OPEN_Y = -307;
    static constexpr float OPTIONS_CLOSED_Y = 50;
    static constexpr float TINT_ALPHA = 0.75f;
    static constexpr float DRAWER_ANIM_DURATION = 0.25f;
    static constexpr float OPTIONS_ANIM_DURATION = 0.25f;
    // On a window wider than a phone's, the tiles are at least this many pixels across, so the
    // grid fills the window with pictures that read rather than a row of small cards.
    static constexpr float WIDE_TILE_PX = 160;

    MenuPanel();
    ~MenuPanel() override;

    // Called by game/ before start-up.
    void Wire(const Wiring& wiring);

    // The menu's group: its alpha and whether it takes pointer input.
    CanvasGroup* Group() const { return _canvasGroup.Get(); }
    AnimationController* GetAnimationController() const { return _animationController.Get(); }
    Color ColorEnabledPanel() const { return _colorEnabledPanel; }
    Color ColorDisabledPanel() const { return _colorDisabledPanel; }

    // Switch the menu's root on and off (the screen state machine).
    void EnablePanel();
    void DisablePanel();
    // Places the menu in its launch layout (the screen state machine's first frame).
    void SetStartPositions();
    // The menu's launch animation, on a start that is not the first.
    void PlayLaunchAnim();
    // The menu slides in (back from a game) and out (a picture opens).
    void PlayShowAnim();
    void PlayHideAnim();

    // Shows the collection at `index`: selects its tab, rebuilds the grid, back to its top.
    void SelectCollection(int index);
    // Shows the tabs of the collections in the catalogue, and only those ("My pictures" joins
    // it with the first picture imported).
    void ShowTabs();
    // Opens the picture at `index` of the current collection; a locked one through a rewarded
    // advertisement. Until the picture opens (or the advertisement fails) the menu takes no
    // pointer input.
    void SelectLevel(int index, bool isLocked);
    // True from a level choice's hand-off to the ad pacing until its action ran or the
    // rewarded advertisement failed: nothing on the menu may start anything then.
    bool IsWaitingForLevel() const { return _waitingForLevel; }
    // The level whose choice waits (-1 when none does).
    int WaitingLevel() const { return _waitingForLevel ? _waitingLevel : -1; }
    // The full-screen advertisement's "Stitch it now": shows `collection`. When a chosen level
    // waits for that advertisement, the collection takes its place (a won reward still unlocks
    // the level, which stays closed).
    void OpenCollectionFromAd(int collection);
    // The message card (no advertisement to watch, or one closed before its end) and its words.
    RectTransform* MessageCard() const { return _errorText.Get(); }
    UiText* MessageText() const { return _errorMessage.Get(); }

    // Locks, stitched shares and thumbnails of the tiles shown, as they stand in the save data
    // (on the way back from a game).
    void RefreshTiles();

    // The drawer and the options panel.
    void UpdateCollections();
    // Scrolls the drawer's strip to the selected collection's tab.
    void ScrollTabs();
    void ShowOptionsPanel();
    void HideOptionsPanel();
    void TryCloseOptionsPanel();
    // Whether the options panel is open or opening (its tint button takes taps).
    bool IsOptionsOpen() const;
    bool IsCollectionsOpen() const;

    // What scripts and tests look at.
    const std::vector<Ref<LevelPanel>>& Panels() const { return _panels; }
    ButtonMore* GetButtonMore() const { return _buttonMore.Get(); }
    const std::vector<Ref<CollectionPanel>>& Collections() const { return _collections; }
    RectTransform* LevelScrollView() const { return _tLevelScrollView.Get(); }
    ScrollView* LevelScroll() const { return _levelScroll.Get(); }
    RectTransform* OptionsPanel() const { return _tOptionsPanel.Get(); }
    RectTransform* Root() const { return _tPanel.Get(); }
    MyButton* ButtonCollections() const { return _buttonCollections.Get(); }
    MyButton* ButtonOptions() const { return _buttonOptions.Get(); }
    MyButton* ButtonSettings() const { return _buttonSettings.Get(); }
    MyButton* ButtonHelp() const { return _buttonHelp.Get(); }
    MyButton* ButtonExit() const { return _buttonExit.Get(); }
    MyButton* ButtonMyPictures() const { return _buttonMyPictures.Get(); }
    UiButton* TintOptionsButton() const { return _tintOptionsButton.Get(); }
    float TopPadding() const { return _topPadding; }
    // The collection the grid shows.
    int CollectionIndex() const;
    float LevelsScaleY() const { return _levelsScaleY; }
    Vec2 PosScrollDefault() const { return _posScrollDefault; }
    Vec2 PosCollectionDefault() const { return _posCollectionDefault; }
    const LevelThumbnails& Thumbnails() const { return *_thumbnails; }
    // Thumbnails made in each frame after a grid build for the tiles below the first screen.
    static constexpr int THUMBNAILS_PER_FRAME = 8;
    // Tiles whose thumbnails are shown (the others are still being made).
    size_t ThumbnailsShown() const { return _thumbnailsShown; }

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
    // The tiles' cell, spacing and wheel step for this window: as the scene made them, grown on
    // a wide window to WIDE_TILE_PX. Whether the cell changed.
    bool FitTiles();
    // Screen pixels per canvas unit.
    float CanvasScale() const;

    void OnSaveLoaded();
    void PopulateLevels();
    void SetMorePanelLocal();
    // Stitched share, lock and usability of tile `index`, and its thumbnail.
    float ProgressOf(int index);
    bool IsUsable(int index) const;
    SpritePtr ThumbnailOf(int index);
    // Tiles that can be on screen while the grid is at its top: their thumbnails are made with
    // the grid, the others a few per frame after it.
    int TilesInFirstScreen(int tileCount) const;
    Sequence FillThumbnails();
    void RunLevelAction(int collection, int index, bool unlock);
    void OnClickMenu();
    void OnClickHelp2();
    void OnLevelSelected();
    void OnErrorRewarded();
    // A rewarded advertisement left before its end: input comes back, and a message says that
    // watching to the end opens the picture.
    void OnRewardedSkipped();
    // Ends the wait of a level choice (input comes back); returns the level that waited or -1.
    int EndWait();
    // Shows the message card with the text of `key` over tile `tile` (the middle of the grid
    // when that tile is not on screen).
    void ShowMessage(std::string_view key, int tile);
    void PlaceMessageOver(int tile);
    // An unavailable tile's caption in the player's language.
    void LocalizeUnavailable(LevelPanel& tile);
    void OnBannerLoaded();
    void OnScreenSizeChanged();
    // Brings the grid's scroll position back into its range (its viewport or content changed).
    void KeepGridInRange();
    // After a resize: the grid at the same share of its range, the selected tab in sight.
    Sequence KeepScrollAfterLayout(float kept);
    void SetGridPadding(float bottomExtraPx);
    // Closes the options panel at once, without its animation.
    void CloseOptionsAtOnce();

    Sequence LaunchAnim();
    // The drawer's strip is ordered and scrolled once, by the launch or the first show.
    void UpdateTabsOnce();
    Sequence ShowMenuAnim();
    Sequence HideMenuAnim();
    Sequence ErrorTextAnim();
    // Moves rectangles (and optionally the title's scale) on a curve over `duration`.
    Sequence Animate(std::vector<Move> moves, float duration, int curve,
                     std::optional<std::pair<Vec3, Vec3>> titleScale);

    // Drawer and options (the collections button, the options button and its panel).
    void OnClickCollectionsButton();
    void OnClickOptonsButton();
    void OnClickTintOptions();
    void OnClickHelp();
    void OnClickSettings();
    void OnClickExit();
    void OnClickMyPictures();
    Sequence ShowCollections();
    Sequence HideCollections();
    Sequence DrawerAnim(Vec2 drawerTo, Vec2 scrollTo, float scrollHeight, bool deactivateAtEnd);
    Sequence ShowOptionsPanelAnim();
    Sequence HideOptionsPanelAnim();
    Sequence OptionsAnim(float toY, float toAlpha, bool deactivateAtEnd);

    int _scrollViewTBPadding = DEFAULT_TB_PADDING;
    Ref<ModelController> _modelController;
    Ref<AdsController> _adsController;
    Ref<LocalizationController> _localizationController;
    Ref<AnimationController> _animationController;
    Ref<CanvasController> _canvasController;
    Ref<RectTransform> _tPanel;
    Ref<UiImage> _imageMenu;
    Ref<UiImage> _tintOptions;
    Ref<UiImage> _imageButtonArrow;
    Ref<RectTransform> _errorText;
    Ref<UiText> _errorMessage;
    MoreTemplate _templateButtonMore;
    LevelTemplate _templateLevelPanel;
    Ref<RectTransform> _tContent;
    Ref<RectTransform> _tCanvas;
    Ref<CanvasGroup> _canvasGroup;
    Ref<CanvasGroup> _inputGate;
    Ref<UiButton> _tintOptionsButton;
    Ref<MyButton> _buttonCollections, _buttonOptions, _buttonSettings, _buttonHelp, _buttonExit;
    Ref<MyButton> _buttonMyPictures;
    std::function<void()> _openMyPictures;
    std::function<const Texture*(int collection, int level)> _boardPicture;
    Ref<GridLayout> _gridLayout;
    Ref<RectTransform> _tBar;
    Ref<RectTransform> _tTitle;
    Ref<RectTransform> _tLevelScrollView;
    Ref<ScrollView> _levelScroll;
    Ref<RectTransform> _tCollectionScrollView;
    Ref<RectTransform> _tOptionsPanel;
    Ref<MorePanel> _morePanel;
    SpritePtr _spriteArrowUp, _spriteArrowDown;
    std::vector<Ref<CollectionPanel>> _collections;
    Ref<RectTransform> _collectionsScroll;
    Ref<RectTransform> _collectionsContent;
    float _collectionDefaultPosY = COLLECTION_DEFAULT_POS_Y;
    float _collectionHeight = COLLECTION_HEIGHT;
    float _optionsPanelX = 0;
    float _topPadding = 0;
    float _levelsScaleY = 0;
    bool _layoutDone = false;
    // The grid's cell, spacing and wheel step as the scene made them (read at the first layout).
    Vec2 _tileCell{}, _tileSpacing{};
    float _tileWheelStep = 0;
    bool _tileSizeRead = false;
    bool _tilesRefitted = false;  // the latest layout changed the tiles' cell
    // The window size of the latest layout, and where the grid stood at it (1: top, 0: bottom).
    int _laidOutWidth = 0, _laidOutHeight = 0;
    float _keptScroll = 1;
    std::vector<Ref<LevelPanel>> _panels;
    // Tiles [0, _thumbnailsShown) show their thumbnails; the rest get theirs from
    // _fillThumbnails, THUMBNAILS_PER_FRAME a frame.
    size_t _thumbnailsShown = 0;
    SequenceHandle _fillThumbnails;
    Ref<ButtonMore> _buttonMore;
    Vec2 _posScrollDefault{}, _posBarDefault{}, _posTitleDefault{}, _posCollectionDefault{};
    Vec3 _scaleTitleDefault{1, 1, 1};
    SequenceHandle _panelAnimation;
    std::optional<RealtimeWait> _waitLaunch;
    SequenceHandle _errorTextAnim;
    SequenceHandle _optionsPanelAnim;
    SequenceHandle _collectionAnim;
    SequenceHandle _keepScroll;
    bool _tabsUpdated = false;
    Color _colorEnabledPanel{1, 1, 1, 1};
    Color _colorDisabledPanel{1, 1, 1, 0.5f};
    float _bannerPaddingPx = 0;  // the banner's height, once one showed
    bool _waitingForLevel = false;
    int _waitingLevel = -1;
    int _redirectCollection = -1;  // "Stitch it now" during a wait: shown when the wait ends
    std::unique_ptr<LevelThumbnails> _thumbnails;
};
