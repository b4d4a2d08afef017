// The import dialog's preview on screen: the picture in a texture of its own, one crisp pixel a
// cell, its long side filling the preview's box. The texture is made again only when the
// picture's size changes, and let go when the dialog closes or goes.
#pragma once

#include "engine/Ref.h"
#include "engine/Texture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

class UiImage;

class ImportPreviewImage final {
public:
    void SetRenderer(Renderer* renderer) { _renderer = Ref<Renderer>(renderer); }
    // `picture` shown in `image`.
    void Show(UiImage& image, const Texture& picture);
    // The image shows nothing and the texture is let go.
    void Release(UiImage* image);
    // Only the texture is let go (the image may be gone).
    void Destroy();

private:
    Ref<Renderer> _renderer;
    TextureId _texture = 0;
    SpritePtr _sprite;
};
