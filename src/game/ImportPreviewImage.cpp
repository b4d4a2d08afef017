/*
 * Puts a picture into a UiImage through one texture that it owns, reusing it while the size stays
 * the same and destroying it on release.
 */
#include "game/ImportPreviewImage.h"

#include <algorithm>
#include <memory>

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "game/ImportDialog.h"

void ImportPreviewImage::Show(UiImage& image, const Texture& picture) {
    if (Renderer* renderer = _renderer.Get()) {
        // The previous sprite's size stands for the texture's size; a texture of another size is
        // replaced, not updated.
        if (_texture != 0 && _sprite &&
            (_sprite->width != picture.width || _sprite->height != picture.height)) {
            renderer->DestroyTexture(_texture);
            _texture = 0;
        }
        if (_texture == 0) {
            _texture = renderer->CreateTexture(picture, TextureFilter::Nearest);
        } else {
            renderer->UpdateTexture(_texture, picture);
        }
    }
    _sprite = std::make_shared<const Sprite>(
        Sprite::Whole(_texture, picture.width, picture.height, 100, {0.5f, 0.5f}, picture.name));
    image.SetSprite(_sprite);
    // The long side fills the box; each cell a crisp square.
    const float side = static_cast<float>(std::max(picture.width, picture.height));
    // A 60 by 40 picture gets the full width and two thirds of the height; the check on side
    // avoids dividing by zero.
    if (RectTransform* r = image.Rect(); r && side > 0) {
        r->SetSizeDelta({ImportDialog::PREVIEW_SIDE * static_cast<float>(picture.width) / side,
                         ImportDialog::PREVIEW_SIDE * static_cast<float>(picture.height) / side});
    }
}

void ImportPreviewImage::Release(UiImage* image) {
    if (image) {
        // The image lets go of the sprite before its texture is destroyed.
        image->SetSprite(nullptr);
    }
    Destroy();
}

void ImportPreviewImage::Destroy() {
    _sprite.reset();
    if (_texture != 0) {
        if (Renderer* renderer = _renderer.Get()) {
            renderer->DestroyTexture(_texture);
        }
        // The id is cleared even if the renderer is already gone.
        _texture = 0;
    }
}
