#include "game/CropFrame.h"

#include "engine/ui/PointerEvent.h"

void CropFrame::OnPointerDrag(const PointerEvent& event) {
    if (onDrag && (event.delta.x != 0 || event.delta.y != 0)) {
        onDrag(event.delta);
    }
}

void CropFrame::OnPointerScroll(const PointerEvent& event) {
    if (onZoom && event.wheel != 0) {
        onZoom(event.wheel);
    }
}
