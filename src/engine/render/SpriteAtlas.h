// Packs many small pictures into few textures, so that everything drawn from them (the board's
// cells and labels, the UI's icons) batches into one draw call per texture. Pictures are queued
// with Add, which hands out their sprite at once; Build packs the queue into pages (textures)
// with extruded edges, uploads them and fills in the sprites' texture and coordinates. Use a
// sprite for drawing only after Build. The owner (a game component or the scene builder) keeps
// the atlas as long as its sprites are drawn; the pages are freed with the atlas, unless the
// renderer went first.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/Texture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

class SpriteAtlas {
public:
    // Largest page side; a picture larger than a page gets a page of its own size.
    static constexpr int DEFAULT_PAGE_SIZE = 2048;

    // `renderer` may be null (model-only runs): sprites then keep texture 0 but their sizes.
    explicit SpriteAtlas(Renderer* renderer, TextureFilter filter = TextureFilter::Linear,
                         int maxPageSize = DEFAULT_PAGE_SIZE, int padding = 2);
    ~SpriteAtlas();
    SpriteAtlas(const SpriteAtlas&) = delete;
    SpriteAtlas& operator=(const SpriteAtlas&) = delete;

    // Queues `picture` for the next Build and returns its sprite (named after the picture). An
    // empty picture gives a 1 x 1 transparent sprite and a warning.
    SpritePtr Add(const Texture& picture, float pixelsPerUnit = 100, Vec2 pivot = {0.5f, 0.5f});
    // Packs and uploads everything queued since the last Build; earlier pages stay as they are.
    void Build();

    // The sprite named `name`, or null.
    SpritePtr Find(const std::string& name) const;
    // The sprite named `name` of `width` x `height` pixels, queued or built, or null: builders
    // that make the same picture at the same size share one copy of it.
    SpritePtr Find(const std::string& name, int width, int height) const;
    size_t PageCount() const { return _pages.size(); }
    // Side lengths of page `index`, for tests and diagnostics.
    int PageWidth(size_t index) const { return _pages[index].width; }
    int PageHeight(size_t index) const { return _pages[index].height; }
    TextureId PageTexture(size_t index) const { return _pages[index].texture; }

    // True the first time `what` is asked about, false after: the builders that fill one atlas
    // tell a player about a missing picture once, however many of them look for it.
    bool FirstNotice(const std::string& what) { return _noticed.insert(what).second; }

private:
    struct Queued {
        std::shared_ptr<Sprite> sprite;
        Texture picture;
    };
    struct Page {
        TextureId texture = 0;
        int width = 0;
        int height = 0;
    };

    // Shelf-packs `items` (sorted tallest first) into a side x side page; returns how many of
    // them fit, and their positions in `xs`/`ys`.
    size_t Pack(const std::vector<Queued*>& items, size_t first, int side, std::vector<int>& xs,
                std::vector<int>& ys) const;
    void MakePage(const std::vector<Queued*>& items, size_t first, size_t count, int width,
                  int height, const std::vector<int>& xs, const std::vector<int>& ys);

    Ref<Renderer> _renderer;
    TextureFilter _filter;
    int _maxPageSize;
    int _padding;
    std::vector<Queued> _queue;
    std::vector<Page> _pages;
    std::vector<std::shared_ptr<Sprite>> _sprites;
    std::set<std::string> _noticed;
};
