// The UI of one scene: it runs pointer dispatch before the per-frame calls, the layout pass and
// the geometry build in the layout stage, and draws every active canvas over the world. The game
// adds one to its scene: its creation installs the scene's pointer-dispatch and layout stages, and
// while it is active it is an overlay of the scene's FrameRenderer, which draws it after the world
// (without one, call Draw). IsPointerOverUi tells the board's input whether a finger or the mouse
// is over the interface. The scene owns it.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Vec.h"
#include "engine/render/FrameRenderer.h"
#include "engine/ui/CanvasSnapshot.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/PointerDispatcher.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/UiMeshBuilder.h"

class Renderer;
class Scene;
class UiGraphic;

class UiSystem final : public Component, public OverlayDrawer {
public:
    static constexpr int64_t MOUSE_POINTER_ID = PointerEvent::MOUSE_POINTER_ID;
    // How far a pointer moves from its press before it drags: at least this many pixels...
    static constexpr float DRAG_THRESHOLD_PX = 10;
    // ...and at least this far on the glass, on screens that report their density.
    static constexpr float DRAG_THRESHOLD_INCHES = 0.05f;

    // The UiSystem created in `scene`, or null.
    static UiSystem* ForScene(const Scene& scene);

    // Whether the mouse (MOUSE_POINTER_ID) or the finger `pointerId` is over a hit target of the
    // UI as it is now, at the pointer's position in this frame's input; false for a pointer that
    // is not there. Already true in a touch's first frame.
    bool IsPointerOverUi(int64_t pointerId);
    // The topmost hit target at screen point `screenPx` in the UI as it is now, or null.
    SceneObject* HitTest(Vec2 screenPx);

    // Runs the layout pass on every active canvas and rebuilds the snapshot now (the stages do
    // this each frame; call it to read laid-out rectangles at once). Components work only after
    // the scene's start-up, so before the first frame this lays out nothing.
    void UpdateLayout();
    // Draws the active canvases as last laid out, over whatever was drawn before.
    void Draw(Renderer& renderer) const;
    // The FrameRenderer's call after the world.
    void DrawOverlay(Renderer& renderer, const ScreenInfo& screen) override;
    // Where it sits among the overlays (default 100: over other overlays).
    static constexpr int OVERLAY_ORDER = 100;
    // Draw calls and quads of the last geometry build.
    size_t DrawCallCount() const { return _mesh.BatchCount(); }
    size_t QuadCount() const { return _mesh.QuadCount(); }
    const UiMeshBuilder& Mesh() const { return _mesh; }
    // What the last geometry build did (graphics built afresh, whether the mesh changed), and
    // the graphics built afresh since the UI system began; the rest reused their quads.
    const CanvasSnapshot::GeometryStats& LastGeometryBuild() const { return _lastBuild; }
    uint64_t GraphicsRebuiltTotal() const { return _graphicsRebuilt; }

    // The drag threshold for the current screen.
    float DragThresholdPx() const;
    const PointerDispatcher& Dispatcher() const { return _dispatcher; }
    // The keyboard's and the controller's focus; it runs right after the pointer dispatch.
    FocusNavigator& Focus() { return _focus; }
    const FocusNavigator& Focus() const { return _focus; }
    // The elements that can take the focus in the UI as it is now, in reading order.
    std::vector<SceneObject*> FocusOrder();
    // Whether the last layout drew the focus ring.
    bool FocusRingShown() const { return !_ringIndices.empty(); }

    // The scene's stage calls; public so a backend or a test can drive them by hand.
    void DispatchPointers();
    void LayoutAndBuildGeometry();

protected:
    void OnCreated() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void OnDestroyed() override;

private:
    // Joins the scene's FrameRenderer when there is one and it is not joined yet.
    void JoinFrameRenderer();

    CanvasSnapshot _snapshot;
    CanvasSnapshot _empty;  // what dispatch reads when no pointer can reach the UI
    PointerDispatcher _dispatcher;
    FocusNavigator _focus;
    std::vector<Vertex> _ringVertices;  // the focus ring, as last laid out
    std::vector<uint32_t> _ringIndices;
    UiMeshBuilder _mesh;
    std::vector<const UiGraphic*> _drawn;  // what _mesh holds, in order
    CanvasSnapshot::GeometryStats _lastBuild;
    uint64_t _graphicsRebuilt = 0;
    Ref<FrameRenderer> _frame;
};
