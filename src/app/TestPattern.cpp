/*
 * Fills a scene with a tree of objects under one root, then answers input frame by frame. Build
 * stores the camera, marker, confetti and atlas in the component on the root, and the frame
 * handler needs those pointers set before its first run. Presses and new touches go through
 * PlaceMarker, which maps a screen point through the camera, so wheel and pinch zoom change where
 * later ones land in the world. The quit hook lives from creation to destruction.
 */
#include "app/TestPattern.h"

#include <cmath>
#include <string>

#include "engine/Callback.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/render/BackgroundQuad.h"
#include "engine/render/Camera.h"
#include "engine/render/LineMesh.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/services/QuitRequest.h"

namespace {

// The 64 pixels are the 8 x 8 of width and height, so the three have to change together. Added to
// the atlas at 8 pixels per unit, such a picture is one world unit wide.
Texture Solid(const char* name, Color color) {
    Texture t;
    t.name = name;
    t.width = 8;
    t.height = 8;
    t.pixels.assign(64, color);
    return t;
}

// Rounds to the nearest whole number, halves away from zero: 2.5 gives "3" and -2.5 gives "-3".
std::string Format(float value) {
    return std::to_string(static_cast<int>(std::lround(value)));
}

}  // namespace

TestPattern* TestPattern::Build(Scene& scene) {
    SceneObject* root = scene.CreateObject("TestPattern");
    auto* pattern = root->AddComponent<TestPattern>();

    SceneObject* cameraObject = scene.CreateObject("TestPatternCamera", root);
    cameraObject->GetTransform().localPosition = {0, 0, -10};
    pattern->_camera = cameraObject->AddComponent<Camera>();
    pattern->_camera->SetZoom(ZOOM);
    pattern->_camera->SetBackgroundColor(BACKGROUND);

    // A checker of 2 x 2 pixels, one repeat per world unit over a 12 x 12 quad behind all.
    auto checker = std::make_shared<Texture>();
    checker->name = "checker";
    checker->width = 2;
    checker->height = 2;
    Color light{0.85f, 0.85f, 0.9f, 1}, dark{0.7f, 0.7f, 0.78f, 1};
    checker->pixels = {light, dark, dark, light};
    SceneObject* background = scene.CreateObject("Background", root);
    background->GetTransform().localPosition = {0, 0, 5};
    background->GetTransform().localScale = {12, 12, 1};
    auto* quad = background->AddComponent<BackgroundQuad>();
    quad->SetTexture(checker, TextureFilter::Nearest);
    // The repeat count equals the quad's scale, which is what keeps one repeat per world unit;
    // resizing the quad means changing both.
    quad->SetTextureScale({12, 12});
    quad->SetSortingOrder(-10);

    Renderer* renderer = scene.GetServices().renderer;
    pattern->_atlas = std::make_unique<SpriteAtlas>(renderer, TextureFilter::Nearest);
    struct Square {
        const char* name;
        Color color;
        Vec3 position;
    };
    const Square squares[] = {{"red", RED, {-1.5f, 3, 0}},
                              {"green", GREEN, {1.5f, 3, 0}},
                              {"blue", BLUE, {-1.5f, -3, 0}},
                              {"yellow", YELLOW, {1.5f, -3, 0}}};
    // The plain white picture is for the marker below, which tints it. It has to join the atlas
    // here, ahead of the Build call that follows the squares.
    SpritePtr white = pattern->_atlas->Add(Solid("white", {1, 1, 1, 1}), 8);
    for (const Square& s : squares) {
        SpritePtr sprite = pattern->_atlas->Add(Solid(s.name, s.color), 8);
        SceneObject* object = scene.CreateObject(s.name, root);
        object->GetTransform().localPosition = s.position;
        object->AddComponent<SpriteRenderer>(sprite, Color{1, 1, 1, 1}, 1);
    }
    pattern->_atlas->Build();

    SceneObject* lines = scene.CreateObject("Outline", root);
    lines->GetTransform().localPosition = {0, 0, -0.5f};
    auto* mesh = lines->AddComponent<LineMesh>();
    // The indices are read in pairs, one line each: 0-1, 1-2, 2-3 and 3-0 go round the square, and
    // 0-2 adds a diagonal.
    mesh->SetMesh({{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}}, {0, 1, 1, 2, 2, 3, 3, 0, 0, 2});
    mesh->SetColor(LINE);
    mesh->SetSortingOrder(2);

    // Created inactive, so nothing shows until PlaceMarker switches it on. Its order 3 puts it
    // above the squares (1) and the lines (2).
    pattern->_marker = scene.CreateObject("Marker", root, false);
    pattern->_marker->GetTransform().localScale = {0.5f, 0.5f, 1};
    pattern->_marker->AddComponent<SpriteRenderer>(white, MARKER, 3);

    SceneObject* confetti = scene.CreateObject("Confetti", root);
    // With a half-height of 5 the view's lower edge is at y = -5, so this emitter at y = -10
    // starts out of sight below it.
    confetti->GetTransform().localPosition = {0, -2 * ZOOM, -0.1f};
    confetti->GetTransform().localScale = {0.1f * ZOOM, 0.1f * ZOOM, 0.1f * ZOOM};
    pattern->_confetti = confetti->AddComponent<ParticleEffect>();
    pattern->_confetti->SetSortingOrder(10);
    pattern->_confetti->SetSeed(7);
    return pattern;
}

void TestPattern::OnCreated() {
    // A scene may have no quit service; `_hooked` records that the hook was really added, so that
    // destruction removes only what was registered.
    if (QuitRequest* quit = GetScene().GetServices().quit) {
        quit->AddHook(Callback::Of<&TestPattern::OnQuit>(this));
        _hooked = true;
    }
}

void TestPattern::OnDestroyed() {
    if (QuitRequest* quit = GetScene().GetServices().quit; quit && _hooked) {
        quit->RemoveHook(Callback::Of<&TestPattern::OnQuit>(this));
    }
}

void TestPattern::OnQuit() {
    Log::Info("Test pattern: quit hook ran");
}

void TestPattern::PlaceMarker(Vec2 screen, const char* what) {
    // The depth of 10 is the distance from the camera at z = -10 to the plane z = 0 where the
    // squares lie. The marker then goes to z = -1, nearer to the camera.
    Vec3 world = _camera->ScreenToWorld({screen.x, screen.y, 10});
    _marker->GetTransform().localPosition = {world.x, world.y, -1};
    _marker->SetActive(true);
    Log::Info(
        FormatText("Test pattern: {0} at {1},{2}", {what, Format(screen.x), Format(screen.y)}));
}

void TestPattern::OnFrame() {
    const InputState& input = GetScene().GetInput();
    if (input.IsPressed(MouseButton::Left)) {
        PlaceMarker(input.mousePosition, "press");
    }
    if (input.IsReleased(MouseButton::Left)) {
        Log::Info(FormatText("Test pattern: release at {0},{1}",
                             {Format(input.mousePosition.x), Format(input.mousePosition.y)}));
    }
    for (const Touch& t : input.touches) {
        if (t.phase == TouchPhase::Began) {
            // The temporary string lives until the call returns, so the pointer from c_str() stays
            // valid while PlaceMarker formats its message.
            PlaceMarker(t.position, ("touch " + std::to_string(t.fingerId) + " began").c_str());
        } else if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled) {
            Log::Info(FormatText(
                "Test pattern: touch {0} {1} at {2},{3}",
                {std::to_string(t.fingerId), t.phase == TouchPhase::Ended ? "ended" : "cancelled",
                 Format(t.position.x), Format(t.position.y)}));
        }
    }
    // Two fingers zoom like the board: the view follows the distance between them.
    if (input.touches.size() == 2) {
        Vec2 d = input.touches[0].position - input.touches[1].position;
        float distance = std::sqrt(d.x * d.x + d.y * d.y);
        // A start distance of 0 means that no pinch is under way: the first frame with two fingers
        // only records the distance and zoom. Two fingers on the same point record 0 again, so the
        // next frame starts over.
        if (_pinchStartDistance <= 0) {
            _pinchStartDistance = distance;
            _pinchStartZoom = _camera->Zoom();
        } else if (distance > 0) {
            // Measured from the start of the pinch rather than the last frame, so rounding does
            // not build up. Zoom 5 with fingers going from 100 to 200 apart gives 5 * 100 / 200 =
            // 2.5, a closer view.
            _camera->SetZoom(_pinchStartZoom * _pinchStartDistance / distance);
        }
    } else {
        _pinchStartDistance = 0;
    }
    if (input.wheel != 0) {
        // Each wheel step multiplies the half-height, so equal turns up and down cancel out: one
        // step up takes 5 to 4.5, one down takes it back.
        _camera->SetZoom(_camera->Zoom() * std::pow(0.9f, input.wheel));
        Log::Info(FormatText("Test pattern: wheel {0}, zoom {1}",
                             {Format(input.wheel), std::to_string(_camera->Zoom())}));
    }
    for (size_t k = 0; k < input.keyDown.size(); ++k) {
        if (input.keyDown[k]) {
            Log::Info(FormatText("Test pattern: key {0}", {std::to_string(k)}));
        }
    }
    if (input.IsKeyDown(Key::C)) {
        _confetti->Play();
    }
}
