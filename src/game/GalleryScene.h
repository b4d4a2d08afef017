// Builds the UI gallery (stitchbook --gallery): one scrollable page of soft panels on woven
// linen that shows every widget of the toolkit as the game uses it — the animated buttons in
// each of their looks and live, texts in all sixteen interface languages (Arabic right to
// left), a grid of picture tiles in a scroll view, a slider driving two fills, and the confetti
// of a finished picture. It holds the gallery's scene values (colours, sizes, sample texts) and
// builds its objects, components and references; the order of the components added here is
// their creation order. The Arabic device language (or --lang ar) mirrors the whole page. It
// stands apart from the game scene; the app builds one or the other.
#pragma once

#include <array>
#include <string>

#include "engine/Color.h"

class AnimationController;
class AudioController;
class Camera;
class EventManager;
class GalleryScreen;
class MainCamera;
class ParticleEffect;
class Scene;
class UiSystem;

class GalleryScene {
public:
    // The palette: unbleached linen, cream panels and floss colours.
    static constexpr Color LINEN{0.925f, 0.894f, 0.839f, 1};
    static constexpr Color PANEL{1.0f, 0.988f, 0.965f, 1};
    static constexpr Color SHADOW{0.42f, 0.33f, 0.25f, 0.16f};
    static constexpr Color INSET{0.953f, 0.929f, 0.886f, 1};
    static constexpr Color INK{0.29f, 0.24f, 0.21f, 1};
    static constexpr Color MUTED{0.55f, 0.49f, 0.44f, 1};
    static constexpr Color ROSE{0.84f, 0.42f, 0.40f, 1};     // the buttons
    static constexpr Color SAGE{0.42f, 0.62f, 0.52f, 1};     // the second fill
    static constexpr Color MUSTARD{0.89f, 0.70f, 0.29f, 1};  // stars and the celebration
    static constexpr Color ROSE_PALE{0.97f, 0.88f, 0.86f, 1};
    static constexpr Color WHITE{1, 1, 1, 1};

    // The canvas is laid out for this window and follows its height.
    static constexpr float REFERENCE_WIDTH = 540;
    static constexpr float REFERENCE_HEIGHT = 960;

    // One sample sentence in each interface language, in the game's language order.
    struct Sample {
        const char* code;
        const char* name;      // the language's own name
        const char* sentence;  // short enough for one line on a phone
    };
    static const std::array<Sample, 16> SAMPLES;

    // Builds into `scene` (before its first frame); pictures and sounds come from the scene's
    // assets path.
    explicit GalleryScene(Scene& scene);

    EventManager* eventManager = nullptr;
    UiSystem* uiSystem = nullptr;
    Camera* camera = nullptr;
    MainCamera* mainCamera = nullptr;
    ParticleEffect* confetti = nullptr;
    AnimationController* animationController = nullptr;
    AudioController* audioController = nullptr;
    GalleryScreen* screen = nullptr;
    bool rightToLeft = false;
};
