// Builds the UI gallery (stitchbook --gallery): one scrollable page of soft panels on woven
// linen that shows every widget of the toolkit as the game uses it — the animated buttons in
// each of their looks and live, texts in all sixteen interface languages (Arabic right to
// left), a grid of picture tiles in a scroll view, a slider driving two fills, and the confetti
// of a finished picture, all dressed by the UiKit the game screen shares. It holds the gallery's
// scene values (sizes, sample texts) and builds its objects, components and references; the
// order of the components added here is their creation order. The Arabic device language (or
// --lang ar) mirrors the whole page. It stands apart from the game scene; the app builds one or
// the other.
#pragma once

#include <array>
#include <string>

#include "engine/Color.h"
#include "game/UiKit.h"

class AnimationController;
class Confetti;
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
    // The palette: the kit's, which the game screen shares.
    static constexpr Color LINEN = UiKit::LINEN;
    static constexpr Color PANEL = UiKit::PANEL;
    static constexpr Color SHADOW = UiKit::SHADOW;
    static constexpr Color INSET = UiKit::INSET;
    static constexpr Color INK = UiKit::INK;
    static constexpr Color MUTED = UiKit::MUTED;
    static constexpr Color ROSE = UiKit::ROSE;        // the buttons
    static constexpr Color SAGE = UiKit::SAGE;        // the second fill
    static constexpr Color MUSTARD = UiKit::MUSTARD;  // stars and the celebration
    static constexpr Color ROSE_PALE = UiKit::ROSE_PALE;
    static constexpr Color WHITE = UiKit::WHITE;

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
    Confetti* confettiPlayer = nullptr;
    AudioController* audioController = nullptr;
    GalleryScreen* screen = nullptr;
    bool rightToLeft = false;
};
