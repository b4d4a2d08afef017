// The confetti on a finished picture: placed anew from the board camera's widest zoom before
// every burst, and only while it listens.
#include "screens/Confetti.h"

#include <gtest/gtest.h>

#include "core/EventManager.h"
#include "core/Events.h"
#include "core/ModelController.h"
#include "engine/Scene.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/headless/LogCapture.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleEffect.h"
#include "input/MainCamera.h"
#include "support/TempFolder.h"
#include "support/TestPictures.h"

namespace {

// The model with a small and a large picture, the board camera that frames them, the confetti
// and the controller, on a phone-shaped screen.
struct ConfettiFixture {
    // Members are built top to bottom and destroyed in reverse, so both folders exist before the
    // backend receives their paths and are removed only after the backend and scene are gone.
    TempFolder assets;
    TempFolder data;
    // Written before the backend and model are built. The result is kept in a flag because a
    // constructor cannot use gtest's ASSERT macros, so a test that depends on the pictures asserts
    // it itself.
    bool picturesWritten =
        TestPictures::WritePng(assets / "collections/01-test/1.png", 8, 8, 64) &&
        TestPictures::WritePng(assets / "collections/01-test/2.png", 64, 64, 4096);
    Scene scene;
    HeadlessBackend backend{scene, data.Path(), assets.Path()};
    EventManager* bus = scene.CreateObject("Bus")->AddComponent<EventManager>();
    ModelController* model = bus->Object().AddComponent<ModelController>();
    SceneObject* cameraObject = scene.CreateObject("Camera");
    Camera* camera = cameraObject->AddComponent<Camera>();
    MainCamera* mainCamera = cameraObject->AddComponent<MainCamera>();
    ParticleEffect* confetti = scene.CreateObject("Confetti")->AddComponent<ParticleEffect>();
    Confetti* controller = scene.CreateObject("Animation")->AddComponent<Confetti>();

    ConfettiFixture() {
        ModelController::Wiring modelWiring;
        modelWiring.collections = {"collections/01-test"};
        model->Wire(std::move(modelWiring));
        MainCamera::Wiring cameraWiring;
        cameraWiring.camera = camera;
        cameraWiring.modelController = model;
        mainCamera->Wire(cameraWiring);
        Confetti::Wiring wiring;
        wiring.confettiPS = confetti;
        wiring.mainCamera = mainCamera;
        controller->Wire(std::move(wiring));
        backend.Step();
    }
    // Opens picture `index` as the menu does and finishes it.
    void Complete(int index) {
        // The model gets the picture before the selection is announced, so listeners find the new
        // one. Completion is only announced too: no cell is ever painted.
        model->LoadLevelImage(index);
        EventManager::TriggerEvent(Events::LEVEL_SELECTED);
        EventManager::TriggerEvent(Events::LEVEL_COMPLETED);
    }
    const Transform& Place() const { return confetti->Object().GetTransform(); }
};

}  // namespace

TEST(Confetti, EachCompletionPlacesTheConfettiFromThePicturesMaxZoomAndPlaysIt) {
    ConfettiFixture f;
    ASSERT_TRUE(f.picturesWritten);
    float lastY = 0, lastScale = 0;
    for (int picture : {0, 1}) {
        // Stopping first means the IsPlaying check below can only be satisfied by this round's
        // completion, not by a burst left over from the previous picture.
        f.confetti->Stop();
        f.Complete(picture);
        const float maxZoom = f.mainCamera->MaxZoom();
        // A zero zoom would make the expected offset and scale zero as well, and the checks below
        // would prove little.
        ASSERT_GT(maxZoom, 0) << picture;
        // Height and size both follow the zoom while the depth stays fixed: a widest zoom of 5
        // gives y = -10, z = -0.1 and a scale of 0.5 on each axis.
        EXPECT_EQ(f.Place().localPosition, (Vec3{0, -2 * maxZoom, -0.1f})) << picture;
        EXPECT_EQ(f.Place().localScale, (Vec3{0.1f * maxZoom, 0.1f * maxZoom, 0.1f * maxZoom}));
        EXPECT_TRUE(f.confetti->IsPlaying()) << picture;
        if (picture == 1) {
            EXPECT_LT(f.Place().localPosition.y, lastY) << "the larger picture starts it lower";
            EXPECT_GT(f.Place().localScale.x, lastScale) << "and larger";
        }
        lastY = f.Place().localPosition.y;
        lastScale = f.Place().localScale.x;
    }
}

TEST(Confetti, AnInactiveControllerDoesNotCelebrate) {
    ConfettiFixture f;
    f.controller->SetEnabled(false);
    EventManager::TriggerEvent(Events::LEVEL_COMPLETED);
    EXPECT_FALSE(f.confetti->IsPlaying());
    // The same event on the same wiring now starts the burst, which shows that the silence above
    // came from the disabled state.
    f.controller->SetEnabled(true);
    EventManager::TriggerEvent(Events::LEVEL_COMPLETED);
    EXPECT_TRUE(f.confetti->IsPlaying());
}

TEST(Confetti, WithoutCameraItPlaysInPlaceAndWithoutConfettiItOnlyWarns) {
    // Declared before the fixture, so the final count also covers setup: the two warnings are the
    // total for the whole test.
    LogCapture log;
    ConfettiFixture f;
    // A camera-based placement would set x to 0, so this position surviving shows that none took
    // place.
    f.confetti->Object().GetTransform().localPosition = {1, 2, 3};
    Confetti::Wiring noCamera;
    noCamera.confettiPS = f.confetti;
    f.controller->Wire(std::move(noCamera));
    EventManager::TriggerEvent(Events::LEVEL_COMPLETED);
    EXPECT_EQ(f.Place().localPosition, (Vec3{1, 2, 3}));
    EXPECT_TRUE(f.confetti->IsPlaying());

    // Neither reference is set now, and the event must still be handled without failing.
    f.controller->Wire(Confetti::Wiring{});
    EventManager::TriggerEvent(Events::LEVEL_COMPLETED);
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
}
