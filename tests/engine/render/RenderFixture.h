// A scene on the headless backend with a camera, for the world renderer's tests: solid
// pictures to pack, sprite objects in one call, and the last frame's record.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Scene.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldRenderer.h"

inline Texture SolidPicture(std::string name, int w, int h, Color color) {
    Texture t;
    t.name = std::move(name);
    t.width = w;
    t.height = h;
    t.pixels.assign(static_cast<size_t>(w) * h, color);
    return t;
}

class RenderFixture : public ::testing::Test {
protected:
    RenderFixture() : backend(scene, "/nonexistent/data", "/nonexistent/assets") {
        backend.SetScreenSize(540, 960);
        backend.GetRenderer().KeepBatches(true);
        SceneObject* cameraObject = scene.CreateObject("Camera");
        cameraObject->GetTransform().localPosition = {0, 0, -10};
        camera = cameraObject->AddComponent<Camera>();
        camera->SetZoom(5);
    }

    // A sprite renderer on a new object at `position`.
    SpriteRenderer* AddSprite(const SpritePtr& sprite, Vec3 position, int order = 0,
                              SceneObject* parent = nullptr) {
        SceneObject* object = scene.CreateObject("sprite", parent);
        object->GetTransform().localPosition = position;
        return object->AddComponent<SpriteRenderer>(sprite, Color{1, 1, 1, 1}, order);
    }

    const HeadlessRenderer::FrameRecord& Frame() {
        backend.Step();
        return backend.GetRenderer().LastFrame();
    }
    const WorldFrameStats& Stats() { return backend.GetFrameRenderer().World().LastFrame(); }

    Scene scene;
    HeadlessBackend backend;
    Camera* camera = nullptr;
};
