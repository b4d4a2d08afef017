#include "game/GameScene.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <system_error>

#include "ads/AdsController.h"
#include "ads/BannerStrip.h"
#include "ads/FullScreenAd.h"
#include "ads/InAppReviewController.h"
#include "ads/ReviewDialog.h"
#include "aids/AidsController.h"
#include "aids/AidsSettings.h"
#include "aids/BoardAids.h"
#include "aids/BoardViewMover.h"
#include "aids/CellCursor.h"
#include "aids/GamepadInputController.h"
#include "aids/NextCellGuide.h"
#include "aids/PlayAidsButtons.h"
#include "aids/SymbolArt.h"
#include "aids/UndoController.h"
#include "aids/ViewResume.h"
#include "board/BoardArt.h"
#include "board/BoardBuilder.h"
#include "board/BoardOverview.h"
#include "board/BoardSurface.h"
#include "board/ColorsPanel.h"
#include "board/GridMesh.h"
#include "board/PixelsController.h"
#include "board/ProgressBar.h"
#include "core/CollectionIndex.h"
#include "core/EventManager.h"
#include "core/Events.h"
#include "core/ModelController.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Texture.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/render/BackgroundQuad.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/BannerScreen.h"
#include "game/ExitScreen.h"
#include "game/ExportDialog.h"
#include "game/FullScreenAdScreen.h"
#include "game/GameSceneBuilt.h"
#include "game/GameScreen.h"
#include "game/GamepadHintScreen.h"
#include "game/HelpScreen.h"
#include "game/ImportDialog.h"
#include "game/LayoutReporter.h"
#include "game/MenuScreen.h"
#include "game/PictureExport.h"
#include "game/ReviewScreen.h"
#include "game/SettingsScreen.h"
#include "game/UiKit.h"
#include "input/BackgroundMover.h"
#include "input/ButtonLoupe.h"
#include "input/ButtonMinus.h"
#include "input/ButtonPlus.h"
#include "input/CameraFitter.h"
#include "input/GameManager.h"
#include "input/InputController.h"
#include "input/KeyboardInputController.h"
#include "input/MainCamera.h"
#include "localization/LocalizationController.h"
#include "localization/Texts.h"
#include "menu/MenuPanel.h"
#include "menu/MorePanel.h"
#include "screens/AudioController.h"
#include "screens/CanvasController.h"
#include "screens/Confetti.h"
#include "screens/GamePanel.h"
#include "screens/SettingsPanel.h"
#include "studio/MyPicturesCollection.h"
#include "studio/MyPicturesImporter.h"
#include "uikit/AnimationController.h"
#include "uikit/MyButton.h"

GameScene::GameScene(Scene& scene) {
    Built built(scene.GetServices());
    BuildObjects(scene, built);
    AddComponents(scene, built);
    WireModel(built);
    WireAdsAndReview(built);
    WireBoard(built);
    WireCamera(built);
    WireInput(built);
    WireKeysAndFocus(built);
    WireScreens(built);
    WireEffects(built);
    WirePlayAids(scene, built);
}

// The objects: the board's camera and its cloth, the cells' pool, the confetti's place, and
// the canvas with every screen built on it, in drawing order.
void GameScene::BuildObjects(Scene& scene, Built& built) {
    Services& services = built.services;
    const std::string& assets = built.assets;
    art = std::make_unique<BoardArt>(services.renderer, services.text,
                                     LocalizationController::NumbersCharEN(),
                                     LocalizationController::NumbersCharRU(), SymbolArt::Painter());
    uiAtlas = std::make_unique<SpriteAtlas>(services.renderer, TextureFilter::Linear);

    // Objects.
    built.model = scene.CreateObject("Model");
    built.cameraObject = scene.CreateObject("BoardCamera");
    built.cameraObject->GetTransform().localPosition = {0, 0, -10};
    built.backgroundObject = scene.CreateObject("Background", built.cameraObject);
    built.backgroundObject->GetTransform().localPosition = {0, 0, 20};
    built.pool = scene.CreateObject("Pool");
    // At the board's origin: the confetti is placed relative to the picture.
    built.confettiObject = scene.CreateObject("Confetti");
    built.canvas = Canvas::Create(scene, "Canvas", {1080, 1920}, CANVAS_MATCH);
    built.screen = GameScreen::Build(scene, *built.canvas, *uiAtlas, assets);
    // The share button over the find button, and its dialog over the game screen.
    built.share = ExportDialog::Build(
        built.screen.panelWiring.tPanel, *built.canvas, *uiAtlas, assets,
        built.screen.find.rect->AnchoredPosition() + Vec2{0, GameScreen::STEP}, GameScreen::BUTTON);
    // The clear dialog stands over every control of the game screen, the share button too, so
    // its tint takes the taps aimed at them.
    if (SceneObject* clear = built.screen.panelWiring.panelClear; clear && clear->Parent()) {
        clear->SetSiblingIndex(clear->Parent()->ChildCount() - 1);
    }
    // The menu over the game screen, the more-games panel over the menu.
    built.collectionFolders = FindCollections(assets);
    MenuScreen::Content menuContent;
    menuContent.collections = MenuScreen::CollectionEntries(assets, built.collectionFolders);
    // The full-screen advertisements show the built-in collections only.
    const std::vector<CollectionCards::Entry> adCollections = menuContent.collections;
    // The player's own pictures come after the built-in collections: their tab shows once
    // there are any (the first import brings it).
    built.myPictures = MyPicturesCollection::Folder(services.dataPath);
    menuContent.collections.push_back({.folder = MyPicturesCollection::FOLDER,
                                       .nameKey = MyPicturesCollection::NAME_KEY,
                                       .cover = "",
                                       .name = "My pictures"});
    menuContent.games = MoreGamesFile::Read(assets + "/" + MORE_GAMES_FILE);
    built.menuScreen = MenuScreen::Build(scene, *built.canvas, *uiAtlas, assets, menuContent);

    // --- Screens over the menu: the settings and exit dialogs, and the tutorial's template.
    // Drawn in this order over the game screen and the menu. Every panel component sits on an
    // object that is never switched off and shows and hides a child; every dialog card absorbs
    // the taps that miss its buttons.
    built.settings = SettingsScreen::Build(*built.canvas, *uiAtlas, assets);
    built.exitDialog = ExitScreen::Build(*built.canvas, *uiAtlas, assets);
    built.importParts = ImportDialog::Build(*built.canvas, *uiAtlas, assets);
    built.helpTemplate = HelpScreen::Template(*built.canvas, *uiAtlas, assets);
    // --- end of the screens over the menu
    // The local banner stands over every screen, as a real banner does.
    built.banner = BannerScreen::Build(*built.canvas, *uiAtlas, assets);
    // The game's own review prompt, over the screens and the banner.
    built.review = ReviewScreen::Build(*built.canvas, *uiAtlas, assets);
    // The local service's full-screen advertisements stand over the banner too.
    built.fullAd = FullScreenAdScreen::Build(*built.canvas, *uiAtlas, assets, adCollections);
    // The controller's hints stand over everything, as they tell what its buttons do there.
    built.padHints = GamepadHintScreen::Build(*built.canvas, *uiAtlas, assets);
}

void GameScene::AddComponents(Scene& scene, Built& built) {
    SceneObject* model = built.model;
    SceneObject* cameraObject = built.cameraObject;
    SceneObject* backgroundObject = built.backgroundObject;
    SceneObject* confettiObject = built.confettiObject;
    GameScreen::Parts& screen = built.screen;
    MenuScreen::Parts& menuScreen = built.menuScreen;
    SettingsScreen::Parts& settings = built.settings;
    ImportDialog::Parts& importParts = built.importParts;
    BannerScreen::Parts& banner = built.banner;
    ReviewScreen::Parts& review = built.review;
    FullScreenAdScreen::Parts& fullAd = built.fullAd;
    // Creation order: who hears an event raised during another component's creation depends
    // on it, so it is one list.
    eventManager = model->AddComponent<EventManager>();
    uiSystem = scene.CreateObject("EventSystem")->AddComponent<UiSystem>();
    // Before every component that reads keys: the controller plays the keys they read.
    gamepadInput = model->AddComponent<GamepadInputController>();
    adsController = model->AddComponent<AdsController>();
    // Draws the game's own review flow; ready before the review controller's first request.
    reviewDialog = review.holder->AddComponent<ReviewDialog>();
    // Hears the launch counter's "SHOW_RATE_PANEL", raised while the catalogue is created.
    reviewController = model->AddComponent<InAppReviewController>();
    camera = cameraObject->AddComponent<Camera>();
    background = backgroundObject->AddComponent<BackgroundQuad>();
    backgroundMover = backgroundObject->AddComponent<BackgroundMover>();
    gridMesh = BoardBuilder::MakeGridMesh(scene);
    progressBar = screen.progress.progressBar;
    colorsPanel = screen.palette.colorsPanel;
    gamePanel = screen.gamePanel;
    settingsPanel = settings.settingsPanel;
    modelController = model->AddComponent<ModelController>();
    reviewController->SetModelController(modelController);
    localizationController = model->AddComponent<LocalizationController>();
    aidsController = model->AddComponent<AidsController>();
    pixelsController = scene.CreateObject("Board")->AddComponent<PixelsController>();
    // Pictures larger than the cell pool are drawn by the surface, on the pool's object so it
    // comes and goes with the board.
    boardSurface = built.pool->AddComponent<BoardSurface>();
    boardOverview = BoardOverview::Make(screen.panelWiring.tPanel, OVERVIEW_TOP);
    boardAids = model->AddComponent<BoardAids>();
    mainCamera = cameraObject->AddComponent<MainCamera>();
    cameraFitter = cameraObject->AddComponent<CameraFitter>();
    inputController = model->AddComponent<InputController>();
    gameManager = model->AddComponent<GameManager>();
    // The menu hears "SAVE_LOADED" before the screen state machine, so its grid stands when
    // the launch animation starts.
    menuPanel = menuScreen.menuObject->AddComponent<MenuPanel>();
    morePanel = menuScreen.moreObject->AddComponent<MorePanel>();
    canvasController = model->AddComponent<CanvasController>();
    // Before the keyboard input: a full-screen advertisement takes the back key first.
    fullScreenAd = fullAd.holder->AddComponent<FullScreenAd>();
    keyboardInputController = model->AddComponent<KeyboardInputController>();
    confetti = confettiObject->AddComponent<ParticleEffect>();
    animationController = model->AddComponent<AnimationController>();
    confettiPlayer = model->AddComponent<Confetti>();
    audioController = model->AddComponent<AudioController>();
    bannerStrip = banner.holder->AddComponent<BannerStrip>();
    // The play aids come last: they hear "LEVEL_SELECTED" after the board, the palette bar and
    // the camera have set the picture up.
    undoController = model->AddComponent<UndoController>();
    cellCursor = model->AddComponent<CellCursor>();
    nextCellGuide = model->AddComponent<NextCellGuide>();
    viewResume = model->AddComponent<ViewResume>();
    playAidsButtons = screen.holder->AddComponent<PlayAidsButtons>();
    exportDialog = screen.holder->AddComponent<ExportDialog>();
    // Pictures dropped on the window, or chosen with the menu's button, go into My pictures.
    myPicturesImporter = model->AddComponent<MyPicturesImporter>();
    importDialog = importParts.holder->AddComponent<ImportDialog>();
}

// Defined here because destroying the unique_ptr members needs the full types they hold, which
// this file includes.
GameScene::~GameScene() = default;

