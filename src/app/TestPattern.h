// A small world drawn through every piece of the renderer, for end-to-end checks and for
// looking at the renderer by eye (--test-pattern): a tiled checker background, four coloured
// squares from one atlas, a line outline, a pointer marker that jumps to every press and touch,
// wheel and pinch zoom, and confetti on the C key. It logs the input it sees and hooks the quit
// path, so a test can tell that a quit ran the hooks once. Built by the app instead of the game.
#pragma once

#include <memory>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/render/SpriteAtlas.h"

class Camera;
class ParticleEffect;
class Scene;
class SceneObject;

class TestPattern : public Component {
public:
    // Colours the end-to-end test probes for.
    static constexpr Color BACKGROUND{0.1f, 0.1f, 0.15f, 1};
    static constexpr Color RED{0.9f, 0.1f, 0.1f, 1};
    static constexpr Color GREEN{0.1f, 0.8f, 0.2f, 1};
    static constexpr Color BLUE{0.1f, 0.2f, 0.9f, 1};
    static constexpr Color YELLOW{0.95f, 0.85f, 0.1f, 1};
    static constexpr Color MARKER{0.9f, 0.1f, 0.9f, 1};
    static constexpr Color LINE{0, 0, 0, 1};
    static constexpr float ZOOM = 5;  // the camera's starting half-height

    // Builds the pattern's objects into `scene` (before or after start-up).
    static TestPattern* Build(Scene& scene);

protected:
    void OnCreated() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    void OnQuit();
    void PlaceMarker(Vec2 screen, const char* what);

    Camera* _camera = nullptr;
    SceneObject* _marker = nullptr;
    ParticleEffect* _confetti = nullptr;
    std::unique_ptr<SpriteAtlas> _atlas;
    float _pinchStartDistance = 0;
    float _pinchStartZoom = 0;
    bool _hooked = false;
};
