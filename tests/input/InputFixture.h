// The board's input and camera on the headless backend, without the board itself: a portrait
// 1080 x 1920 screen, the event bus, a UI with a palette-bar box along the bottom and the two
// tool buttons, a catalogue with three pictures (a fourth, square, of a side given), the board
// camera with its keeper, the tiled background, pointer input, the flow control, the back key and
// the screen watcher, created in the game's order. Pointer input and the camera keeper are stood in
// for where they call the board: the doubles write down the stitches, the label alphas and the
// palette choices.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/EventManager.h"
#include "core/Events.h"
#include "core/ModelController.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/headless/LogCapture.h"
#include "engine/render/BackgroundQuad.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "input/BackgroundMover.h"
#include "input/CameraFitter.h"
#include "input/GameManager.h"
#include "input/InputController.h"
#include "input/KeyboardInputController.h"
#include "input/MainCamera.h"
#include "localization/LocalizationController.h"
#include "screens/CanvasController.h"
#include "support/EventRecorder.h"
#include "support/TempFolder.h"
#include "support/TestPictures.h"

// Kept apart from the helpers of other test folders: they share one test program.
namespace input_test {

// Writes down, in order, every event of the list input's tests watch.
class EventLog : public EventRecorder {
public:
    EventLog()
        : EventRecorder({
              Events::POINTER_UP,
              Events::BUTTON_PRESS,
              Events::BUTTON_RELEASE,
              Events::CLICK_PEN,
              Events::CLICK_HAND,
              Events::CLICK_FILL,
              Events::CLICK_PLUS,
              Events::CLICK_MINUS,
              Events::CLICK_LOUPE,
              Events::CLICK_EXIT,
              Events::CLICK_BACK_SETTINGS,
              Events::CLICK_BACK_MORE,
              Events::HIDE_OPTIONS,
              Events::CLICK_MENU,
              Events::SCREEN_SIZE_CHANGED,
              Events::CLICK_CLEAR_NO,
          }) {}
};

// Pointer input with the board's calls written down instead of made.
class RecordingInput : public InputController {
public:
    std::vector<Vec2> stitches;      // world points given to the board (each segment's end)
    std::vector<Vec2> strokeStarts;  // each segment's start (the end again for a tap)
    std::vector<float> alphas;
    std::vector<int> palette;
    std::vector<Vec2> fills;  // world points of the fill tool's taps
    float paletteHeight = 0;

protected:
    void FillAt(Vec3 at) override { fills.push_back({at.x, at.y}); }
    void DrawLine(Vec3 from, Vec3 to) override {
        strokeStarts.push_back({from.x, from.y});
        stitches.push_back({to.x, to.y});
    }
    void SetBoardAlpha(float alpha) override { alphas.push_back(alpha); }
    void SetColorPalette(int index) override { palette.push_back(index); }
    float PaletteHeight() const override { return paletteHeight; }
};

// The camera keeper with the palette bar's height given and the label alphas written down.
class RecordingCamera : public MainCamera {
public:
    std::vector<float> alphas;
    float paletteHeight = 0;

protected:
    float PaletteHeight() const override { return paletteHeight; }
    void SetBoardAlpha(float alpha) override { alphas.push_back(alpha); }
};

// The screen state machine with its transition flag settable.
class TestCanvasController : public CanvasController {
public:
    void SetAnimating(bool animating) { _isPanelAnimating = animating; }
};

struct InputFixture {
    static constexpr int SCREEN_W = 1080;
    static constexpr int SCREEN_H = 1920;
    static constexpr float PALETTE_H = 300;  // the palette bar covers the bottom 300 pixels
    static constexpr float DT = 1.0f / 60.0f;
    // The catalogue's pictures, level by level.
    static constexpr int LEVEL_10 = 0;    // 10 x 10
    static constexpr int LEVEL_64 = 1;    // 64 x 64
    static constexpr int LEVEL_WIDE = 2;  // 30 x 6
    static constexpr int LEVEL_BIG = 3;   // bigSide x bigSide, when the fixture is given one

    LogCapture log;
    TempFolder assets;
    TempFolder data;
    Scene scene;
    HeadlessBackend backend{scene, data.Path(), assets.Path()};

    EventManager* bus = nullptr;
    EventLog* events = nullptr;
    UiSystem* ui = nullptr;
    Canvas* canvas = nullptr;
    RectTransform* paletteBar = nullptr;
    UiButton* penButton = nullptr;
    UiButton* handButton = nullptr;
    UiButton* fillButton = nullptr;
    TestCanvasController* canvasController = nullptr;
    LocalizationController* localization = nullptr;
    ModelController* model = nullptr;
    Camera* camera = nullptr;
    RecordingCamera* mainCamera = nullptr;
    BackgroundQuad* quad = nullptr;
    BackgroundMover* background = nullptr;
    RecordingInput* input = nullptr;
    GameManager* game = nullptr;
    KeyboardInputController* backKey = nullptr;
    CameraFitter* fitter = nullptr;
    float openZoom = 0;  // the zoom Play opened the level at

    explicit InputFixture(int bigSide = 0) {
        TestPictures::WritePng(assets / "collections/01-test/1.png", 10, 10, 100);
        TestPictures::WritePng(assets / "collections/01-test/2.png", 64, 64, 64 * 64);
        TestPictures::WritePng(assets / "collections/01-test/3.png", 30, 6, 180);
        if (bigSide > 0) {
            TestPictures::WritePng(assets / "collections/01-test/4.png", bigSide, bigSide,
                                   bigSide * bigSide);
        }
        backend.SetScreenSize(SCREEN_W, SCREEN_H);

        SceneObject* root = scene.CreateObject("Model");
        bus = root->AddComponent<EventManager>();
        events = scene.CreateObject("Events")->AddComponent<EventLog>();
        ui = scene.CreateObject("EventSystem")->AddComponent<UiSystem>();
        canvas = Canvas::Create(scene, "Canvas");
        paletteBar = Box("PaletteBar", 0, 0, SCREEN_W, PALETTE_H);
        penButton = ToolButton("Pen", 780, 1700, Events::CLICK_PEN);
        handButton = ToolButton("Hand", 930, 1700, Events::CLICK_HAND);
        fillButton = ToolButton("Fill", 630, 1700, Events::CLICK_FILL);
        canvasController = root->AddComponent<TestCanvasController>();
        localization = root->AddComponent<LocalizationController>();
        model = root->AddComponent<ModelController>();
        ModelController::Wiring modelWiring;
        modelWiring.collections = {"collections/01-test"};
        modelWiring.maxCellCount = std::max(modelWiring.maxCellCount, bigSide * bigSide);
        model->Wire(std::move(modelWiring));

        SceneObject* cameraObject = scene.CreateObject("BoardCamera");
        cameraObject->GetTransform().localPosition = {0, 0, -10};
        camera = cameraObject->AddComponent<Camera>();
        mainCamera = cameraObject->AddComponent<RecordingCamera>();
        mainCamera->paletteHeight = PALETTE_H;
        SceneObject* quadObject = scene.CreateObject("Background", cameraObject);
        quadObject->GetTransform().localPosition = {0, 0, 20};
        quad = quadObject->AddComponent<BackgroundQuad>();
        background = quadObject->AddComponent<BackgroundMover>();
        input = root->AddComponent<RecordingInput>();
        input->paletteHeight = PALETTE_H;
        game = root->AddComponent<GameManager>();
        backKey = root->AddComponent<KeyboardInputController>();
        fitter = cameraObject->AddComponent<CameraFitter>();

        mainCamera->Wire({.camera = camera,
                          .modelController = model,
                          .inputController = input,
                          .backgroundMover = background});
        background->Wire({.camera = camera, .background = quad});
        InputController::Wiring inputWiring;
        inputWiring.mainCamera = mainCamera;
        inputWiring.backgroundMover = background;
        inputWiring.localizationController = localization;
        inputWiring.buttonPen = KeyButton::Of(penButton);
        inputWiring.buttonHand = KeyButton::Of(handButton);
        inputWiring.buttonFill = KeyButton::Of(fillButton);
        input->Wire(inputWiring);
        game->Wire({.inputController = input, .modelController = model, .isDialogOpen = {}});
        backKey->Wire({.screenState = canvasController});
    }

    // A UI box with an image (a hit target) at screen pixels x, y (lower-left corner).
    RectTransform* Box(const std::string& name, float x, float y, float w, float h) {
        RectTransform* r = RectTransform::Create(&canvas->Rect()->Object(), name);
        r->SetAnchors({0, 0}, {0, 0});
        r->SetPivot({0, 0});
        r->SetAnchoredPosition({x, y});
        r->SetSizeDelta({w, h});
        r->Object().AddComponent<UiImage>();
        return r;
    }
    // A tool button that raises `event` on its click, as the game screen's do.
    UiButton* ToolButton(const std::string& name, float x, float y, std::string_view event) {
        auto* button = Box(name, x, y, 120, 120)->Object().AddComponent<UiButton>();
        button->onClick.AddListener([event] { EventManager::TriggerEvent(event); });
        return button;
    }

    void Step(float dt = DT) { backend.Step(dt); }
    void Steps(int n, float dt = DT) { backend.Steps(n, dt); }
    void Raise(std::string_view event) { EventManager::TriggerEvent(event); }

    // Makes level `index` current with `progress` saved and raises "LEVEL_SELECTED".
    void OpenLevel(int index, float progress = 0) {
        model->LoadLevelImage(index);
        if (progress > 0) {
            model->Data().SetPixelInCurrentLevel(0, true, progress);
        }
        Raise(Events::LEVEL_SELECTED);
    }
    // The first frame, level `index` opened and the board taking input, as after the game
    // screen came in.
    void Play(int index = LEVEL_10) {
        Step();
        OpenLevel(index);
        game->EnableInput();
        Step();
        openZoom = camera->Zoom();
        input->stitches.clear();
        input->strokeStarts.clear();
        input->alphas.clear();
        events->raised.clear();
    }

    float Zoom() const { return camera->Zoom(); }
    Vec3 CameraPos() const { return camera->Object().GetTransform().localPosition; }
    void SetCameraPos(float x, float y) {
        camera->Object().GetTransform().localPosition = {x, y, -10};
    }
    Vec2 ScreenOf(Vec2 world) const {
        Vec3 s = camera->WorldToScreen({world.x, world.y, 0});
        return {s.x, s.y};
    }
    Vec2 WorldOf(Vec2 screen) const {
        Vec3 w = camera->ScreenToWorld({screen.x, screen.y, 0});
        return {w.x, w.y};
    }
    // World units per screen pixel now.
    float UnitsPerPixel() const { return 2 * Zoom() / SCREEN_H; }
};

inline void ExpectNear(Vec2 actual, Vec2 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

}  // namespace input_test
