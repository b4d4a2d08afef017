#include "game/GameScene.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "ads/AdsController.h"
#include "board/BoardArt.h"
#include "board/BoardBuilder.h"
#include "board/ColorsPanel.h"
#include "board/GridMesh.h"
#include "board/PixelsController.h"
#include "board/ProgressBar.h"
#include "core/EventManager.h"
#include "core/Events.h"
#include "core/ModelController.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/render/BackgroundQuad.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/UiSystem.h"
#include "game/ExitScreen.h"
#include "game/GameScreen.h"
#include "game/HelpScreen.h"
#include "game/SettingsScreen.h"
#include "game/LayoutReporter.h"
#include "game/MenuScreen.h"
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
#include "screens/AnimationController.h"
#include "screens/AudioController.h"
#include "screens/CanvasController.h"
#include "screens/GamePanel.h"
#include "screens/MyButton.h"
#include "screens/SettingsPanel.h"

std::vector<std::string> GameScene::FindCollections(const std::string& assetsPath) {
    namespace fs = std::filesystem;
    std::vector<std::string> folders;
    std::error_code ec;
    fs::directory_iterator it(fs::path(assetsPath) / "collections", ec);
    if (ec) {
        Log::Warning(FormatText("No collections found under '{0}/collections': {1}",
                                {assetsPath, ec.message()}));
        return folders;
    }
    for (const fs::directory_entry& entry : it) {
        std::string name = entry.path().filename().string();
        if (entry.is_directory(ec) && name.size() > 2 &&
            std::isdigit(static_cast<unsigned char>(name[0])) &&
            std::isdigit(static_cast<unsigned char>(name[1]))) {
            folders.push_back("collections/" + name);
        }
    }
    std::sort(folders.begin(), folders.end());
    return folders;
}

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
    // The menu over the game screen, the more-games panel over the menu.
    const std::vector<std::string> collectionFolders = FindCollections(assets);
    MenuScreen::Content menuContent;
    menuContent.collections = MenuScreen::CollectionEntries(assets, collectionFolders);
    menuContent.games = MoreGamesFile::Read(assets + "/" + MORE_GAMES_FILE);
    MenuScreen::Parts menuScreen =
        MenuScreen::Build(scene, *canvas, *uiAtlas, assets, menuContent);

    // --- Screens over the menu: the settings and exit dialogs, and the tutorial's template.
    // Drawn in this order over the game screen and the menu. Every panel component sits on an
    // object that is never switched off and shows and hides a child; every dialog card absorbs
    // the taps that miss its buttons.
    SettingsScreen::Parts settings = SettingsScreen::Build(*canvas, *uiAtlas, assets);
    ExitScreen::Parts exitDialog = ExitScreen::Build(*canvas, *uiAtlas, assets);
    CanvasController::HelpPanelTemplate helpTemplate =
        HelpScreen::Template(*canvas, *uiAtlas, assets);
    // --- end of the screens over the menu

    // Creation order: who hears an event raised during another component's creation depends
    // on it, so it is one list.
    eventManager = model->AddComponent<EventManager>();
    uiSystem = scene.CreateObject("EventSystem")->AddComponent<UiSystem>();
    adsController = model->AddComponent<AdsController>();
    camera = cameraObject->AddComponent<Camera>();
    background = backgroundObject->AddComponent<BackgroundQuad>();
    backgroundMover = backgroundObject->AddComponent<BackgroundMover>();
    gridMesh = BoardBuilder::MakeGridMesh(scene);
    progressBar = screen.progress.progressBar;
    colorsPanel = screen.palette.colorsPanel;
    gamePanel = screen.gamePanel;
    settingsPanel = settings.settingsPanel;
    modelController = model->AddComponent<ModelController>();
    localizationController = model->AddComponent<LocalizationController>();
    pixelsController = scene.CreateObject("Board")->AddComponent<PixelsController>();
    mainCamera = cameraObject->AddComponent<MainCamera>();
    cameraFitter = cameraObject->AddComponent<CameraFitter>();
    inputController = model->AddComponent<InputController>();
    gameManager = model->AddComponent<GameManager>();
    // The menu hears "SAVE_LOADED" before the screen state machine, so its grid stands when
    // the launch animation starts.
    menuPanel = menuScreen.menuObject->AddComponent<MenuPanel>();
    morePanel = menuScreen.moreObject->AddComponent<MorePanel>();
    canvasController = model->AddComponent<CanvasController>();
    keyboardInputController = model->AddComponent<KeyboardInputController>();
    confetti = confettiObject->AddComponent<ParticleEffect>();
    animationController = model->AddComponent<AnimationController>();
    audioController = model->AddComponent<AudioController>();

    // Scene values.
    ModelController::Wiring wiring;
    wiring.adsController = adsController;
    wiring.tutorialImage = Resources::LoadPicture(assets + "/tutorial.png");
    wiring.progressBar = progressBar;
    wiring.settingsPanel = settingsPanel;
    wiring.collections = collectionFolders;
    wiring.maxCellCount = POOL_SIZE;
    modelController->Wire(std::move(wiring));

    localizationController->SetNumberSprites(art->NumbersEN(), art->NumbersRU());
    LocalizationController::Wiring localization;
    localization.colorsPanel = colorsPanel;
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
    localizationController->Wire(localization);
    localizationController->Localize(screen.clearQuestion, std::string(Texts::CLEAR_QUESTION));
    for (const auto* texts : {&menuScreen.texts, &settings.texts, &exitDialog.texts}) {
        for (const auto& [text, key] : *texts) {
            if (text) {
                localizationController->Localize(text, key);
            }
        }
    }

    background->SetTexture(AidaTile(), TextureFilter::Nearest);
    backgroundMover->Wire({.camera = camera, .background = background});

    screen.palette.wiring.animationController = animationController;
    screen.palette.wiring.localizationController = localizationController;
    screen.palette.wiring.canvas = canvas;
    colorsPanel->Wire(screen.palette.wiring);
    screen.progress.wiring.localizationController = localizationController;
    screen.progress.wiring.pixelsController = pixelsController;
    progressBar->Wire(screen.progress.wiring);
    progressBarRect = screen.progress.rect;

    PixelsController::Wiring board;
    board.dimension = 64;
    board.modelController = modelController;
    board.gamePanel = gamePanel;
    board.progressBar = progressBar;
    board.colorsPanel = colorsPanel;
    board.templatePixel = &BoardBuilder::MakePixelCross;
    board.parentPool = pool;
    board.gridMesh = gridMesh;
    board.cross = art->Cross();
    board.square = art->Square();
    pixelsController->Wire(std::move(board));

    mainCamera->Wire({.camera = camera,
                      .modelController = modelController,
                      .inputController = inputController,
                      .pixelsController = pixelsController,
                      .gridMesh = gridMesh,
                      .backgroundMover = backgroundMover,
                      .colorsPanel = colorsPanel});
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
    gameManager->Wire({.inputController = inputController, .modelController = modelController});
    keyboardInputController->Wire(
        {.canvasController = canvasController,
         .noButtonExit = KeyButton::Of(exitDialog.no),
         .buttonClearNo = KeyButton::Of(screen.panelWiring.buttonClearNo)});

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
    for (MyButton* button : {settings.wiring.backButton, settings.wiring.privacyButton,
                             exitDialog.yes, exitDialog.no}) {
        button->Wire(animationController, nullptr);
    }
    // --- end of the screen state machine
    panel.panelClear->SetActive(false);

    // The menu and the more-games panel.
    MenuScreen::Connect(menuScreen, {.menuPanel = menuPanel,
                                     .morePanel = morePanel,
                                     .modelController = modelController,
                                     .adsController = adsController,
                                     .localizationController = localizationController,
                                     .animationController = animationController,
                                     .canvasController = canvasController});

    confetti->SetSortingOrder(CONFETTI_SORTING_ORDER);
    AnimationController::Wiring animation;
    animation.confettiPS = confetti;
    animation.mainCamera = mainCamera;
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
}

GameScene::~GameScene() = default;

namespace {

// Opens a chosen level at its first frame, after the model's "SAVE_LOADED" (it is created last).
class StartLevel final : public Component {
public:
    StartLevel(GameScene& game, int collection, int level)
        : _game(game), _collection(collection), _level(level) {}

protected:
    void OnFirstFrame() override { _game.OpenLevel(_collection, _level); }

private:
    GameScene& _game;
    int _collection;
    int _level;
};

}  // namespace

void GameScene::OpenOnStart(int collection, int level) {
    // The picture asked for comes first; a first start's tutorial waits for the next start.
    canvasController->SkipFirstStartTutorial();
    modelController->Object().AddComponent<StartLevel>(*this, collection, level);
}

void GameScene::ReportLayout() {
    modelController->Object().AddComponent<LayoutReporter>()->Wire(
        {.camera = camera,
         .pixelsController = pixelsController,
         .colorsPanel = colorsPanel,
         .progressBar = progressBarRect,
         .menuPanel = menuPanel,
         .gamePanel = gamePanel,
         .settingsPanel = settingsPanel,
         .canvasController = canvasController,
         .exitYes = exitYes,
         .exitNo = exitNo});
}

void GameScene::OpenLevel(int collection, int level) {
    SaveData& data = modelController->Data();
    const int count = static_cast<int>(modelController->Images().size());
    if (collection < 0 || collection >= count ||
        modelController->Images()[static_cast<size_t>(collection)].empty()) {
        Log::Error(
            FormatText("No collection {0} with pictures to open", {std::to_string(collection)}));
        return;
    }
    data.CollectionIndex = collection;
    modelController->LoadLevelImage(level);
    EventManager::TriggerEvent(Events::LEVEL_SELECTED);
}
