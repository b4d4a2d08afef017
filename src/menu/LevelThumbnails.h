// The pictures the level tiles show: each picture at its own pixel size, its stitched cells in
// their colours and the others in the grey the board shows them in, so a player sees at a glance
// where a picture stands. Made when a tile first needs one and kept, keyed by collection and
// level; a kept thumbnail is redrawn in place (same texture, same sprite) only when its stitches
// changed. It owns the textures it makes: the thumbnails of collections no longer shown are
// released once more than KEPT_COLLECTIONS collections were visited, and all of them go with
// the cache, unless the renderer went first. MenuPanel owns one.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/Ref.h"
#include "engine/Texture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

class LevelImage;

class LevelThumbnails {
public:
    // Collections whose thumbnails stay made: the one shown and the one shown before, so that
    // going back and forth between two costs nothing.
    static constexpr size_t KEPT_COLLECTIONS = 2;

    // `renderer` may be null (model-only runs): sprites then keep texture 0 but their sizes.
    explicit LevelThumbnails(Renderer* renderer);
    ~LevelThumbnails();
    LevelThumbnails(const LevelThumbnails&) = delete;
    LevelThumbnails& operator=(const LevelThumbnails&) = delete;

    // The thumbnail of level `level` of collection `collection`, made or redrawn when its
    // stitches `fill` (null: nothing stitched) differ from what it shows. Null for no picture.
    // A kept thumbnail holds its picture, to redraw it without reading the file again.
    SpritePtr Get(int collection, int level, std::shared_ptr<const Texture> picture,
                  const LevelImage* fill);
    // Takes the thumbnail of a picture that was just on the board from the board's own kept
    // picture (`texels`, as Draw would draw it for `stitched`), instead of drawing it cell by cell:
    // a large picture's thumbnail costs one copy and one upload when the player leaves it. A
    // `texels` of another size than `picture` is ignored (logged).
    SpritePtr Adopt(int collection, int level, std::shared_ptr<const Texture> picture,
                    std::vector<bool> stitched, const Texture& texels);
    // Marks `collection` as the one shown; the thumbnails of collections shown longer ago than
    // KEPT_COLLECTIONS are released.
    void UseCollection(int collection);
    // Releases every thumbnail.
    void Clear();

    // Thumbnails kept, and textures made and not yet released (for tests and diagnostics).
    size_t Count() const { return _entries.size(); }
    // How many thumbnails were drawn (made or redrawn) so far.
    size_t Draws() const { return _draws; }

    // `picture` with the cells stitched in `fill` in their colours and the others in their
    // board grey; transparent pixels stay transparent. `fill` may be null.
    static Texture Draw(const Texture& picture, const LevelImage* fill);

private:
    struct Entry {
        TextureId texture = 0;
        SpritePtr sprite;
        std::vector<bool> stitched;  // what the texture shows
        std::shared_ptr<const Texture> picture;
    };

    void Release(Entry& entry);
    // Puts `pixels` into the entry's texture (in place for the same picture) and sprite.
    void Show(Entry& entry, const std::shared_ptr<const Texture>& picture, const Texture& pixels);

    Ref<Renderer> _renderer;
    std::map<std::pair<int, int>, Entry> _entries;
    std::vector<int> _recent;  // collections, most recently shown last
    size_t _draws = 0;
};
