// The import dialog's preview as a frame to move and zoom: a drag on it moves the framed part
// of the photo with the pointer, the wheel zooms in and out. It only reports; the dialog moves
// the crop and redoes the preview. Lives on the preview's image.
#pragma once

#include <functional>

#include "engine/Component.h"
#include "engine/Vec.h"
#include "engine/ui/PointerHandlers.h"

class CropFrame final : public Component, public IPointerDrag, public IPointerScroll {
public:
    // The pointer moved by `delta` screen pixels while dragging.
    std::function<void(Vec2 delta)> onDrag;
    // The wheel turned `notches` (positive away from the player: zoom in).
    std::function<void(float notches)> onZoom;

    void OnPointerDrag(const PointerEvent& event) override;
    void OnPointerScroll(const PointerEvent& event) override;
};
