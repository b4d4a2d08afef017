// The game scene's wiring (GameScene): the scene values and references of each part, after the
// objects and the components are made.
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
#include "core/BoardLimits.h"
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

namespace {

// One repeat of the Aida cloth behind the board: a warm linen square per stitch with a small
// darker hole at its corner and a faint weave.
std::shared_ptr<Texture> AidaTile() {
    // Sixteen texels hold two stitches of eight each way, so the pattern runs on without a seam
    // when the tile repeats.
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
            // The weave is a checkerboard of single texels, 0.95 and 0.935.
            float shade = 0.95f - 0.015f * static_cast<float>((x + y) % 2);
            // Corners are tested before edges because a corner texel also passes the edge test.
            // The corners of four neighbouring stitches meet as a dark block of two by two texels,
            // for example at 7 and 8 in both directions, or across the tile's border at 15 and 0.
            if ((cx == 0 || cx == 7) && (cy == 0 || cy == 7)) {
                shade = 0.80f;  // the hole between four stitches
            } else if (cx == 0 || cy == 0 || cx == 7 || cy == 7) {
                shade = 0.90f;
            }
            // Less green and still less blue give the warm tone: a shade of 0.95 becomes 0.95,
            // 0.917 and 0.855.
            tile->pixels[static_cast<size_t>(y * SIDE + x)] = {shade, shade * 0.965f, shade * 0.9f,
                                                               1};
        }
    }
    return tile;
}

}  // namespace

// The model's scene values and the localization of every text the screens show.
void GameScene::WireModel(Built& built) {
    // The order matters here: the model is wired first, then the localization gets its whole
    // wiring, and the texts are registered with it after that.
    Services& services = built.services;
    const std::string& assets = built.assets;
    GameScreen::Parts& screen = built.screen;
    ExportDialog::Parts& share = built.share;
    std::vector<std::string>& collectionFolders = built.collectionFolders;
    std::string& myPictures = built.myPictures;
    MenuScreen::Parts& menuScreen = built.menuScreen;
    SettingsScreen::Parts& settings = built.settings;
    ExitScreen::Parts& exitDialog = built.exitDialog;
    ImportDialog::Parts& importParts = built.importParts;
    BannerScreen::Parts& banner = built.banner;
    ReviewScreen::Parts& review = built.review;
    FullScreenAdScreen::Parts& fullAd = built.fullAd;
    // Scene values.
    ModelController::Wiring wiring;
    // The callbacks in these wirings capture copies of the pointers they need, not Built, which is
    // gone once the scene is built.
    wiring.onLaunchAfterFirst = [ads = adsController] { ads->ShowBanner(); };
    wiring.tutorialImage = Resources::LoadPicture(assets + "/tutorial.png");
    // The export dialog and the view resume are given this same list, so a collection number means
    // the same folder to all three.
    wiring.collections = collectionFolders;
    wiring.maxCellCount = BoardLimits::MAX_CELLS;
    wiring.myPicturesFolder = myPictures;
    wiring.exportsFolder = PictureExport::Folder(services.dataPath);
    wiring.otherDataFiles = {AidsSettings::FILE_NAME};
    // The wiring is moved away; fields set after this line would not reach the model.
    modelController->Wire(std::move(wiring));

    localizationController->SetNumberSprites(art->NumbersEN(), art->NumbersRU());
    LocalizationController::Wiring localization;
    // Both lists come by value and are moved on, so the palette takes them over without another
    // copy.
    localization.setLabels = [palette = colorsPanel](std::vector<SpritePtr> labels,
                                                     std::vector<std::string> keys) {
        palette->SetNumbers(std::move(labels), std::move(keys));
    };
    localization.backButtonGame = screen.backIcon;
    // The menu's title image shows the chosen language's title, drawn by tools/make-titles.
    titleAtlas = std::make_unique<SpriteAtlas>(services.renderer, TextureFilter::Linear);
    // The atlas pointer is borrowed from titleAtlas, which has to live as long as this callback
    // can be called. The assets path is captured as a string of its own.
    localization.loadTitle = [atlas = titleAtlas.get(), assets](Langugaes lang) -> SpritePtr {
        std::shared_ptr<const Texture> picture =
            Resources::LoadPicture(assets + "/" + LocalizationController::TitlePath(lang));
        if (!picture) {
            // A language without a title picture yields a null sprite, and the atlas is left as it
            // was.
            return nullptr;
        }
        SpritePtr sprite = atlas->Add(*picture);
        // Build comes after Add and before the return, so the atlas is rebuilt with the new title
        // in it by the time the caller gets the sprite.
        atlas->Build();
        return sprite;
    };
    localization.titleImage = menuScreen.titleImage;
    localization.backButtonSettings = settings.backIcon;
    localization.pillIcons = {exitDialog.noIcon, review.laterIcon};
    // The places to mirror are gathered from the board overview and from four screens. The list
    // has to be complete before the Wire call below, which hands it over.
    localization.mirroredPlaces.push_back(boardOverview->Parts().buttonRect);
    localization.mirroredPlaces.push_back(boardOverview->Parts().panel);
    // The loop goes over pointers to the lists, so they are not copied, and each is appended after
    // what is already there. A new screen with places to mirror joins this list.
    for (const auto* places :
         {&screen.mirrored, &exitDialog.mirrored, &review.mirrored, &banner.mirrored}) {
        localization.mirroredPlaces.insert(localization.mirroredPlaces.end(), places->begin(),
                                           places->end());
    }
    localizationController->Wire(localization);
    localizationController->Localize(screen.clearQuestion, std::string(Texts::CLEAR_QUESTION));
    // Registers the texts of eight screens and dialogs in one pass. The lists must share one type
    // to stand together here; a new screen's texts are added by its pointer.
    for (const auto* texts : {&menuScreen.texts, &settings.texts, &exitDialog.texts, &banner.texts,
                              &fullAd.texts, &review.texts, &share.texts, &importParts.texts}) {
        for (const auto& [text, key] : *texts) {
            // A part the screen did not make leaves a null text, which is passed over.
            if (text) {
                localizationController->Localize(text, key);
            }
        }
    }
}

// The pictures of the player's own, the banner strip, the full-screen advertisements and the
// review prompt.
void GameScene::WireAdsAndReview(Built& built) {
    Canvas* canvas = built.canvas;
    BannerScreen::Parts& banner = built.banner;
    ReviewScreen::Parts& review = built.review;
    FullScreenAdScreen::Parts& fullAd = built.fullAd;
    myPicturesImporter->Wire(
        {.modelController = modelController,
         .showMyPicture =
             [menu = Ref<MenuPanel>(menuPanel)](int mine, bool selected) {
                 // The panel is looked up anew through the Ref at each call, and nothing happens
                 // when it gives null.
                 if (MenuPanel* m = menu.Get()) {
                     m->ShowTabs();  // the first picture brings the collection's tab
                     // The tabs come first because the collection chosen next may have had no tab
                     // until then. With selected false the tabs are refreshed and the menu's
                     // current choice stays.
                     if (selected) {
                         m->SelectCollection(mine);  // shows the new tile at once
                     }
                 }
             },
         .openDropped = [dialog =
                             importDialog](const std::string& path) { dialog->OpenFile(path); }});
    bannerStrip->Wire({.adsController = adsController, .canvas = canvas, .strip = banner.strip});
    // The screen's builder filled part of this wiring, the buttons among it; the controllers are
    // added here. Both buttons are used without a null test, so they must have been made.
    fullAd.wiring.adsController = adsController;
    fullAd.wiring.localizationController = localizationController;
    fullAd.wiring.closeButton->Wire(animationController, nullptr);
    fullAd.wiring.playButton->Wire(animationController, nullptr);
    fullAd.wiring.openCollection = [menu = Ref<MenuPanel>(menuPanel)](int collection) {
        if (MenuPanel* m = menu.Get()) {
            m->OpenCollectionFromAd(collection);
        }
    };
    // The wiring is moved into the screen, so its buttons are wired through it above, before this
    // line.
    fullScreenAd->Wire(std::move(fullAd.wiring));
    review.wiring.rate->Wire(animationController, nullptr);
    review.wiring.later->Wire(animationController, nullptr);
    reviewDialog->Wire(review.wiring);
}

// The cloth, the palette bar, the progress bar, the board and its aids.
void GameScene::WireBoard(Built& built) {
    SceneObject* pool = built.pool;
    Canvas* canvas = built.canvas;
    GameScreen::Parts& screen = built.screen;
    // Nearest filtering keeps the cloth's single texels sharp when the tile is enlarged; linear
    // filtering would blur the holes and the weave.
    background->SetTexture(AidaTile(), TextureFilter::Nearest);
    backgroundMover->Wire({.camera = camera, .background = background});

    // The palette's and the progress bar's wirings arrive with the parts their screen made. The
    // controllers they need are added here, and each is handed over once it is complete.
    screen.palette.wiring.animationController = animationController;
    screen.palette.wiring.localizationController = localizationController;
    screen.palette.wiring.canvas = canvas;
    colorsPanel->Wire(screen.palette.wiring);
    // The palette borrows the art through a plain pointer, so the scene's art must outlive the
    // calls to it.
    colorsPanel->labelSprites = [art = art.get()](const std::vector<std::string>& labels) {
        return art->LabelsFor(labels);
    };
    screen.progress.wiring.localizationController = localizationController;
    screen.progress.wiring.pixelsController = pixelsController;
    screen.progress.wiring.modelController = modelController;
    progressBar->Wire(screen.progress.wiring);
    // WireCamera copies this pointer into its callback and ReportLayout passes it on, so this
    // method has to run before both. Otherwise the camera would leave the progress bar out of its
    // visible area.
    progressBarRect = screen.progress.rect;

    PixelsController::Wiring board;
    board.dimension = POOL_SIDE;
    board.maxDimension = MAX_POOL_SIDE;
    board.modelController = modelController;
    // The board does not know the game panel: it reports its progress through this callback, and
    // the panel decides how the restart button looks.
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
    // A copy of the grid's colour, made opaque for the board surface alone; the grid mesh keeps
    // its own alpha.
    Color gridLines = gridMesh->LineColor();
    gridLines.a = 1;
    // These values go by position, not by name: the square comes before the cross, and swapping
    // the two sprites would not be caught when compiling.
    boardSurface->Wire({art->Square(), art->Cross(), gridLines, gridMesh});
    boardAids->Wire({.aidsController = aidsController,
                     .pixelsController = pixelsController,
                     .colorsPanel = colorsPanel,
                     .gridMesh = gridMesh,
                     .art = art.get()});
}

// The board's camera and the part of the screen the board shows in.
void GameScene::WireCamera(Built& built) {
    // The camera gets its fixed references first and then a callback for the visible area. The
    // callback reads the screen's size and the controls' rectangles at each call, so it follows a
    // resized window and a changed layout.
    Services& services = built.services;
    GameScreen::Parts& screen = built.screen;
    mainCamera->Wire({.camera = camera,
                      .modelController = modelController,
                      .inputController = inputController,
                      .pixelsController = pixelsController,
                      .gridMesh = gridMesh,
                      .backgroundMover = backgroundMover,
                      .colorsPanel = colorsPanel});
    // The board shows unhidden between the palette bar and the top bar's controls, and (for a
    // single cell the aids show) between the columns of buttons at the sides.
    mainCamera->SetVisibleArea([&display = services.screen, strip = screen.palette.strip,
                                panel = gamePanel, progress = progressBarRect,
                                aids = playAidsButtons, share = exportDialog](bool clearOfSides) {
        // Starts as the whole screen and is narrowed by each control found. The y axis grows
        // upwards: the bottom edge is raised and the top edge lowered.
        MainCamera::ScreenBox box{0, 0, static_cast<float>(display.width),
                                  static_cast<float>(display.height)};
        // Without a palette strip the whole screen counts as visible, and the other controls are
        // not looked at.
        if (strip == nullptr) {
            return box;
        }
        const UiRect bar = strip->ScreenRect();
        // The strip's upper edge: a strip at y 0 that is 300 high puts the bottom of the box at
        // 300.
        box.bottom = bar.y + bar.height;
        // Takes a null component and gives null for it, so the loops below can name controls that
        // may be absent.
        auto rectOf = [](const Component* c) -> const RectTransform* {
            return c ? RectTransform::Find(c->Object()) : nullptr;
        };
        // The top bar's control that reaches lowest sets the limit: with lower edges at 1800, 1780
        // and 1790, the top becomes 1780.
        for (const RectTransform* top : {rectOf(panel->ButtonMenu()), rectOf(panel->ButtonClear()),
                                         static_cast<const RectTransform*>(progress)}) {
            if (top) {
                box.top = std::min(box.top, top->ScreenRect().y);
            }
        }
        // The columns of buttons count only when the caller asks to be clear of them; otherwise
        // the board may show behind them.
        if (!clearOfSides) {
            return box;
        }
        // Taken before the loop, while left and right are still the screen's edges. Taken inside,
        // it would shift as buttons narrow the box and could put a button in the wrong column.
        const float middle = (box.left + box.right) * 0.5f;
        // The casts give the different button types one common type for the list. The aids and the
        // share dialog may be null here, and their buttons are asked for at call time, not when
        // this callback is made.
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
            // The button's centre decides its column. On a screen 1000 wide, a button at x 20 and
            // 100 wide has its centre at 70 and moves left to 120; one at x 880 and 100 wide has
            // it at 930 and moves right to 880. The widest reach on each side wins.
            if (b.x + b.width * 0.5f < middle) {
                box.left = std::max(box.left, b.x + b.width);
            } else {
                box.right = std::min(box.right, b.x);
            }
        }
        return box;
    });
}

// The board's pointer input and the game's play state.
void GameScene::WireInput(Built& built) {
    // The pen, hand and fill buttons are read from the screen's own panel wiring, not from the
    // copy WireScreens completes, so this method does not depend on that one having run.
    GameScreen::Parts& screen = built.screen;
    InputController::Wiring input;
    input.mainCamera = mainCamera;
    input.pixelsController = pixelsController;
    input.gridMesh = gridMesh;
    input.colorsPanel = colorsPanel;
    input.backgroundMover = backgroundMover;
    input.localizationController = localizationController;
    input.buttonPen = KeyButton::Of(screen.panelWiring.buttonPen);
    input.buttonHand = KeyButton::Of(screen.panelWiring.buttonHand);
    input.buttonFill = KeyButton::Of(screen.panelWiring.buttonFill);
    inputController->Wire(input);
    gameManager->Wire({.inputController = inputController,
                       .modelController = modelController,
                       .isDialogOpen = [share = exportDialog, import = importDialog,
                                        review = reviewDialog, ad = fullScreenAd] {
                           // Asked anew at each call, and one open dialog is enough. The
                           // boardHasKeys hook in WireKeysAndFocus tests the same four, so a new
                           // dialog has to be added in both places.
                           return share->IsOpen() || import->IsOpen() || review->IsShown() ||
                                  ad->IsShowing();
                       }});
}

// The back key, the keyboard's and the controller's focus, and the share dialog.
void GameScene::WireKeysAndFocus(Built& built) {
    // The share dialog's parts and the question buttons must exist by now. The hooks below read
    // the controllers when they are called, so they follow the game's current state.
    GameScreen::Parts& screen = built.screen;
    ExportDialog::Parts& share = built.share;
    std::vector<std::string>& collectionFolders = built.collectionFolders;
    ExitScreen::Parts& exitDialog = built.exitDialog;
    keyboardInputController->Wire(
        {.screenState = canvasController,
         .noButtonExit = KeyButton::Of(exitDialog.no),
         .buttonClearNo = KeyButton::Of(screen.panelWiring.buttonClearNo),
         .dialogBack =
             [dialog = exportDialog, import = importDialog] {
                 // Read before anything is closed, since closing changes the answer. The result
                 // tells the caller whether a dialog was open and so took the back key.
                 const bool open = dialog->IsOpen() || import->IsOpen();
                 dialog->Close();
                 // The import dialog goes the way of its own cancel button, not through a plain
                 // close as the share dialog does.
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
                 // The board has the keys when the game screen is current, the tutorial is not
                 // running and none of the four dialogs is open. When one of these fails, the
                 // focus is told that the board does not want them.
                 return screens->CurrentPanel() == PanelStates::Game && !model->IsTutorial &&
                        !share->IsOpen() && !import->IsOpen() && !ad->IsShowing() &&
                        !review->IsShown();
             },
         .rightToLeft = [localization = localizationController] { return !localization->IsLTR(); },
         .typing = [import =
                        importDialog] { return import->GetMode() == ImportDialog::Mode::Path; }});
    uiSystem->Focus().SetRingColor(UiKit::ROSE);
    // The dialog's parts are copied into its wiring, and it gets the same list of collections as
    // the model.
    exportDialog->Wire({.parts = share,
                        .modelController = modelController,
                        .localizationController = localizationController,
                        .animationController = animationController,
                        .collections = collectionFolders});
}

// The game screen, the screen state machine with the screens over the menu, the import dialog
// and the menu.
void GameScene::WireScreens(Built& built) {
    Canvas* canvas = built.canvas;
    GameScreen::Parts& screen = built.screen;
    MenuScreen::Parts& menuScreen = built.menuScreen;
    SettingsScreen::Parts& settings = built.settings;
    ExitScreen::Parts& exitDialog = built.exitDialog;
    ImportDialog::Parts& importParts = built.importParts;
    CanvasController::HelpPanelTemplate& helpTemplate = built.helpTemplate;
    // A copy of the screen's wiring: the controllers added below go into this copy, while
    // built.screen keeps the bare parts that WireInput and WireKeysAndFocus read.
    GamePanel::Wiring panel = screen.panelWiring;
    panel.canvasController = canvasController;
    panel.modelController = modelController;
    panel.animationController = animationController;
    panel.localizationController = localizationController;
    // Asks the aids at each call, so a change in the settings shows without wiring the panel
    // again.
    panel.fillToolOn = [aids = aidsController] { return aids->FillTool(); };
    gamePanel->Wire(panel);
    // The buttons are used without a null test, so the game screen has to make all seven, even if
    // one of them is hidden later.
    for (MyButton* button : {panel.buttonMenu, panel.buttonPen, panel.buttonHand, panel.buttonFill,
                             panel.buttonClear, panel.buttonClearYes, panel.buttonClearNo}) {
        button->Wire(animationController, nullptr);
    }
    // The plus and minus buttons are cast to their common base so that one loop can wire both.
    for (ButtonLoupe* button : {static_cast<ButtonLoupe*>(panel.buttonPlus),
                                static_cast<ButtonLoupe*>(panel.buttonMinus)}) {
        // The comparison tells which of the two this round is for and picks the image that belongs
        // to it.
        button->Wire({.image = button == static_cast<ButtonLoupe*>(panel.buttonPlus)
                                   ? panel.buttonPlusImage
                                   : panel.buttonMinusImage,
                      .animationController = animationController});
    }
    // --- The screen state machine and the screens over the menu.
    CanvasController::Wiring screens;
    // The state machine touches nearly all the screens, so its wiring mixes the scene's
    // controllers with the parts of the menu, settings and exit screens. The parts must be made
    // before this method runs.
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
    // The template is moved out of Built, so it can be used once; code that needs it has to come
    // before this line.
    screens.templateHelpPanel = std::move(helpTemplate);
    screens.exitPanel = exitDialog.exitPanel;
    screens.yesButtonExit = exitDialog.yes;
    screens.noButtonExit = exitDialog.no;
    canvasController->Wire(std::move(screens));
    // Kept in the scene because Built does not last: ReportLayout passes both buttons on later.
    exitYes = exitDialog.yes;
    exitNo = exitDialog.no;

    // The settings screen joins its parts to the controllers itself; the scene supplies the four
    // it works with.
    SettingsScreen::Connect(settings, {.modelController = modelController,
                                       .animationController = animationController,
                                       .localizationController = localizationController,
                                       .aidsController = aidsController});
    // Taken after Connect has had the parts, and kept in the scene for ReportLayout.
    aidsSettingsRows = settings.aidsRows;
    for (MyButton* button : {exitDialog.yes, exitDialog.no}) {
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
    // The two callbacks set here belong to the menu's wiring, so they must be in place before
    // MenuScreen::Connect takes menuScreen at the end of this method.
    menuScreen.menu.openMyPictures = [dialog = importDialog] { dialog->Choose(); };
    // A large picture the board surface drew gives its tile the thumbnail it keeps.
    menuScreen.menu.boardPicture = [board = pixelsController, surface = boardSurface,
                                    model = modelController](int collection,
                                                             int level) -> const Texture* {
        // The surface holds the picture of the one board that is open, so it can serve just that
        // tile. With collection 2, level 5 open, a request for level 6 gives null, and so does one
        // made during the tutorial or when the board is not drawn on the surface.
        if (!board->OnSurface() || model->IsTutorial ||
            model->Data().CollectionIndex != collection || model->Data().LevelIndex != level) {
            return nullptr;
        }
        // The address of a texture the surface owns: the menu may read it but must not free it.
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
}

// The confetti, the easing curves and the sounds.
void GameScene::WireEffects(Built& built) {
    // The three parts here do not depend on one another, so their order is free.
    Services& services = built.services;
    const std::string& assets = built.assets;
    confetti->SetSortingOrder(CONFETTI_SORTING_ORDER);
    confettiPlayer->Wire({.confettiPS = confetti, .mainCamera = mainCamera});
    // The curves are set before the handover; buttons wired elsewhere hold a pointer to this same
    // controller, so they share these curves.
    AnimationController::Wiring animation;
    animation.easeIn = AnimationCurve::EaseIn();
    animation.easeOut = AnimationCurve::EaseOut();
    animation.easeInOut = AnimationCurve::EaseInOut();
    animationController->Wire(std::move(animation));

    AudioController::Wiring audio;
    audio.modelController = modelController;
    audio.audioSource = services.audio;
    // A game without a sound source is allowed. The test guards the dereference in LoadClips, and
    // the clips then stay empty.
    if (audio.audioSource) {
        audio.clips = AudioController::LoadClips(*audio.audioSource, assets + "/sounds");
    } else {
        Log::Warning("No sound source: the game stays silent");
    }
    // Wired in both cases, so the controller has its model even when the game is silent.
    audioController->Wire(std::move(audio));
}

// Makes the view mover first and then hands it to the overview, the cursor, the guide, the view
// resume and the gamepad. It needs the scene itself because it creates an object for the marks,
// and it needs the board, camera and input components to exist.
void GameScene::WirePlayAids(Scene& scene, Built& built) {
    GameScreen::Parts& screen = built.screen;
    std::vector<std::string>& collectionFolders = built.collectionFolders;
    GamepadHintScreen::Parts& padHints = built.padHints;
    // The play aids. Their marks on the board (the cursor, the flash) have an object of their
    // own beside the cells' pool.
    SceneObject* aidMarks = scene.CreateObject("AidMarks");
    // The scene owns the mover and the parts below borrow it through plain pointers, so it has to
    // outlive their use of it.
    boardView = std::make_unique<BoardViewMover>();
    boardView->Wire({.mainCamera = mainCamera,
                     .inputController = inputController,
                     .backgroundMover = backgroundMover,
                     .gridMesh = gridMesh,
                     .pixelsController = pixelsController,
                     .colorsPanel = colorsPanel});
    // The overview's own parts are taken as a start, the camera, the surface and the callback are
    // added, and the whole goes back through Wire. WireModel reads the same Parts for the places
    // to mirror.
    BoardOverview::Wiring overview = boardOverview->Parts();
    overview.camera = camera;
    overview.surface = boardSurface;
    overview.moveView = [view = boardView.get(), keeper = mainCamera](Vec3 world) {
        // The current zoom is read once and used for both the target and the move, so a jump
        // changes where the view is but not how large the board shows.
        const float zoom = view->Zoom();
        Vec3 at = view->PositionShowing(world, zoom);
        // Kept within the limits the pointer's pan keeps to.
        const float x = keeper->GetClampX();
        const float y = keeper->GetClampY();
        // With a limit of 5, a target of 7.2 becomes 5 and one of -9 becomes -5. The limits must
        // not be negative, since std::clamp needs its low bound at or below its high one.
        at.x = std::clamp(at.x, -x, x);
        at.y = std::clamp(at.y, -y, y);
        view->Place(at, zoom);
    };
    boardOverview->Wire(std::move(overview));
    undoController->Wire({.pixelsController = pixelsController,
                          .modelController = modelController,
                          .inputController = inputController});
    // One set of references for both kinds of marks: the cursor and the guide each take it, so
    // they work on the same view, board and parent object.
    const BoardMarkWiring marks{.view = boardView.get(),
                                .pixelsController = pixelsController,
                                .inputController = inputController,
                                .modelController = modelController,
                                .parent = aidMarks,
                                .square = art->Square()};
    cellCursor->Wire({.board = marks, .undoController = undoController});
    // The guide is given the cursor as well as the shared references, so the two marks can take
    // account of each other.
    nextCellGuide->Wire({.board = marks, .colorsPanel = colorsPanel, .cursor = cellCursor});
    // The collections are again the model's list in the same order.
    viewResume->Wire({.view = boardView.get(),
                      .aidsController = aidsController,
                      .modelController = modelController,
                      .colorsPanel = colorsPanel,
                      .collections = collectionFolders});
    // The gamepad uses the same mover as the other aids, and gets the two rows of hints, one for
    // the board and one for the menu.
    gamepadInput->Wire({.inputController = inputController,
                        .colorsPanel = colorsPanel,
                        .view = boardView.get(),
                        .pixelsController = pixelsController,
                        .boardHints = padHints.boardRow,
                        .menuHints = padHints.menuRow});
    // The find button is served by the guide, while undo and redo share the undo controller.
    playAidsButtons->Wire({.find = screen.find,
                           .undo = screen.undo,
                           .redo = screen.redo,
                           .guide = nextCellGuide,
                           .undoController = undoController,
                           .modelController = modelController});
    for (const PlayAidsButtons::Button* b : {&screen.find, &screen.undo, &screen.redo}) {
        // These three buttons may be absent and are then skipped, unlike the game panel's buttons
        // in WireScreens, which have to exist.
        if (b->button) {
            b->button->Wire(animationController, nullptr);
        }
    }
}
