#include "game/GameScene.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "ads/AdsController.h"
#include "board/ProgressBar.h"
#include "core/EventManager.h"
#include "core/ModelController.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/render/ParticleEffect.h"
#include "screens/AnimationController.h"
#include "screens/AudioController.h"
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
        if (entry.is_directory(ec) && name.size() > 2 && std::isdigit(static_cast<unsigned char>(name[0])) &&
            std::isdigit(static_cast<unsigned char>(name[1]))) {
            folders.push_back("collections/" + name);
        }
    }
    std::sort(folders.begin(), folders.end());
    return folders;
}

GameScene::GameScene(Scene& scene) {
    const std::string& assets = scene.GetServices().assetsPath;

    SceneObject* model = scene.CreateObject("Model");
    SceneObject* ui = scene.CreateObject("Canvas");
    SceneObject* gamePanel = scene.CreateObject("GamePanel", ui);
    SceneObject* settings = scene.CreateObject("SettingsPanel", ui);
    // At the board's origin: the confetti is placed relative to the picture.
    SceneObject* confettiObject = scene.CreateObject("Confetti");

    // Creation order.
    eventManager = model->AddComponent<EventManager>();
    adsController = model->AddComponent<AdsController>();
    progressBar = scene.CreateObject("ProgressBar", gamePanel)->AddComponent<ProgressBar>();
    settingsPanel = settings->AddComponent<SettingsPanel>();
    modelController = model->AddComponent<ModelController>();
    confetti = confettiObject->AddComponent<ParticleEffect>();
    animationController = model->AddComponent<AnimationController>();
    audioController = model->AddComponent<AudioController>();

    ModelController::Wiring wiring;
    wiring.adsController = adsController;
    wiring.tutorialImage = Resources::LoadPicture(assets + "/tutorial.png");
    wiring.progressBar = progressBar;
    wiring.settingsPanel = settingsPanel;
    wiring.collections = FindCollections(assets);
    wiring.maxCellCount = POOL_SIZE;
    modelController->Wire(std::move(wiring));

    confetti->SetSortingOrder(CONFETTI_SORTING_ORDER);
    AnimationController::Wiring animation;
    animation.confettiPS = confetti;
    animation.mainCamera = nullptr;  // the board camera, once the scene has one
    animation.easeIn = AnimationCurve::EaseIn();
    animation.easeOut = AnimationCurve::EaseOut();
    animation.easeInOut = AnimationCurve::EaseInOut();
    animationController->Wire(std::move(animation));

    AudioController::Wiring audio;
    audio.modelController = modelController;
    audio.audioSource = scene.GetServices().audio;
    if (audio.audioSource) {
        audio.clips = AudioController::LoadClips(*audio.audioSource, assets + "/sounds");
    } else {
        Log::Warning("No sound source: the game stays silent");
    }
    audioController->Wire(std::move(audio));
}
