// The import dialog's preview as a frame to move and zoom: a drag on it moves the framed part
// of the photo with the pointer, the wheel zooms in and out, and two fingers pinch to zoom (the
// picture following the point between them). It only reports; the dialog moves the crop and
// redoes the preview. Lives on the preview's image.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/Vec.h"
#include "engine/ui/PointerHandlers.h"

class CropFrame final : public Component, public IPointerDrag, public IPointerScroll {
public:
    // Fingers closer than this (screen pixels) give no pinch: their distance is too unsure.
    static constexpr float MIN_PINCH_SPAN = 8.0f;

    // The pointer moved by `delta` screen pixels while dragging.
    std::function<void(Vec2 delta)> onDrag;
    // The wheel turned `notches` (positive away from the player: zoom in).
    std::function<void(float notches)> onZoom;
    // Two fingers moved apart (`factor` above 1: zoom in) or together, by the ratio of their
    // distances.
    std::function<void(double factor)> onPinch;

    void OnPointerBeginDrag(const PointerEvent& event) override;
    void OnPointerDrag(const PointerEvent& event) override;
    void OnPointerEndDrag(const PointerEvent& event) override;
    void OnPointerScroll(const PointerEvent& event) override;

private:
    struct Finger {
        int64_t id = 0;
        Vec2 at;
    };
    // Touches dragging on the frame, in the order they began; the first two pinch.
    std::vector<Finger> _fingers;
};
