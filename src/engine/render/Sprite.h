// A sprite: a rectangle of a texture that world renderers and UI images draw, with its size in
// world units (pixels per unit) and the pivot it is placed by. Sprites are shared, immutable
// values (SpritePtr); a SpriteAtlas makes the ones that live in a packed texture, Whole() the
// ones that cover a texture of their own.
#pragma once

#include <memory>
#include <string>

#include "engine/Vec.h"
#include "engine/render/Renderer.h"

struct Sprite {
    std::string name;
    TextureId texture = 0;  // 0: plain white
    // The rectangle in the texture, in pixels, origin bottom-left.
    int x = 0, y = 0, width = 1, height = 1;
    // The same rectangle as texture coordinates (0..1, v = 0 at the bottom row).
    Vec2 uvMin{0, 0};
    Vec2 uvMax{1, 1};
    float pixelsPerUnit = 100;
    Vec2 pivot{0.5f, 0.5f};  // in 0..1 of the rectangle; (0, 0) is its bottom-left corner
    // Nine-slice borders in pixels for stretched UI images: left, bottom, right, top.
    float borderLeft = 0, borderBottom = 0, borderRight = 0, borderTop = 0;

    // Size in world units.
    Vec2 WorldSize() const { return {width / pixelsPerUnit, height / pixelsPerUnit}; }

    // A sprite covering all of a `width` x `height` texture.
    static Sprite Whole(TextureId texture, int width, int height, float pixelsPerUnit = 100,
                        Vec2 pivot = {0.5f, 0.5f}, std::string name = {}) {
        Sprite s;
        s.name = std::move(name);
        s.texture = texture;
        s.width = width;
        s.height = height;
        s.pixelsPerUnit = pixelsPerUnit;
        s.pivot = pivot;
        return s;
    }
};

using SpritePtr = std::shared_ptr<const Sprite>;
