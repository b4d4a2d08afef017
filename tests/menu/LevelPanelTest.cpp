// What a level tile shows for a stitched share, and the thumbnail of a picture's stitches.
#include <gtest/gtest.h>

#include "core/LevelImage.h"
#include "engine/headless/HeadlessRenderer.h"
#include "menu/LevelPanel.h"
#include "menu/LevelThumbnails.h"
#include "support/TestPictures.h"
#include "game/UiKit.h"
#include "menu/MenuFixture.h"

namespace {

TEST(LevelPanel, PercentRoundsHalvesToEvenAndReadsOneToAHundredOnceBegun) {
    struct Case {
        float share;
        int percent;
    };
    for (const Case& c :
         {Case{0, 0}, Case{0.0001f, 1}, Case{0.004f, 1}, Case{0.006f, 1}, Case{0.125f, 12}, Case{0.375f, 38}, Case{0.5f, 50}, Case{0.994f, 99},
          Case{0.996f, 99}, Case{0.9999f, 99}, Case{1, 100}, Case{-0.5f, 0}, Case{2, 100}}) {
        EXPECT_EQ(LevelPanel::Percent(c.share), c.percent) << c.share;
    }
}

TEST(LevelPanel, ThumbnailShowsStitchedCellsInColourAndTheRestInBoardGrey) {
    // A 3 x 2 picture with a transparent pixel; cells are numbered from the bottom row.
    Texture picture;
    picture.width = 3;
    picture.height = 2;
    picture.pixels = {{1, 0, 0, 1}, {0, 0, 0, 0}, {0, 1, 0, 1},  // bottom row
                      {0, 0, 1, 1}, {1, 1, 0, 1}, {0.8f, 0.3f, 0.6f, 1}};
    LevelImage fill(picture);
    ASSERT_EQ(fill.PixelsCount, 5);
    (*fill.Pixels)[1] = true;  // the green pixel: the second cell
    (*fill.Pixels)[3] = true;  // the yellow one
    const Texture t = LevelThumbnails::Draw(picture, &fill);
    ASSERT_EQ(t.width, 3);
    ASSERT_EQ(t.height, 2);
    EXPECT_EQ(t.pixels[1].a, 0);
    EXPECT_EQ(t.pixels[2], picture.pixels[2]);
    EXPECT_EQ(t.pixels[4], picture.pixels[4]);
    for (size_t i : {size_t{0}, size_t{3}, size_t{5}}) {
        EXPECT_EQ(t.pixels[i].r, t.pixels[i].g) << i;
        EXPECT_EQ(t.pixels[i].g, t.pixels[i].b) << i;
        EXPECT_EQ(t.pixels[i].a, 1) << i;
        EXPECT_NE(t.pixels[i], picture.pixels[i]) << i;
    }
    // Nothing saved yet: all grey.
    const Texture none = LevelThumbnails::Draw(picture, nullptr);
    EXPECT_EQ(none.pixels[2].r, none.pixels[2].b);
}

TEST(LevelPanel, ThumbnailsAreKeptRedrawnInPlaceAndReleased) {
    HeadlessRenderer renderer;
    LevelThumbnails cache(&renderer);
    auto picture = TestPictures::Make(4, 4, 16);
    LevelImage fill(*picture);
    cache.UseCollection(0);
    SpritePtr first = cache.Get(0, 0, picture, &fill);
    ASSERT_TRUE(first);
    EXPECT_EQ(cache.Get(0, 0, picture, &fill), first);  // cached: not drawn again
    EXPECT_EQ(cache.Draws(), 1u);
    (*fill.Pixels)[0] = true;
    EXPECT_EQ(cache.Get(0, 0, picture, &fill), first);  // redrawn, same sprite
    EXPECT_EQ(cache.Draws(), 2u);
    cache.UseCollection(1);
    cache.Get(1, 0, picture, nullptr);
    cache.UseCollection(2);  // collection 0 is the oldest of three: released
    EXPECT_EQ(cache.Count(), 1u);
    EXPECT_EQ(renderer.LiveTextures(), 1u);
    EXPECT_EQ(cache.Get(0, 0, nullptr, nullptr), nullptr);
    cache.Clear();
    EXPECT_EQ(renderer.LiveTextures(), 0u);
}

}  // namespace

// The tile's thread shows the share its percentage reads: nothing at "0%" (a fraction that
// rounds down to it draws no sliver), a round dot for a small share, and the rest in proportion.
TEST(LevelPanel, TheThreadShowsWhatThePercentageReads) {
    LogCapture log;
    TempFolder data;
    MenuLaunch l(data.Path(), STITCH_ASSETS_DIR, 540, 960);
    l.Settle();
    LevelPanel& tile = l.Tile(0);
    // The one object named "Thread" under the tile.
    SceneObject* thread = nullptr;
    std::vector<SceneObject*> stack{&tile.Object()};
    while (!stack.empty() && !thread) {
        SceneObject* o = stack.back();
        stack.pop_back();
        thread = o->Name() == "Thread" ? o : nullptr;
        for (size_t i = 0; i < o->ChildCount(); ++i) {
            stack.push_back(o->Child(i));
        }
    }
    ASSERT_NE(thread, nullptr);
    auto* fill = thread->GetComponent<UiKit::RoundedFill>();
    ASSERT_NE(fill, nullptr);
    const UiRect track = RectTransform::Find(*thread)->Rect();
    struct Case {
        float progress;
        const char* text;
        float minWidth, maxWidth;  // of the drawn thread, as shares of the track
    };
    for (const Case& c : {Case{0, "0%", 0, 0}, Case{0.004f, "1%", 0.0f, 0.4f},
                          Case{0.02f, "2%", 0.05f, 0.4f}, Case{0.5f, "50%", 0.5f, 0.5f},
                          Case{1, "100%", 1, 1}}) {
        SCOPED_TRACE(c.text);
        tile.SetProgress(c.progress);
        EXPECT_EQ(tile.ProgressText(), c.text);
        const float share = fill->FilledRect(track).width / track.width;
        EXPECT_GE(share, c.minWidth - 0.001f);
        EXPECT_LE(share, c.maxWidth + 0.001f);
    }
}
