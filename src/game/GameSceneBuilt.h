// What building the game scene's objects gives the wiring that follows (GameScene): the objects
// the components go on, the screens' parts and the catalogue's folders. Made and kept by the
// GameScene constructor for as long as it builds; its parts are shared with GameScene.cpp
// (objects, screens, components) and GameSceneWiring.cpp (the wiring of each part).
#pragma once

#include <string>
#include <vector>

#include "engine/services/Services.h"
#include "game/BannerScreen.h"
#include "game/ExitScreen.h"
#include "game/ExportDialog.h"
#include "game/FullScreenAdScreen.h"
#include "game/GameScene.h"
#include "game/GameScreen.h"
#include "game/GamepadHintScreen.h"
#include "game/ImportDialog.h"
#include "game/MenuScreen.h"
#include "game/ReviewScreen.h"
#include "game/SettingsScreen.h"
#include "screens/CanvasController.h"

class Canvas;
class SceneObject;

struct GameScene::Built {
    explicit Built(Services& s) : services(s), assets(s.assetsPath) {}

    Services& services;
    const std::string& assets;
    SceneObject* model = nullptr;
    SceneObject* cameraObject = nullptr;
    SceneObject* backgroundObject = nullptr;
    SceneObject* pool = nullptr;
    SceneObject* confettiObject = nullptr;
    Canvas* canvas = nullptr;
    GameScreen::Parts screen;
    ExportDialog::Parts share;
    std::vector<std::string> collectionFolders;
    std::string myPictures;
    MenuScreen::Parts menuScreen;
    SettingsScreen::Parts settings;
    ExitScreen::Parts exitDialog;
    ImportDialog::Parts importParts;
    CanvasController::HelpPanelTemplate helpTemplate;
    BannerScreen::Parts banner;
    ReviewScreen::Parts review;
    FullScreenAdScreen::Parts fullAd;
    GamepadHintScreen::Parts padHints;
};
