// Draws one frame: clears the screen (to the main camera's background colour, else its own
// clear colour), draws the world through the WorldRenderer, then every overlay (the UI canvas)
// in their order, and ends the frame. The backend owns the one instance; it installs itself as
// the scene's Render stage and in the scene's services (frame, world, renderer) and takes them
// out again when it goes. Overlays hold a Ref to it, since they may outlive it at shutdown.
//
// Idle frames: with SetSkipUnchangedFrames(true) (the real backends) a frame is first gathered
// as a list of batches and a fingerprint of everything in it (sizes, colours, views, clips,
// vertices, indices, and the renderer's texture revision). It reaches the renderer, and is
// presented, only when the fingerprint differs from the last drawn frame's or a draw is forced
// (an input event this frame, a new screen size, an exposed window, a screenshot). A picture that
// changed asks the scene for one more frame, so what moves keeps moving until it stands still.
#pragma once

#include <cstdint>
#include <optional>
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

    // Skip frames that would draw what the screen already shows (see above); off by default.
    void SetSkipUnchangedFrames(bool skip);
    bool SkipsUnchangedFrames() const { return _skipUnchanged; }
    // The next frame is drawn whatever it holds (the window was exposed, a screenshot is due).
    void ForceNextDraw() { _forceNext = true; }
    // Frames that were gathered but not drawn, being the same as the screen.
    uint64_t SkippedFrames() const { return _skipped; }

private:
    struct Overlay {
        OverlayDrawer* drawer;
        int order;
        uint64_t sequence;
    };

    // Gathers a frame's batches (their geometry stays in its owners' buffers until the frame is
    // drawn) and passes texture work straight through.
    class Recorder final : public Renderer {
    public:
        explicit Recorder(Renderer& target) : _target(target) {}
        TextureId CreateTexture(const Texture& pixels, TextureFilter filter) override {
            return _target.CreateTexture(pixels, filter);
        }
        void UpdateTexture(TextureId id, const Texture& pixels) override {
            _target.UpdateTexture(id, pixels);
        }
        void UpdateTextureRegion(TextureId id, int x, int y, const Texture& pixels) override {
            _target.UpdateTextureRegion(id, x, y, pixels);
        }
        void DestroyTexture(TextureId id) override { _target.DestroyTexture(id); }
        void BeginFrame(int widthPx, int heightPx, Color clear) override;
        void Draw(const DrawBatch& batch) override { batches.push_back(batch); }
        void EndFrame() override {}
        std::optional<Texture> ReadFrame() override { return std::nullopt; }
        // A fingerprint of the gathered frame.
        uint64_t Fingerprint() const;
        // Draws the gathered frame into the target renderer and ends it there.
        void Replay();

        std::vector<DrawBatch> batches;
        int width = 0;
        int height = 0;
        Color clear{};

    private:
        Renderer& _target;
    };
    void DrawInto(Renderer& renderer);

    Scene& _scene;
    Renderer& _renderer;
    Recorder _recorder{_renderer};
    WorldRenderer _world;
    std::vector<Overlay> _overlays;
    uint64_t _nextSequence = 1;
    Color _clear{0, 0, 0, 1};
    uint64_t _frames = 0;
    uint64_t _skipped = 0;
    uint64_t _lastFingerprint = 0;
    int _lastWidth = -1;
    int _lastHeight = -1;
    bool _skipUnchanged = false;
    bool _forceNext = true;
    bool _drawing = false;
    bool _removedWhileDrawing = false;
};
