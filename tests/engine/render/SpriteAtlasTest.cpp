/*
 * Packs generated pictures through SpriteAtlas and checks the resulting rectangles, texture
 * coordinates and pages. Add hands back a sprite at once, while its texture is still 0; Build lays
 * the pictures out, uploads the pages and fills the sprites in, so the tests look at placement
 * only after Build. HeadlessRenderer stands in for the graphics side, and its count of live
 * textures shows whether pages are made and freed as expected.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "RenderFixture.h"
#include "engine/headless/HeadlessRenderer.h"
#include "engine/headless/LogCapture.h"

namespace {

// The comparisons are strict, so rectangles that merely touch do not overlap: with one at x 0,
// width 4 and the next at x 4, 4 < 4 is false.
bool Overlap(const Sprite& a, const Sprite& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

}  // namespace

TEST(SpriteAtlasPacking, ManyPicturesShareOnePageWithoutOverlapping) {
    HeadlessRenderer renderer;
    SpriteAtlas atlas(&renderer);
    std::vector<SpritePtr> sprites;
    for (int i = 0; i < 60; ++i) {
        // Widths run from 4 to 32 and heights from 4 to 26 in a scattered but repeatable order; i
        // = 5 gives 4 + 35 % 29 = 10 by 4 + 55 % 23 = 13.
        int w = 4 + (i * 7) % 29, h = 4 + (i * 11) % 23;
        sprites.push_back(atlas.Add(SolidPicture("p" + std::to_string(i), w, h, {1, 0, 0, 1})));
    }
    EXPECT_EQ(sprites[0]->texture, 0u) << "filled in by Build";
    atlas.Build();
    ASSERT_EQ(atlas.PageCount(), 1u);
    EXPECT_EQ(renderer.LiveTextures(), 1u);
    for (size_t i = 0; i < sprites.size(); ++i) {
        const Sprite& s = *sprites[i];
        EXPECT_EQ(s.texture, atlas.PageTexture(0));
        EXPECT_GE(s.uvMin.x, 0);
        EXPECT_LE(s.uvMax.x, 1);
        EXPECT_LE(s.uvMax.y, 1);
        // Scaling the uv span by the page size must give back the picture's own size, which holds
        // only if padding stays outside the uv rectangle.
        EXPECT_FLOAT_EQ((s.uvMax.x - s.uvMin.x) * atlas.PageWidth(0), static_cast<float>(s.width));
        EXPECT_FLOAT_EQ((s.uvMax.y - s.uvMin.y) * atlas.PageHeight(0),
                        static_cast<float>(s.height));
        EXPECT_LE(s.y + s.height, atlas.PageHeight(0));
        // Starting at i + 1 compares each pair once and never a sprite with itself.
        for (size_t j = i + 1; j < sprites.size(); ++j) {
            EXPECT_FALSE(Overlap(s, *sprites[j])) << i << " and " << j;
        }
    }
    EXPECT_EQ(atlas.Find("p7"), sprites[7]);
    EXPECT_EQ(atlas.Find("nope"), nullptr);
}

// A page is only as tall as its shelves need (to a power of two): a wide title alone takes a
// strip of texture memory, not a square.
TEST(SpriteAtlasPacking, AWidePictureTakesAStripNotASquare) {
    HeadlessRenderer renderer;
    SpriteAtlas atlas(&renderer);
    SpritePtr title = atlas.Add(SolidPicture("title", 804, 138, {1, 0, 0, 1}));
    atlas.Build();
    ASSERT_EQ(atlas.PageCount(), 1u);
    // Each side is rounded up to a power of two on its own: 804 becomes 1024 and 138 becomes 256.
    EXPECT_EQ(atlas.PageWidth(0), 1024);
    EXPECT_EQ(atlas.PageHeight(0), 256);
    // The uv is measured against the real page height of 256; dividing by the width instead would
    // squash the title.
    EXPECT_FLOAT_EQ(title->uvMax.y * 256, static_cast<float>(title->y + title->height));
    EXPECT_LE(title->uvMax.y, 1);
}

TEST(SpriteAtlasPacking, PaddingRepeatsTheEdgePixelsSoFilteringNeverBleeds) {
    // A renderer that keeps the uploaded page to look at.
    struct Keeping : HeadlessRenderer {
        TextureId CreateTexture(const Texture& pixels, TextureFilter filter) override {
            // The copy is taken here because the upload is seen only during this call, and the
            // base class still does the counting and hands out the id.
            page = pixels;
            return HeadlessRenderer::CreateTexture(pixels, filter);
        }
        Texture page;
    } renderer;
    SpriteAtlas atlas(&renderer, TextureFilter::Linear, 2048, 2);
    Texture picture = SolidPicture("p", 3, 2, {0, 0, 1, 1});
    // One pixel differs from the rest, so the checks below can tell which picture pixel a padding
    // pixel was copied from.
    picture.pixels[0] = {1, 0, 0, 1};  // bottom-left red
    SpritePtr s = atlas.Add(picture);
    atlas.Build();
    const Texture& page = renderer.page;
    EXPECT_TRUE(page.pixels.empty()) << "a page is made in bytes, a quarter of the colours";
    ASSERT_TRUE(page.HasPixels());
    EXPECT_EQ(page.PixelColor(s->x, s->y), (Color{1, 0, 0, 1}));
    EXPECT_EQ(page.PixelColor(s->x - 2, s->y - 2), (Color{1, 0, 0, 1})) << "corner extruded";
    // The picture is 3 by 2, so its last pixel is at (x + 2, y + 1); two more pixels of padding
    // reach (x + 4, y + 3).
    EXPECT_EQ(page.PixelColor(s->x + 4, s->y + 3), (Color{0, 0, 1, 1})) << "far edge extruded";
}

TEST(SpriteAtlasPacking, FullPagesOverflowAndHugePicturesGetTheirOwn) {
    HeadlessRenderer renderer;
    // A 64-pixel page without padding holds exactly four 32 by 32 pictures, so the fifth has to
    // open another page.
    SpriteAtlas atlas(&renderer, TextureFilter::Nearest, 64, 0);
    std::vector<SpritePtr> sprites;
    for (int i = 0; i < 5; ++i) {
        sprites.push_back(atlas.Add(SolidPicture("q", 32, 32, {1, 1, 1, 1})));
    }
    // Larger than the page limit both ways, so it gets a page cut to its own size, which is why
    // its uv runs from 0 to 1.
    SpritePtr huge = atlas.Add(SolidPicture("huge", 100, 70, {1, 1, 1, 1}));
    atlas.Build();
    EXPECT_EQ(atlas.PageCount(), 3u) << "the huge one, four quarters, the fifth";
    EXPECT_EQ(huge->uvMin, (Vec2{0, 0}));
    EXPECT_EQ(huge->uvMax, (Vec2{1, 1}));
    EXPECT_NE(sprites[0]->texture, sprites[4]->texture);

    // A later Build adds pages and leaves the earlier sprites alone.
    TextureId before = sprites[0]->texture;
    SpritePtr late = atlas.Add(SolidPicture("late", 8, 8, {1, 1, 1, 1}));
    atlas.Build();
    EXPECT_EQ(sprites[0]->texture, before);
    // Even one small picture costs a new page in a later Build, so pictures meant to share a page
    // belong before the same Build.
    EXPECT_EQ(atlas.PageCount(), 4u);
    EXPECT_NE(late->texture, 0u);
}

TEST(SpriteAtlasPacking, BadPicturesAndMissingRenderersAreSafe) {
    LogCapture log;
    {
        SpriteAtlas noRenderer(nullptr);
        // The last argument is pixels per world unit: 16 by 8 pixels at 16 per unit is 1 by 0.5.
        SpritePtr s = noRenderer.Add(SolidPicture("s", 16, 8, {1, 1, 1, 1}), 16);
        Texture broken;
        broken.name = "broken";
        broken.width = 5;
        broken.height = 5;  // and no pixels
        // A picture with a size but no pixels still yields a usable sprite, 1 pixel wide, plus a
        // warning; callers get no null back.
        SpritePtr b = noRenderer.Add(broken);
        noRenderer.Build();
        EXPECT_EQ(s->texture, 0u);
        EXPECT_EQ(s->WorldSize(), (Vec2{1, 0.5f})) << "sizes still hold for model-only runs";
        EXPECT_EQ(b->width, 1);
        EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    }
    // An atlas that outlives its renderer does not touch it.
    auto renderer = std::make_unique<HeadlessRenderer>();
    // Both live on the heap so that the renderer can go first, the reverse of what local variables
    // would do.
    auto atlas = std::make_unique<SpriteAtlas>(renderer.get());
    atlas->Add(SolidPicture("s", 4, 4, {1, 1, 1, 1}));
    atlas->Build();
    EXPECT_EQ(renderer->LiveTextures(), 1u);
    renderer.reset();
    atlas.reset();  // must not crash
}

TEST(SpriteAtlasPacking, PagesAreFreedWithTheAtlas) {
    HeadlessRenderer renderer;
    {
        // The inner scope ends the atlas while the renderer is still alive to be asked for its
        // count.
        SpriteAtlas atlas(&renderer);
        atlas.Add(SolidPicture("s", 4, 4, {1, 1, 1, 1}));
        atlas.Build();
        EXPECT_EQ(renderer.LiveTextures(), 1u);
    }
    EXPECT_EQ(renderer.LiveTextures(), 0u);
}
