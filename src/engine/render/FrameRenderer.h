// Draws one frame: clears the screen (to the main camera's background colour, else its own
// clear colour), draws the world through the WorldRenderer, then every overlay (the UI canvas)
// in their order, and ends the frame. The backend owns the one instance; it installs itself as
// the scene's Render stage and in the scene's services (frame, world, renderer) and takes them
// out again when it goes. Overlays hold a Ref to it, since they may outlive it at shutdown.
#pragma once

#include <vector>

#include "engine/Color.h"
#include "engine/Ref.h"
#include "engine/render/Renderer.h"
#include "engine/render/WorldRenderer.h"
#include "engine/services/Services.h"

class Scene;

// Something drawn over the world in screen space, such as the UI canvas.
class OverlayDrawer {
public:
    virtual ~OverlayDrawer() = default;
    // Draws this frame's overlay with `renderer`; the screen is the frame's size in pixels.
    virtual void DrawOverlay(Renderer& renderer, const ScreenInfo& screen) = 0;
};

class FrameRenderer : public RefTarget {
public:
    FrameRenderer(Scene& scene, Renderer& renderer);
    ~FrameRenderer() override;
    FrameRenderer(const FrameRenderer&) = delete;
    FrameRenderer& operator=(const FrameRenderer&) = delete;

    // Draws `overlay` after the world each frame; lower `order` first, equal orders in the
    // order they were added. Adding one that is already there only changes its order.
    void AddOverlay(OverlayDrawer* overlay, int order = 0);
    // Safe for one that is not there, also from inside DrawOverlay.
    void RemoveOverlay(OverlayDrawer* overlay);

    // Used when no camera draws the world.
    void SetClearColor(Color color) { _clear = color; }
    Color ClearColor() const { return _clear; }

    WorldRenderer& World() { return _world; }
    Renderer& GetRenderer() { return _renderer; }
    // The Render stage: begin, clear, world, overlays, end.
    void RenderFrame();
    // Frames drawn so far.
    uint64_t FrameCount() const { return _frames; }

private:
    struct Overlay {
        OverlayDrawer* drawer;
        int order;
        uint64_t sequence;
    };

    Scene& _scene;
    Renderer& _renderer;
    WorldRenderer _world;
    std::vector<Overlay> _overlays;
    uint64_t _nextSequence = 1;
    Color _clear{0, 0, 0, 1};
    uint64_t _frames = 0;
    bool _drawing = false;
    bool _removedWhileDrawing = false;
};
