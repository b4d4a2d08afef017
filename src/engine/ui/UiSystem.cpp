#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <vector>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace {
std::vector<UiSystem*>& Systems() {
    static std::vector<UiSystem*> systems;
    return systems;
}
}  // namespace

UiSystem* UiSystem::ForScene(const Scene& scene) {
    for (UiSystem* s : Systems()) {
        if (&s->GetScene() == &scene) {
            return s;
        }
    }
    return nullptr;
}

void UiSystem::OnCreated() {
    if (ForScene(GetScene())) {
        Log::Warning("A second UI system was added to the scene; only the first one runs");
        SetEnabled(false);
        return;
    }
    Systems().push_back(this);
    Scene& scene = GetScene();
    scene.SetStage(FrameStage::PointerDispatch, [this] {
        if (IsActive()) {
            DispatchPointers();
        }
    });
    scene.SetStage(FrameStage::Layout, [this] {
        if (IsActive()) {
            LayoutAndBuildGeometry();
        }
    });
}

void UiSystem::OnActivated() {
    JoinFrameRenderer();
}

void UiSystem::OnDeactivated() {
    // Pointers held over a UI that stops running are let go without calls.
    _dispatcher.Reset();
    _focus.Reset();
    _ringVertices.clear();
    _ringIndices.clear();
    _mesh.Clear();
    _drawn.clear();
    if (FrameRenderer* frame = _frame.Get()) {
        frame->RemoveOverlay(this);
    }
    _frame.Reset();
}

void UiSystem::JoinFrameRenderer() {
    FrameRenderer* frame = GetScene().GetServices().frame;
    if (frame && _frame.Get() != frame) {
        if (FrameRenderer* old = _frame.Get()) {
            old->RemoveOverlay(this);
        }
        frame->AddOverlay(this, OVERLAY_ORDER);
        _frame = Ref<FrameRenderer>(frame);
    }
}

void UiSystem::OnDestroyed() {
    auto& all = Systems();
    auto it = std::find(all.begin(), all.end(), this);
    if (it == all.end()) {
        return;
    }
    all.erase(it);
    GetScene().SetStage(FrameStage::PointerDispatch, nullptr);
    GetScene().SetStage(FrameStage::Layout, nullptr);
}

float UiSystem::DragThresholdPx() const {
    float dpi = GetScene().GetServices().screen.dpi;
    return std::max(DRAG_THRESHOLD_PX, dpi * DRAG_THRESHOLD_INCHES);
}

void UiSystem::UpdateLayout() {
    _snapshot.Build(Canvas::ActiveIn(GetScene()));
}

void UiSystem::DispatchPointers() {
    const InputState& input = GetScene().GetInput();
    const ScreenInfo& screen = GetScene().GetServices().screen;
    Vec2 m = input.mousePosition;
    bool mouseOnScreen = input.mousePresent && m.x >= 0 && m.y >= 0 &&
                         m.x <= static_cast<float>(screen.width) &&
                         m.y <= static_cast<float>(screen.height);
    // No finger down, no mouse over the window and nothing entered or pressed: no pointer can
    // reach an element, so the walk over the UI is skipped.
    if (input.touches.empty() && !mouseOnScreen && !_dispatcher.HoldsAnything()) {
        _dispatcher.Process(input, _empty, DragThresholdPx());
    } else {
        UpdateLayout();
        _dispatcher.Process(input, _snapshot, DragThresholdPx());
    }
    InputState& keys = GetScene().GetInput();
    if (_focus.Wants(keys)) {
        // Afresh: a click above may have opened or closed a dialog.
        UpdateLayout();
        _focus.Process(keys, _snapshot,
                       {static_cast<float>(screen.width), static_cast<float>(screen.height)},
                       Time().unscaledDeltaTime);
    }
}

std::vector<SceneObject*> UiSystem::FocusOrder() {
    UpdateLayout();
    const ScreenInfo& screen = GetScene().GetServices().screen;
    return _focus.ReadingOrder(
        _snapshot, {static_cast<float>(screen.width), static_cast<float>(screen.height)});
}

void UiSystem::LayoutAndBuildGeometry() {
    JoinFrameRenderer();  // the backend may have made its FrameRenderer after start-up
    UpdateLayout();
    const Services& services = GetScene().GetServices();
    _lastBuild = _snapshot.UpdateGeometry(_mesh, _drawn, services.renderer, services.text);
    _graphicsRebuilt += _lastBuild.graphicsRebuilt;
    const std::vector<Canvas*> canvases = Canvas::ActiveIn(GetScene());
    if (!canvases.empty()) {
        _focus.SetRingScale(canvases.front()->ScaleFactor());
    }
    _focus.BuildRing(_snapshot, _ringVertices, _ringIndices);
}

void UiSystem::Draw(Renderer& renderer) const {
    _mesh.Submit(renderer);
    if (!_ringIndices.empty()) {
        DrawBatch ring;
        ring.vertices = _ringVertices.data();
        ring.vertexCount = _ringVertices.size();
        ring.indices = _ringIndices.data();
        ring.indexCount = _ringIndices.size();
        renderer.Draw(ring);
    }
}

void UiSystem::DrawOverlay(Renderer& renderer, const ScreenInfo& screen) {
    (void)screen;  // the geometry was built for this frame's screen in the layout stage
    Draw(renderer);
}

SceneObject* UiSystem::HitTest(Vec2 screenPx) {
    // Built afresh: the UI may have changed since dispatch (a panel shown by a click), and an
    // older snapshot may point at objects destroyed since.
    UpdateLayout();
    return _snapshot.HitTest(screenPx);
}

bool UiSystem::IsPointerOverUi(int64_t pointerId) {
    const InputState& input = GetScene().GetInput();
    if (pointerId == MOUSE_POINTER_ID) {
        return input.mousePresent && HitTest(input.mousePosition) != nullptr;
    }
    for (const Touch& touch : input.touches) {
        if (touch.fingerId == pointerId) {
            return HitTest(touch.position) != nullptr;
        }
    }
    return false;
}
