/*
 * Packs queued pictures into shared texture pages. Add returns a sprite at once but only queues
 * its pixels; Build sorts the queue, tries page sizes with Pack and lets MakePage copy, upload and
 * fill in each sprite's texture and coordinates. Handles given out earlier see those values
 * because they share the same Sprite object, which until Build has texture 0. A later Add and
 * Build makes new pages and leaves the existing ones as they are.
 */
#include "engine/render/SpriteAtlas.h"

#include <algorithm>

#include "engine/Log.h"

SpriteAtlas::SpriteAtlas(Renderer* renderer, TextureFilter filter, int maxPageSize, int padding)
    : _renderer(renderer),
      _filter(filter),
      _maxPageSize(std::max(64, maxPageSize)),
      _padding(std::max(0, padding)) {}

SpriteAtlas::~SpriteAtlas() {
    // The reference is empty once the renderer is gone, and its textures went with it.
    if (Renderer* renderer = _renderer.Get()) {
        for (const Page& page : _pages) {
            if (page.texture != 0) {
                renderer->DestroyTexture(page.texture);
            }
        }
    }
}

SpritePtr SpriteAtlas::Add(const Texture& picture, float pixelsPerUnit, Vec2 pivot) {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = picture.name;
    // WorldSize divides by this value, so zero or less becomes 100.
    sprite->pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
    sprite->pivot = pivot;
    Queued queued{sprite, picture};
    // MakePage reads every pixel by column and row, so the pixel count has to match the size
    // exactly.
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.pixels.size() != static_cast<size_t>(picture.width) * picture.height) {
        Log::Warning(FormatText("Sprite '{0}' has no usable pixels; it is drawn as one clear pixel",
                                {picture.name}));
        queued.picture = Texture{picture.name, 1, 1, {Color{1, 1, 1, 0}}, {}};
    }
    sprite->width = queued.picture.width;
    sprite->height = queued.picture.height;
    _queue.push_back(std::move(queued));
    _sprites.push_back(sprite);
    return sprite;
}

// Searches in the order of adding, so the first of several equal names wins; sprites not yet built
// are found too.
SpritePtr SpriteAtlas::Find(const std::string& name) const {
    for (const auto& sprite : _sprites) {
        if (sprite->name == name) {
            return sprite;
        }
    }
    return nullptr;
}

SpritePtr SpriteAtlas::Find(const std::string& name, int width, int height) const {
    for (const auto& sprite : _sprites) {
        if (sprite->name == name && sprite->width == width && sprite->height == height) {
            return sprite;
        }
    }
    return nullptr;
}

// Only works out positions, so Build can call it again with a larger side and overwrite them.
// Pictures go left to right on shelves, and the first that does not fit ends the run, which keeps
// the fitted ones contiguous from `first`. With side 64 and padding 1, three 30 x 30 pictures land
// at (1, 1), (33, 1) and (1, 33).
size_t SpriteAtlas::Pack(const std::vector<Queued*>& items, size_t first, int side,
                         std::vector<int>& xs, std::vector<int>& ys) const {
    int shelfX = 0, shelfY = 0, shelfHeight = 0;
    size_t i = first;
    for (; i < items.size(); ++i) {
        int w = items[i]->picture.width + 2 * _padding;
        int h = items[i]->picture.height + 2 * _padding;
        // A picture larger than the whole page would not fit on a fresh shelf either.
        if (w > side || h > side) {
            break;
        }
        if (shelfX + w > side) {
            shelfY += shelfHeight;
            shelfX = 0;
            shelfHeight = 0;
        }
        if (shelfY + h > side) {
            break;
        }
        xs[i] = shelfX + _padding;
        ys[i] = shelfY + _padding;
        shelfX += w;
        shelfHeight = std::max(shelfHeight, h);
    }
    return i - first;
}

void SpriteAtlas::MakePage(const std::vector<Queued*>& items, size_t first, size_t count, int width,
                           int height, const std::vector<int>& xs, const std::vector<int>& ys) {
    Texture page;
    page.name = "atlas page " + std::to_string(_pages.size());
    page.width = width;
    page.height = height;
    // In bytes: a page is made only to be uploaded, and a large one in colours would take four
    // times the memory for that moment (which a browser's heap keeps for good).
    page.rgba.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    for (size_t i = first; i < first + count; ++i) {
        const Texture& pic = items[i]->picture;
        // Copy with the edge pixels repeated into the padding, so that filtering at a sprite's
        // edge never picks up its neighbour.
        for (int y = -_padding; y < pic.height + _padding; ++y) {
            int sy = std::clamp(y, 0, pic.height - 1);
            int py = ys[i] + y;
            if (py < 0 || py >= height) {
                continue;
            }
            for (int x = -_padding; x < pic.width + _padding; ++x) {
                int sx = std::clamp(x, 0, pic.width - 1);
                int px = xs[i] + x;
                if (px < 0 || px >= width) {
                    continue;
                }
                const Color& c = pic.GetPixel(sx, sy);
                // Positions count rows from the bottom while the bytes are stored top row first:
                // on a page 64 high, row 0 is written to byte row 63.
                uint8_t* out = page.rgba.data() +
                               (static_cast<size_t>(height - 1 - py) * static_cast<size_t>(width) +
                                static_cast<size_t>(px)) *
                                   4;
                out[0] = Color::ToByte(c.r);
                out[1] = Color::ToByte(c.g);
                out[2] = Color::ToByte(c.b);
                out[3] = Color::ToByte(c.a);
            }
        }
    }
    Page made;
    made.width = width;
    made.height = height;
    // With the renderer gone, or after a failed upload, the texture stays 0 and the sprites draw
    // plain white.
    if (Renderer* renderer = _renderer.Get()) {
        made.texture = renderer->CreateTexture(page, _filter);
    }
    for (size_t i = first; i < first + count; ++i) {
        Sprite& s = *items[i]->sprite;
        s.texture = made.texture;
        s.x = xs[i];
        s.y = ys[i];
        // The coordinates leave the padding out: a picture 30 wide at x = 1 on a page 64 wide
        // spans 1/64 to 31/64.
        s.uvMin = {static_cast<float>(xs[i]) / width, static_cast<float>(ys[i]) / height};
        s.uvMax = {static_cast<float>(xs[i] + s.width) / width,
                   static_cast<float>(ys[i] + s.height) / height};
    }
    _pages.push_back(made);
}

void SpriteAtlas::Build() {
    if (_queue.empty()) {
        return;
    }
    std::vector<Queued*> items;
    items.reserve(_queue.size());
    for (Queued& q : _queue) {
        // These point into `_queue`, which must not grow or shrink until the last page is made.
        items.push_back(&q);
    }
    // Tallest first keeps the shelves tight.
    std::stable_sort(items.begin(), items.end(), [](const Queued* a, const Queued* b) {
        if (a->picture.height != b->picture.height) {
            return a->picture.height > b->picture.height;
        }
        return a->picture.width > b->picture.width;
    });
    std::vector<int> xs(items.size()), ys(items.size());
    size_t first = 0;
    while (first < items.size()) {
        // The smallest power-of-two page that takes the rest; else a full page and go on.
        int side = std::min(64, _maxPageSize);
        size_t fitted = 0;
        // Doubles the side until everything left fits or the limit is reached. With padding 1,
        // three 100 x 100 pictures fit none at 64, one at 128 and all at 256. The limit need not
        // be a power of two, since the min lands on it exactly.
        for (;; side = std::min(side * 2, _maxPageSize)) {
            fitted = Pack(items, first, side, xs, ys);
            if (first + fitted == items.size() || side >= _maxPageSize) {
                break;
            }
        }
        // Happens only when the first remaining picture, padding included, exceeds the largest
        // side; the ones after it are still packed normally.
        if (fitted == 0) {
            // Larger than a page: a page of its own, exactly its size.
            const Texture& pic = items[first]->picture;
            xs[first] = 0;
            ys[first] = 0;
            int savedPadding = _padding;
            // MakePage takes the padding from the member, so it is zero for this one call and then
            // restored.
            _padding = 0;
            MakePage(items, first, 1, pic.width, pic.height, xs, ys);
            _padding = savedPadding;
            first += 1;
            continue;
        }
        // A page only as tall as its shelves (to the next power of two): a wide picture alone, a
        // title, takes a strip rather than a square of texture memory.
        int used = 0;
        for (size_t i = first; i < first + fitted; ++i) {
            used = std::max(used, ys[i] + items[i]->picture.height + _padding);
        }
        // A 400 x 40 picture with padding 1 needs side 512 but uses 42 rows, so the page becomes
        // 512 x 64. This must be settled before MakePage, which divides by the height for the
        // texture coordinates.
        int height = std::min(64, side);
        while (height < used && height < side) {
            height *= 2;
        }
        MakePage(items, first, fitted, side, height, xs, ys);
        first += fitted;
    }
    // Releases the queued pixel copies; the sprites live on in `_sprites` for Find.
    _queue.clear();
}
