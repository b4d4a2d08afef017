#include "engine/ui/UiGraphic.h"

#include "engine/SceneObject.h"
#include "engine/ui/RectTransform.h"

void UiGraphic::Look::Add(uint64_t word) {
    if (_count < CAPACITY) {
        _words[_count++] = word;
    } else {
        _overflow = true;
    }
}

void UiGraphic::Look::Add(const Sprite* sprite) {
    if (sprite == nullptr) {
        Add(uint64_t{0});
        return;
    }
    Add(uint64_t{1} << 32 | sprite->texture);
    Add(static_cast<uint64_t>(static_cast<uint32_t>(sprite->width)) << 32 |
        static_cast<uint32_t>(sprite->height));
    Add(sprite->uvMin.x);
    Add(sprite->uvMin.y);
    Add(sprite->uvMax.x);
    Add(sprite->uvMax.y);
    Add(sprite->borderLeft);
    Add(sprite->borderBottom);
    Add(sprite->borderRight);
    Add(sprite->borderTop);
}

RectTransform* UiGraphic::Rect() const {
    return RectTransform::Find(Object());
}

std::vector<UiQuad>& UiGraphic::RestartGeometry(const Look& look, bool cacheable) {
    _cachedLook = look;
    _cacheValid = cacheable;
    _cachedQuads.clear();
    return _cachedQuads;
}
