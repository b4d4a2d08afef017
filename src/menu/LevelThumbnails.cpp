/*
 * Draws level pictures with their unstitched cells greyed and caches each result as a texture and
 * a sprite per level. Get redraws an entry when its picture or stitches differ from what it last
 * showed, while Adopt takes texels that are already drawn; both pass the pixels to Show and only
 * then record the new picture and stitches, because Show compares against the old picture.
 * UseCollection and Clear drop entries, putting each through Release first so that its texture is
 * freed.
 */
#include "menu/LevelThumbnails.h"

#include <algorithm>

#include "board/Board.h"
#include "core/LevelImage.h"
#include "engine/Log.h"

LevelThumbnails::LevelThumbnails(Renderer* renderer) : _renderer(renderer) {}

LevelThumbnails::~LevelThumbnails() {
    Clear();
}

Texture LevelThumbnails::Draw(const Texture& picture, const LevelImage* fill) {
    Texture out;
    out.name = picture.name + "-thumbnail";
    out.width = picture.width;
    out.height = picture.height;
    out.pixels.resize(picture.pixels.size());
    int cell = 0;  // cells count row by row from the bottom row, as the board numbers them
    for (size_t i = 0; i < picture.pixels.size(); ++i) {
        const Color& c = picture.pixels[i];
        // Transparent pixels take no cell number: in a row of opaque, transparent, opaque the last
        // pixel is cell 1, not 2. Counting them would shift every later stitch.
        if (c.a == 0) {
            out.pixels[i] = {0, 0, 0, 0};
            continue;
        }
        if (fill && fill->GetPixel(cell)) {
            out.pixels[i] = c;
        } else {
            const float v = Board::GreyOf(c);
            out.pixels[i] = {v, v, v, 1};
        }
        ++cell;
    }
    return out;
}

SpritePtr LevelThumbnails::Get(int collection, int level, std::shared_ptr<const Texture> picture,
                               const LevelImage* fill) {
    if (picture == nullptr || picture->width <= 0 || picture->height <= 0) {
        return nullptr;
    }
    // A first request creates an empty entry here; its null sprite keeps it from passing as up to
    // date below.
    Entry& entry = _entries[{collection, level}];
    std::vector<bool> stitched;
    if (fill && fill->Pixels) {
        stitched = *fill->Pixels;
    }
    if (entry.sprite && entry.picture == picture && entry.stitched == stitched) {
        return entry.sprite;
    }
    const Texture pixels = Draw(*picture, fill);
    ++_draws;
    Show(entry, picture, pixels);
    entry.picture = std::move(picture);
    entry.stitched = std::move(stitched);
    return entry.sprite;
}

SpritePtr LevelThumbnails::Adopt(int collection, int level, std::shared_ptr<const Texture> picture,
                                 std::vector<bool> stitched, const Texture& texels) {
    if (picture == nullptr || picture->width <= 0 || picture->height <= 0) {
        return nullptr;
    }
    // Show sizes the sprite by the picture but uploads the texels, so the two must agree before
    // either reaches an entry.
    if (texels.width != picture->width || texels.height != picture->height ||
        texels.pixels.size() != picture->pixels.size()) {
        Log::Warning(
            FormatText("The board's picture does not match '{0}'; its thumbnail is drawn "
                       "when shown",
                       {picture->name}));
        return nullptr;
    }
    Entry& entry = _entries[{collection, level}];
    if (entry.sprite && entry.picture == picture && entry.stitched == stitched) {
        return entry.sprite;  // already shows these stitches
    }
    Texture named = texels;
    named.name = picture->name + "-thumbnail";
    // Not counted in _draws, since no cell is drawn here.
    Show(entry, picture, named);
    entry.picture = std::move(picture);
    entry.stitched = std::move(stitched);
    return entry.sprite;
}

void LevelThumbnails::Show(Entry& entry, const std::shared_ptr<const Texture>& picture,
                           const Texture& pixels) {
    Renderer* renderer = _renderer.Get();
    // True only while the entry still holds the picture it showed before, which is why callers
    // assign entry.picture after this call.
    if (entry.texture && renderer && entry.picture == picture) {
        // Same size: redrawn in place, so the tile's sprite stays valid.
        renderer->UpdateTexture(entry.texture, pixels);
        return;
    }
    Release(entry);
    if (renderer) {
        entry.texture = renderer->CreateTexture(pixels, TextureFilter::Nearest);
    }
    entry.sprite = std::make_shared<const Sprite>(Sprite::Whole(
        entry.texture, picture->width, picture->height, 100, {0.5f, 0.5f}, pixels.name));
}

// With collections 1 and 2 kept, showing 3 makes the list 1, 2, 3 and releases 1; showing 1
// instead only reorders it to 2, 1. Erasing the collection first keeps it from being listed twice.
void LevelThumbnails::UseCollection(int collection) {
    std::erase(_recent, collection);
    _recent.push_back(collection);
    while (_recent.size() > KEPT_COLLECTIONS) {
        const int old = _recent.front();
        _recent.erase(_recent.begin());
        for (auto it = _entries.begin(); it != _entries.end();) {
            if (it->first.first == old) {
                Release(it->second);
                it = _entries.erase(it);
            } else {
                ++it;
            }
        }
    }
}

void LevelThumbnails::Clear() {
    for (auto& [key, entry] : _entries) {
        Release(entry);
    }
    _entries.clear();
    _recent.clear();
}

// Zeroing the id keeps a second Release from destroying the texture again. The stitches may stay,
// as the null sprite alone makes Get and Adopt rebuild the entry.
void LevelThumbnails::Release(Entry& entry) {
    if (Renderer* renderer = _renderer.Get(); renderer && entry.texture) {
        renderer->DestroyTexture(entry.texture);
    }
    entry.texture = 0;
    entry.sprite.reset();
    entry.picture.reset();
}
