/*
 * Converts the current screen size into canvas units and keeps one list of active canvases shared
 * by all scenes. Activation adds a canvas to the list, deactivation removes it, and ActiveIn picks
 * out and sorts those of one scene. Size, RootRect and RootTransform all rest on ScaleFactor, so
 * they agree as long as the screen and scale settings stay the same between calls.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

namespace {
// The active canvases of every scene; a handful at most.
std::vector<Canvas*>& ActiveCanvases() {
    static std::vector<Canvas*> canvases;
    return canvases;
}
uint64_t g_nextSerial = 1;
}  // namespace

// The serial is fixed at construction, so switching a canvas off and on moves it in the list but
// not in the drawing order.
Canvas::Canvas() : _serial(g_nextSerial++) {}

Canvas* Canvas::Create(Scene& scene, std::string name, Vec2 referenceResolution, float match) {
    SceneObject* object = scene.CreateObject(std::move(name));
    object->AddComponent<RectTransform>();
    auto* canvas = object->AddComponent<Canvas>();
    if (referenceResolution.x > 0 && referenceResolution.y > 0) {
        object->AddComponent<CanvasScaler>(referenceResolution, match);
    }
    return canvas;
}

float Canvas::ScaleFactor() const {
    if (auto* scaler = Object().GetComponent<CanvasScaler>(); scaler && scaler->Enabled()) {
        const ScreenInfo& screen = GetScene().GetServices().screen;
        return scaler->ScaleFor(
            {static_cast<float>(screen.width), static_cast<float>(screen.height)});
    }
    // A zero or negative factor counts as 1, which keeps the divisions in Size() valid.
    return _scaleFactor > 0 ? _scaleFactor : 1.0f;
}

Vec2 Canvas::Size() const {
    const ScreenInfo& screen = GetScene().GetServices().screen;
    float s = ScaleFactor();
    return {static_cast<float>(screen.width) / s, static_cast<float>(screen.height) / s};
}

// A 1920 x 1080 screen at scale 2 gives a size of 960 x 540 and a rectangle starting at (-480,
// -270).
UiRect Canvas::RootRect() const {
    Vec2 size = Size();
    return {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
}

UiAffine Canvas::RootTransform() const {
    const ScreenInfo& screen = GetScene().GetServices().screen;
    float s = ScaleFactor();
    return {{s, s},
            {static_cast<float>(screen.width) * 0.5f, static_cast<float>(screen.height) * 0.5f}};
}

RectTransform* Canvas::Rect() const {
    return RectTransform::Find(Object());
}

std::vector<Canvas*> Canvas::ActiveIn(const Scene& scene) {
    std::vector<Canvas*> result;
    for (Canvas* c : ActiveCanvases()) {
        if (&c->GetScene() == &scene) {
            result.push_back(c);
        }
    }
    // Serials break ties between equal sort orders.
    std::stable_sort(result.begin(), result.end(), [](const Canvas* a, const Canvas* b) {
        return a->_sortOrder != b->_sortOrder ? a->_sortOrder < b->_sortOrder
                                              : a->_serial < b->_serial;
    });
    return result;
}

void Canvas::OnActivated() {
    ActiveCanvases().push_back(this);
}

void Canvas::OnDeactivated() {
    auto& all = ActiveCanvases();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}
