// Builds the whole game scene: every object and component, their references and the scene
// values (resource folders, the tutorial picture, the board's pool size). The order in which
// components are added here is the order in which they are created at start-up, and so the
// order in which they subscribe to events: keep it one visible list.
#pragma once

#include <string>
#include <vector>

class Scene;
class ModelController;
class AdsController;
class AnimationController;
class AudioController;
class ParticleEffect;
class EventManager;
class ProgressBar;
class SettingsPanel;

class GameScene {
public:
    // The board's cell pool: the largest picture the game can lay out.
    static constexpr int POOL_SIZE = 4096;
    // The confetti flies in front of the board and its grid lines.
    static constexpr int CONFETTI_SORTING_ORDER = 100;

    // Builds into `scene`; assets are read from the scene's assets path at start-up.
    explicit GameScene(Scene& scene);

    EventManager* eventManager = nullptr;
    ModelController* modelController = nullptr;
    AdsController* adsController = nullptr;
    ProgressBar* progressBar = nullptr;
    SettingsPanel* settingsPanel = nullptr;
    ParticleEffect* confetti = nullptr;
    AnimationController* animationController = nullptr;
    AudioController* audioController = nullptr;

    // The collection folders under the assets' collections/ folder, in collection order (their
    // names start with a two-digit number).
    static std::vector<std::string> FindCollections(const std::string& assetsPath);
};
