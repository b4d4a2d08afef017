// In the game's folders an XScreen (here in game/) builds one screen's objects and wires them,
// and an XPanel (in screens/ and menu/) is the component that behaves on that screen.
// Builds the whole game scene: every object and component, their references and the scene
// values (resource folders, the tutorial picture, the board's pool size). The order in which
// components are added here is the order in which they are created at start-up, and so the
// order in which they subscribe to events: keep it one visible list.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/BoardLimits.h"

class Scene;
class ExportDialog;
class ImportDialog;
class ModelController;
class AdsController;
class AidsController;
class BoardAids;
class BoardOverview;
class BoardSurface;
class BoardViewMover;
class CellCursor;
class NextCellGuide;
class PlayAidsButtons;
class UndoController;
class ViewResume;
class BannerStrip;
class FullScreenAd;
class ReviewDialog;
class InAppReviewController;
class AnimationController;
class Confetti;
class AudioController;
class ParticleEffect;
class EventManager;
class ProgressBar;
class SettingsPanel;
class AidsSettingsRows;
class BackgroundMover;
class BackgroundQuad;
class BoardArt;
class Camera;
class CameraFitter;
class CanvasController;
class ColorsPanel;
class GameManager;
class GamepadInputController;
class GamePanel;
class GridMesh;
class InputController;
class KeyboardInputController;
class LocalizationController;
class MainCamera;
class MyButton;
class MyPicturesImporter;
class MenuPanel;
class MorePanel;
class PixelsController;
class RectTransform;
class SpriteAtlas;
class UiSystem;
struct Texture;

class GameScene {
public:
    // The board's cell pool: 64 x 64 cells, which every shipped picture fits. It grows at start
    // to the catalogue's largest picture up to 128 x 128 cells (PixelsController's
    // MAX_CELL_POOL_SIDE); larger pictures, up to MAX_POOL_SIDE x MAX_POOL_SIDE cells, are drawn
    // by the board surface. MAX_POOL_SIDE is the largest picture the game can lay out (larger
    // ones are shown as unusable) and the importer's largest side.
    static constexpr int POOL_SIDE = 64;
    static constexpr int POOL_SIZE = POOL_SIDE * POOL_SIDE;
    static constexpr int MAX_POOL_SIDE = BoardLimits::MAX_SIDE;
    // The overview's top edge, in canvas units below the game screen's top.
    static constexpr float OVERVIEW_TOP = 300;
    // The interface follows the screen's height on square and landscape screens, so a desktop
    // window gets phone-sized controls along its edges; portrait screens blend towards the
    // width (CanvasController).
    static constexpr float CANVAS_MATCH = 1;
    // The confetti flies in front of the board and its grid lines.
    static constexpr int CONFETTI_SORTING_ORDER = 100;
    // The more-games lists, under the assets folder (shipped without games).
    static constexpr const char* MORE_GAMES_FILE = "more_games.json";

    // Builds into `scene`; assets are read from the scene's assets path at start-up.
    explicit GameScene(Scene& scene);
    ~GameScene();
    GameScene(const GameScene&) = delete;
    GameScene& operator=(const GameScene&) = delete;

    // Opens level `level` of collection `collection` as the menu does (after start-up).
    void OpenLevel(int collection, int level);
    // Opens that level at the first frame, once the save is loaded (before start-up).
    void OpenOnStart(int collection, int level);
    // Whether the catalogue under `assetsPath` has level `level` in collection `collection`
    // (as the game will load it: every picture file has its place). When not, `error` says
    // what exists; checked before a window opens.
    static bool HasLevel(const std::string& assetsPath, int collection, int level,
                         std::string& error);
    // The game's icon for the window: one rose cross-stitch on a rounded square of linen, large
    // enough for the desktop to scale to every size it shows.
    static std::shared_ptr<const Texture> WindowIcon();
    // Logs where the board and the game screen's controls are whenever they settle, for test
    // scripts aimed at them.
    void ReportLayout();

    EventManager* eventManager = nullptr;
    ModelController* modelController = nullptr;
    AdsController* adsController = nullptr;
    AidsController* aidsController = nullptr;
    BoardAids* boardAids = nullptr;
    BannerStrip* bannerStrip = nullptr;
    FullScreenAd* fullScreenAd = nullptr;
    ReviewDialog* reviewDialog = nullptr;
    MyPicturesImporter* myPicturesImporter = nullptr;  // pictures dropped on the window
    ImportDialog* importDialog = nullptr;  // makes a picture of My pictures from a file
    InAppReviewController* reviewController = nullptr;
    ProgressBar* progressBar = nullptr;
    SettingsPanel* settingsPanel = nullptr;
    AidsSettingsRows* aidsSettingsRows = nullptr;
    ParticleEffect* confetti = nullptr;
    AnimationController* animationController = nullptr;
    Confetti* confettiPlayer = nullptr;
    AudioController* audioController = nullptr;
    UiSystem* uiSystem = nullptr;
    Camera* camera = nullptr;
    BackgroundQuad* background = nullptr;
    BackgroundMover* backgroundMover = nullptr;
    GridMesh* gridMesh = nullptr;
    ColorsPanel* colorsPanel = nullptr;
    GamePanel* gamePanel = nullptr;
    BoardSurface* boardSurface = nullptr;
    BoardOverview* boardOverview = nullptr;
    LocalizationController* localizationController = nullptr;
    PixelsController* pixelsController = nullptr;
    MainCamera* mainCamera = nullptr;
    CameraFitter* cameraFitter = nullptr;
    InputController* inputController = nullptr;
    GameManager* gameManager = nullptr;
    CanvasController* canvasController = nullptr;
    KeyboardInputController* keyboardInputController = nullptr;
    GamepadInputController* gamepadInput = nullptr;  // the game controller on the board
    RectTransform* progressBarRect = nullptr;
    // The exit dialog's buttons (leave, stay).
    MyButton* exitYes = nullptr;
    MyButton* exitNo = nullptr;
    MenuPanel* menuPanel = nullptr;
    MorePanel* morePanel = nullptr;
    // The play aids: undo, the keyboard's cell cursor, the next-cell guide, the view a picture
    // reopens with, and their buttons on the game screen.
    UndoController* undoController = nullptr;
    CellCursor* cellCursor = nullptr;
    NextCellGuide* nextCellGuide = nullptr;
    ViewResume* viewResume = nullptr;
    PlayAidsButtons* playAidsButtons = nullptr;
    ExportDialog* exportDialog = nullptr;  // the share button's dialog

private:
    // What building the objects gives the wiring that follows.
    struct Built;
    // The scene part by part, in this order: the objects and the screens on the canvas, the
    // components (their creation order, one list), then the wiring of each part. The wiring
    // runs before start-up, so it calls no component's lifecycle.
    void BuildObjects(Scene& scene, Built& b);
    void AddComponents(Scene& scene, Built& b);
    void WireModel(Built& b);
    void WireAdsAndReview(Built& b);
    void WireBoard(Built& b);
    void WireCamera(Built& b);
    void WireInput(Built& b);
    void WireKeysAndFocus(Built& b);
    void WireScreens(Built& b);
    void WireEffects(Built& b);
    void WirePlayAids(Scene& scene, Built& b);

    std::unique_ptr<BoardViewMover> boardView;
    // The board's and the interface's sprites; they live as long as the scene.
    std::unique_ptr<BoardArt> art;
    std::unique_ptr<SpriteAtlas> uiAtlas;
    std::unique_ptr<SpriteAtlas> titleAtlas;  // the one title of the chosen language

public:
    // The collection folders under the assets' collections/ folder, in collection order (their
    // names start with a two-digit number).
    static std::vector<std::string> FindCollections(const std::string& assetsPath);
};
