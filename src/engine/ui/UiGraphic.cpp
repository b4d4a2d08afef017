#include "engine/ui/UiGraphic.h"

#include "engine/SceneObject.h"
#include "engine/ui/RectTransform.h"

RectTransform* UiGraphic::Rect() const {
    return RectTransform::Find(Object());
}
