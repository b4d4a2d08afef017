#include "engine/render/FrameRenderer.h"

#include <algorithm>

#include "engine/Scene.h"
#include "engine/render/Camera.h"

FrameRenderer::FrameRenderer(Scene& scene, Renderer& renderer)
    : _scene(scene), _renderer(renderer), _world(scene) {
    Services& services = scene.GetServices();
    services.renderer = &renderer;
    services.frame = this;
    services.world = &_world;
    scene.SetStage(FrameStage::Render, [this] { RenderFrame(); });
}

FrameRenderer::~FrameRenderer() {
    Services& services = _scene.GetServices();
    if (services.frame == this) {
        services.frame = nullptr;
        services.world = nullptr;
        services.renderer = nullptr;
        _scene.SetStage(FrameStage::Render, nullptr);
    }
}

void FrameRenderer::AddOverlay(OverlayDrawer* overlay, int order) {
    for (Overlay& o : _overlays) {
        if (o.drawer == overlay) {
            o.order = order;
            return;
        }
    }
    _overlays.push_back({overlay, order, _nextSequence++});
}

void FrameRenderer::RemoveOverlay(OverlayDrawer* overlay) {
    for (Overlay& o : _overlays) {
        if (o.drawer == overlay) {
            o.drawer = nullptr;
        }
    }
    if (_drawing) {
        _removedWhileDrawing = true;
        return;
    }
    std::erase_if(_overlays, [](const Overlay& o) { return o.drawer == nullptr; });
}

void FrameRenderer::RenderFrame() {
    const ScreenInfo& screen = _scene.GetServices().screen;
    Camera* camera = _world.MainCamera();
    _renderer.BeginFrame(screen.width, screen.height, camera ? camera->BackgroundColor() : _clear);
    _world.Draw(_renderer, screen);

    std::stable_sort(_overlays.begin(), _overlays.end(), [](const Overlay& a, const Overlay& b) {
        return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
    });
    _drawing = true;
    // Index loop: an overlay may add or remove overlays while it draws.
    for (size_t i = 0; i < _overlays.size(); ++i) {
        if (OverlayDrawer* drawer = _overlays[i].drawer) {
            drawer->DrawOverlay(_renderer, screen);
        }
    }
    _drawing = false;
    if (_removedWhileDrawing) {
        _removedWhileDrawing = false;
        std::erase_if(_overlays, [](const Overlay& o) { return o.drawer == nullptr; });
    }
    _renderer.EndFrame();
    _frames += 1;
}
