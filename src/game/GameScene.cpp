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

namespace {

// One repeat of the Aida cloth behind the board: a warm linen square per stitch with a small
// darker hole at its corner and a faint weave.
std::shared_ptr<Texture> AidaTile() {
    constexpr int SIDE = 16;
    auto tile = std::make_shared<Texture>();
    tile->name = "aida";
    tile->width = SIDE;
    tile->height = SIDE;
    tile->pixels.resize(SIDE * SIDE);
    for (int y = 0; y < SIDE; ++y) {
        for (int x = 0; x < SIDE; ++x) {
            const int cx = x % 8;
            const int cy = y % 8;
            float shade = 0.95f - 0.015f * static_cast<float>((x + y) % 2);
            if ((cx == 0 || cx == 7) && (cy == 0 || cy == 7)) {
                shade = 0.80f;  // the hole between four stitches
            } else if (cx == 0 || cy == 0 || cx == 7 || cy == 7) {
                shade = 0.90f;
            }
            tile->pixels[static_cast<size_t>(y * SIDE + x)] = {shade, shade * 0.965f, shade * 0.9f,
                                                               1};
        }
    }
    return tile;
}

}  // namespace

GameScene::GameScene(Scene& scene) {
    Services& services = scene.GetServices();
    const std::string& assets = services.assetsPath;
    art = std::make_unique<BoardArt>(services.renderer, services.text,
                                     LocalizationController::NumbersCharEN(),
                                     LocalizationController::NumbersCharRU());
    uiAtlas = std::make_unique<SpriteAtlas>(services.renderer, TextureFilter::Linear);

    // Objects.
    SceneObject* model = scene.CreateObject("Model");
    SceneObject* cameraObject = scene.CreateObject("BoardCamera");
    cameraObject->GetTransform().localPosition = {0, 0, -10};
    SceneObject* backgroundObject = scene.CreateObject("Background", cameraObject);
    backgroundObject->GetTransform().localPosition = {0, 0, 20};
    SceneObject* pool = scene.CreateObject("Pool");
    // At the board's origin: the confetti is placed relative to the picture.
    SceneObject* confettiObject = scene.CreateObject("Confetti");
    Canvas* canvas = Canvas::Create(scene, "Canvas", {1080, 1920}, CANVAS_MATCH);
    GameScreen::Parts screen = GameScreen::Build(scene, *canvas, *uiAtlas, assets);
    // The share button over the find button, and its dialog over the game screen.
    ExportDialog::Parts share = ExportDialog::Build(
        screen.panelWiring.tPanel, *canvas, *uiAtlas, assets,
        screen.find.rect->AnchoredPosition() + Vec2{0, GameScreen::STEP}, GameScreen::BUTTON);
    // The clear dialog stands over every control of the game screen, the share button too, so
    // its tint takes the taps aimed at them.
    if (SceneObject* clear = screen.panelWiring.panelClear; clear && clear->Parent()) {
        clear->SetSiblingIndex(clear->Parent()->ChildCount() - 1);
    }
    // The menu over the game screen, the more-games panel over the menu.
    const std::vector<std::string> collectionFolders = FindCollections(assets);
    MenuScreen::Content menuContent;
    menuContent.collections = MenuScreen::CollectionEntries(assets, collectionFolders);
    // The full-screen advertisements show the built-in collections only.
    const std::vector<CollectionCards::Entry> adCollections = menuContent.collections;
    // The player's own pictures come after the built-in collections: their tab shows once
    // there are any (the first import brings it).
    const std::string myPictures = MyPicturesCollection::Folder(services.dataPath);
    menuContent.collections.push_back({.folder = MyPicturesCollection::FOLDER,
                                       .nameKey = MyPicturesCollection::NAME_KEY,
                                       .cover = "",
                                       .name = "My pictures"});
    menuContent.games = MoreGamesFile::Read(assets + "/" + MORE_GAMES_FILE);
    MenuScreen::Parts menuScreen =
        MenuScreen::Build(scene, *canvas, *uiAtlas, assets, menuContent);

    // --- Screens over the menu: the settings and exit dialogs, and the tutorial's template.
    // Drawn in this order over the game screen and the menu. Every panel component sits on an
    // object that is never switched off and shows and hides a child; every dialog card absorbs
    // the taps that miss its buttons.
    SettingsScreen::Parts settings = SettingsScreen::Build(*canvas, *uiAtlas, assets);
    ExitScreen::Parts exitDialog = ExitScreen::Build(*canvas, *uiAtlas, assets);
    ImportDialog::Parts importParts = ImportDialog::Build(*canvas, *uiAtlas, assets);
    CanvasController::HelpPanelTemplate helpTemplate =
        HelpScreen::Template(*canvas, *uiAtlas, assets);
    // --- end of the screens over the menu
    // The local banner stands over every screen, as a real banner does.
    BannerScreen::Parts banner = BannerScreen::Build(*canvas, *uiAtlas, assets);
    // The game's own review prompt, over the screens and the banner.
    ReviewScreen::Parts review = ReviewScreen::Build(*canvas, *uiAtlas, assets);
    // The local service's full-screen advertisements stand over the banner too.
    FullScreenAdScreen::Parts fullAd =
        FullScreenAdScreen::Build(*canvas, *uiAtlas, assets, adCollections);
    // The controller's hints stand over everything, as they tell what its buttons do there.
    GamepadHintScreen::Parts padHints = GamepadHintScreen::Build(*canvas, *uiAtlas, assets);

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
    boardSurface = pool->AddComponent<BoardSurface>();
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

    // Scene values.
    ModelController::Wiring wiring;
    wiring.onLaunchAfterFirst = [ads = adsController] { ads->ShowBanner(); };
    wiring.tutorialImage = Resources::LoadPicture(assets + "/tutorial.png");
    wiring.collections = collectionFolders;
    wiring.maxCellCount = MAX_POOL_SIDE * MAX_POOL_SIDE;
    wiring.myPicturesFolder = myPictures;
    wiring.exportsFolder = PictureExport::Folder(services.dataPath);
    wiring.otherDataFiles = {AidsSettings::FILE_NAME};
    modelController->Wire(std::move(wiring));

    localizationController->SetNumberSprites(art->NumbersEN(), art->NumbersRU());
    LocalizationController::Wiring localization;
    localization.setLabels = [palette = colorsPanel](std::vector<SpritePtr> labels,
                                                     std::vector<std::string> keys) {
        palette->SetNumbers(std::move(labels), std::move(keys));
    };
    localization.backButtonGame = screen.backIcon;
    // The menu's title image shows the chosen language's title, drawn by tools/make-titles.
    titleAtlas = std::make_unique<SpriteAtlas>(services.renderer, TextureFilter::Linear);
    localization.loadTitle = [atlas = titleAtlas.get(), assets](Langugaes lang) -> SpritePtr {
        std::shared_ptr<const Texture> picture =
            Resources::LoadPicture(assets + "/" + LocalizationController::TitlePath(lang));
        if (!picture) {
            return nullptr;
        }
        SpritePtr sprite = atlas->Add(*picture);
        atlas->Build();
        return sprite;
    };
    localization.titleImage = menuScreen.titleImage;
    localization.backButtonSettings = settings.backIcon;
    localization.pillIcons = {exitDialog.noIcon, review.laterIcon};
    localization.mirroredPlaces.push_back(boardOverview->Parts().buttonRect);
    localization.mirroredPlaces.push_back(boardOverview->Parts().panel);
    for (const auto* places : {&screen.mirrored, &exitDialog.mirrored, &review.mirrored, &banner.mirrored}) {
        localization.mirroredPlaces.insert(localization.mirroredPlaces.end(), places->begin(),
                                           places->end());
    }
    localizationController->Wire(localization);
    localizationController->Localize(screen.clearQuestion, std::string(Texts::CLEAR_QUESTION));
    for (const auto* texts : {&menuScreen.texts, &settings.texts, &exitDialog.texts, &banner.texts,
                              &fullAd.texts, &review.texts, &share.texts, &importParts.texts}) {
        for (const auto& [text, key] : *texts) {
            if (text) {
                localizationController->Localize(text, key);
            }
        }
    }

    myPicturesImporter->Wire(
        {.modelController = modelController,
         .menuPanel = menuPanel,
         .openDropped = [dialog = importDialog](const std::string& path) {
             dialog->OpenFile(path);
         }});
    bannerStrip->Wire({.adsController = adsController, .canvas = canvas, .strip = banner.strip});
    fullAd.wiring.adsController = adsController;
    fullAd.wiring.localizationController = localizationController;
    fullAd.wiring.closeButton->Wire(animationController, nullptr);
    fullAd.wiring.playButton->Wire(animationController, nullptr);
    fullAd.wiring.openCollection = [menu = Ref<MenuPanel>(menuPanel)](int collection) {
        if (MenuPanel* m = menu.Get()) {
            m->OpenCollectionFromAd(collection);
        }
    };
    fullScreenAd->Wire(std::move(fullAd.wiring));
    review.wiring.rate->Wire(animationController, nullptr);
    review.wiring.later->Wire(animationController, nullptr);
    reviewDialog->Wire(review.wiring);

    background->SetTexture(AidaTile(), TextureFilter::Nearest);
    backgroundMover->Wire({.camera = camera, .background = background});

    screen.palette.wiring.animationController = animationController;
    screen.palette.wiring.localizationController = localizationController;
    screen.palette.wiring.canvas = canvas;
    colorsPanel->Wire(screen.palette.wiring);
    screen.progress.wiring.localizationController = localizationController;
    screen.progress.wiring.pixelsController = pixelsController;
    screen.progress.wiring.modelController = modelController;
    progressBar->Wire(screen.progress.wiring);
    progressBarRect = screen.progress.rect;

    PixelsController::Wiring board;
    board.dimension = POOL_SIDE;
    board.maxDimension = MAX_POOL_SIDE;
    board.modelController = modelController;
    board.showRestart = [panel = gamePanel](float progress) { panel->SetRestartButton(progress); };
    board.progressBar = progressBar;
    board.colorsPanel = colorsPanel;
    board.templatePixel = &BoardBuilder::MakePixelCross;
    board.parentPool = pool;
    board.gridMesh = gridMesh;
    board.cross = art->Cross();
    board.square = art->Square();
    board.surface = boardSurface;
    pixelsController->Wire(std::move(board));
    Color gridLines = gridMesh->LineColor();
    gridLines.a = 1;
    boardSurface->Wire({art->Square(), art->Cross(), gridLines, gridMesh});
    boardAids->Wire({.aidsController = aidsController,
                     .pixelsController = pixelsController,
                     .colorsPanel = colorsPanel,
                     .gridMesh = gridMesh,
                     .art = art.get()});

    mainCamera->Wire({.camera = camera,
                      .modelController = modelController,
                      .inputController = inputController,
                      .pixelsController = pixelsController,
                      .gridMesh = gridMesh,
                      .backgroundMover = backgroundMover,
                      .colorsPanel = colorsPanel});
    // The board shows unhidden between the palette bar and the top bar's controls, and (for a
    // single cell the aids show) between the columns of buttons at the sides.
    mainCamera->SetVisibleArea(
        [&display = services.screen, strip = screen.palette.strip, panel = gamePanel,
         progress = progressBarRect, aids = playAidsButtons,
         share = exportDialog](bool clearOfSides) {
            MainCamera::ScreenBox box{0, 0, static_cast<float>(display.width),
                                      static_cast<float>(display.height)};
            if (strip == nullptr) {
                return box;
            }
            const UiRect bar = strip->ScreenRect();
            box.bottom = bar.y + bar.height;
            auto rectOf = [](const Component* c) -> const RectTransform* {
                return c ? RectTransform::Find(c->Object()) : nullptr;
            };
            for (const RectTransform* top :
                 {rectOf(panel->ButtonMenu()), rectOf(panel->ButtonClear()),
                  static_cast<const RectTransform*>(progress)}) {
                if (top) {
                    box.top = std::min(box.top, top->ScreenRect().y);
                }
            }
            if (!clearOfSides) {
                return box;
            }
            const float middle = (box.left + box.right) * 0.5f;
            for (const Component* side :
                 {static_cast<const Component*>(panel->GetButtonPlus()),
                  static_cast<const Component*>(panel->GetButtonMinus()),
                  static_cast<const Component*>(panel->ButtonPen()),
                  static_cast<const Component*>(panel->ButtonHand()),
                  static_cast<const Component*>(aids ? aids->FindButton() : nullptr),
                  static_cast<const Component*>(aids ? aids->UndoButton() : nullptr),
                  static_cast<const Component*>(aids ? aids->RedoButton() : nullptr),
                  static_cast<const Component*>(share ? share->ShareButton() : nullptr)}) {
                const RectTransform* r = rectOf(side);
                if (r == nullptr) {
                    continue;
                }
                const UiRect b = r->ScreenRect();
                if (b.x + b.width * 0.5f < middle) {
                    box.left = std::max(box.left, b.x + b.width);
                } else {
                    box.right = std::min(box.right, b.x);
                }
            }
            return box;
        });
    InputController::Wiring input;
    input.mainCamera = mainCamera;
    input.pixelsController = pixelsController;
    input.gridMesh = gridMesh;
    input.colorsPanel = colorsPanel;
    input.backgroundMover = backgroundMover;
    input.localizationController = localizationController;
    input.buttonPen = KeyButton::Of(screen.panelWiring.buttonPen);
    input.buttonHand = KeyButton::Of(screen.panelWiring.buttonHand);
    inputController->Wire(input);
    gameManager->Wire({.inputController = inputController,
                       .modelController = modelController,
                       .isDialogOpen = [share = exportDialog, import = importDialog,
                                        review = reviewDialog, ad = fullScreenAd] {
                           return share->IsOpen() || import->IsOpen() || review->IsShown() ||
                                  ad->IsShowing();
                       }});
    keyboardInputController->Wire(
        {.canvasController = canvasController,
         .noButtonExit = KeyButton::Of(exitDialog.no),
         .buttonClearNo = KeyButton::Of(screen.panelWiring.buttonClearNo),
         .dialogBack = [dialog = exportDialog, import = importDialog] {
             const bool open = dialog->IsOpen() || import->IsOpen();
             dialog->Close();
             if (import->IsOpen()) {
                 import->OnClickCancel();
             }
             return open;
         },
         .holdBack = [menu = menuPanel] { return menu->IsWaitingForLevel(); }});
    // The keyboard's and the controller's focus: the board keeps its keys while it plays.
    uiSystem->Focus().SetHooks(
        {.boardHasKeys =
             [screens = canvasController, model = modelController, share = exportDialog,
              import = importDialog, ad = fullScreenAd, review = reviewDialog] {
                 return screens->CurrentPanel() == PanelStates::Game && !model->IsTutorial &&
                        !share->IsOpen() && !import->IsOpen() && !ad->IsShowing() &&
                        !review->IsShown();
             },
         .rightToLeft = [localization = localizationController] { return !localization->IsLTR(); },
         .typing = [import = importDialog] {
             return import->GetMode() == ImportDialog::Mode::Path;
         }});
    uiSystem->Focus().SetRingColor(UiKit::ROSE);
    exportDialog->Wire({.parts = share,
                        .modelController = modelController,
                        .localizationController = localizationController,
                        .animationController = animationController,
                        .collections = collectionFolders});

    GamePanel::Wiring panel = screen.panelWiring;
    panel.canvasController = canvasController;
    panel.modelController = modelController;
    panel.animationController = animationController;
    panel.localizationController = localizationController;
    gamePanel->Wire(panel);
    for (MyButton* button : {panel.buttonMenu, panel.buttonPen, panel.buttonHand, panel.buttonClear,
                             panel.buttonClearYes, panel.buttonClearNo}) {
        button->Wire(animationController, nullptr);
    }
    for (ButtonLoupe* button : {static_cast<ButtonLoupe*>(panel.buttonPlus),
                                static_cast<ButtonLoupe*>(panel.buttonMinus)}) {
        button->Wire({.image = button == static_cast<ButtonLoupe*>(panel.buttonPlus)
                                   ? panel.buttonPlusImage
                                   : panel.buttonMinusImage,
                      .animationController = animationController});
    }
    // --- The screen state machine and the screens over the menu.
    CanvasController::Wiring screens;
    screens.animationController = animationController;
    screens.localizationController = localizationController;
    screens.pixelsController = pixelsController;
    screens.modelController = modelController;
    screens.adsController = adsController;
    screens.colorsPanel = colorsPanel;
    screens.mainCamera = mainCamera;
    screens.gameManager = gameManager;
    screens.canvasScaler = canvas->Object().GetComponent<CanvasScaler>();
    screens.gamePanel = gamePanel;
    screens.menuPanel = menuPanel;
    screens.settingsPanel = settingsPanel;
    screens.morePanel = morePanel;
    screens.moreTint = menuScreen.moreTint;
    screens.tSettingsList = settings.tSettingsList;
    screens.tExitPanel = exitDialog.tExitPanel;
    screens.tCanvas = canvas->Rect();
    screens.settingsTint = settings.tint;
    screens.exitTint = exitDialog.tint;
    screens.templateHelpPanel = std::move(helpTemplate);
    screens.exitPanel = exitDialog.exitPanel;
    screens.yesButtonExit = exitDialog.yes;
    screens.noButtonExit = exitDialog.no;
    canvasController->Wire(std::move(screens));
    exitYes = exitDialog.yes;
    exitNo = exitDialog.no;

    settings.wiring.modelController = modelController;
    settings.wiring.animationController = animationController;
    settings.wiring.localizationController = localizationController;
    settingsPanel->Wire(settings.wiring);
    settings.aidsWiring.aidsController = aidsController;
    settings.aidsWiring.animationController = animationController;
    settings.aidsWiring.localizationController = localizationController;
    settings.aidsRows->Wire(settings.aidsWiring);
    aidsSettingsRows = settings.aidsRows;
    for (MyButton* button : {settings.wiring.backButton, settings.wiring.privacyButton,
                             exitDialog.yes, exitDialog.no}) {
        button->Wire(animationController, nullptr);
    }
    // --- end of the screen state machine
    panel.panelClear->SetActive(false);

    importDialog->Wire({.parts = importParts,
                        .modelController = modelController,
                        .localizationController = localizationController,
                        .animationController = animationController,
                        .canvasController = canvasController,
                        .menuPanel = menuPanel,
                        .importer = myPicturesImporter});
    menuScreen.menu.openMyPictures = [dialog = importDialog] { dialog->Choose(); };
    // A large picture the board surface drew gives its tile the thumbnail it keeps.
    menuScreen.menu.boardPicture = [board = pixelsController, surface = boardSurface,
                                    model = modelController](int collection,
                                                             int level) -> const Texture* {
        if (!board->OnSurface() || model->IsTutorial ||
            model->Data().CollectionIndex != collection || model->Data().LevelIndex != level) {
            return nullptr;
        }
        return &surface->ThumbnailTexels();
    };

    // The menu and the more-games panel.
    MenuScreen::Connect(menuScreen, {.menuPanel = menuPanel,
                                     .morePanel = morePanel,
                                     .modelController = modelController,
                                     .adsController = adsController,
                                     .localizationController = localizationController,
                                     .animationController = animationController,
                                     .canvasController = canvasController});

    confetti->SetSortingOrder(CONFETTI_SORTING_ORDER);
    confettiPlayer->Wire({.confettiPS = confetti, .mainCamera = mainCamera});
    AnimationController::Wiring animation;
    animation.easeIn = AnimationCurve::EaseIn();
    animation.easeOut = AnimationCurve::EaseOut();
    animation.easeInOut = AnimationCurve::EaseInOut();
    animationController->Wire(std::move(animation));

    AudioController::Wiring audio;
    audio.modelController = modelController;
    audio.audioSource = services.audio;
    if (audio.audioSource) {
        audio.clips = AudioController::LoadClips(*audio.audioSource, assets + "/sounds");
    } else {
        Log::Warning("No sound source: the game stays silent");
    }
    audioController->Wire(std::move(audio));

    // The play aids. Their marks on the board (the cursor, the flash) have an object of their
    // own beside the cells' pool.
    SceneObject* aidMarks = scene.CreateObject("AidMarks");
    boardView = std::make_unique<BoardViewMover>();
    boardView->Wire({.mainCamera = mainCamera,
                     .inputController = inputController,
                     .backgroundMover = backgroundMover,
                     .gridMesh = gridMesh,
                     .pixelsController = pixelsController,
                     .colorsPanel = colorsPanel});
    BoardOverview::Wiring overview = boardOverview->Parts();
    overview.camera = camera;
    overview.surface = boardSurface;
    overview.moveView = [view = boardView.get(), keeper = mainCamera](Vec3 world) {
        const float zoom = view->Zoom();
        Vec3 at = view->PositionShowing(world, zoom);
        // Kept within the limits the pointer's pan keeps to.
        const float x = keeper->GetClampX();
        const float y = keeper->GetClampY();
        at.x = std::clamp(at.x, -x, x);
        at.y = std::clamp(at.y, -y, y);
        view->Place(at, zoom);
    };
    boardOverview->Wire(std::move(overview));
    undoController->Wire({.pixelsController = pixelsController,
                          .modelController = modelController,
                          .inputController = inputController});
    const BoardMarkWiring marks{.view = boardView.get(),
                                .pixelsController = pixelsController,
                                .inputController = inputController,
                                .modelController = modelController,
                                .parent = aidMarks,
                                .square = art->Square()};
    cellCursor->Wire({.board = marks, .undoController = undoController});
    nextCellGuide->Wire({.board = marks, .colorsPanel = colorsPanel, .cursor = cellCursor});
    viewResume->Wire({.view = boardView.get(),
                      .aidsController = aidsController,
                      .modelController = modelController,
                      .colorsPanel = colorsPanel,
                      .collections = collectionFolders});
    gamepadInput->Wire({.inputController = inputController,
                        .colorsPanel = colorsPanel,
                        .view = boardView.get(),
                        .pixelsController = pixelsController,
                        .boardHints = padHints.boardRow,
                        .menuHints = padHints.menuRow});
    playAidsButtons->Wire({.find = screen.find,
                           .undo = screen.undo,
                           .redo = screen.redo,
                           .guide = nextCellGuide,
                           .undoController = undoController,
                           .modelController = modelController});
    for (const PlayAidsButtons::Button* b : {&screen.find, &screen.undo, &screen.redo}) {
        if (b->button) {
            b->button->Wire(animationController, nullptr);
        }
    }
}

GameScene::~GameScene() = default;

