#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "SdlFixture.h"
#include "engine/headless/LogCapture.h"
#include "engine/sdl/SdlRenderer.h"

namespace {

class SdlDrawing : public SdlWindowFixture {
protected:
    void SetUp() override {
        // The base class creates the window and the SDL_Renderer that the next line builds on.
        SdlWindowFixture::SetUp();
        sdl = std::make_unique<SdlRenderer>(renderer);
    }
    void TearDown() override {
        // Has to go first: it was built on the SDL_Renderer that the base class destroys next.
        sdl.reset();
        SdlWindowFixture::TearDown();
    }
    // Draws `draw` on a cleared frame and returns the frame read back (row 0 = bottom).
    template <class F>
    Texture Render(Color clear, F draw) {
        sdl->BeginFrame(WIDTH, HEIGHT, clear);
        draw();
        // Asked for before EndFrame, so that the frame just drawn is the one ReadFrame returns.
        sdl->CaptureNextFrame();
        sdl->EndFrame();
        std::optional<Texture> frame = sdl->ReadFrame();
        EXPECT_TRUE(frame);
        // An ASSERT macro cannot be used in a function that returns a value, so a missing frame
        // marks the test as failed and an empty texture is returned.
        return frame ? *frame : Texture{};
    }
    // Builds a rectangle from two triangles that share the diagonal from corner 0 to corner 2.
    // Texture coordinates start at the bottom left, and texture 0 leaves the plain vertex colour.
    // The batch only points at the local arrays, so Draw must be done with them when it returns.
    void Quad(float x0, float y0, float x1, float y1, Color c, TextureId texture = 0,
              ViewTransform view = {}) {
        Vertex v[4] = {{{x0, y0}, {0, 0}, c},
                       {{x1, y0}, {1, 0}, c},
                       {{x1, y1}, {1, 1}, c},
                       {{x0, y1}, {0, 1}, c}};
        uint32_t i[6] = {0, 1, 2, 0, 2, 3};
        DrawBatch b;
        b.texture = texture;
        b.vertices = v;
        b.vertexCount = 4;
        b.indices = i;
        b.indexCount = 6;
        b.view = view;
        sdl->Draw(b);
    }
    void Line(Vec2 a, Vec2 b, Color c) {
        Vertex v[2] = {{a, {0, 0}, c}, {b, {0, 0}, c}};
        uint32_t i[2] = {0, 1};
        DrawBatch batch;
        batch.primitive = Primitive::Lines;
        batch.vertices = v;
        batch.vertexCount = 2;
        batch.indices = i;
        batch.indexCount = 2;
        sdl->Draw(batch);
    }
    std::unique_ptr<SdlRenderer> sdl;
};

// The tolerance allows each channel to be two 8-bit steps off, which covers rounding in blending
// and read-back. Alpha is not compared.
bool Near(const Color& a, const Color& b, float tolerance = 2.5f / 255) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

::testing::AssertionResult PixelIs(const Texture& frame, int x, int y, Color want) {
    const Color& got = frame.GetPixel(x, y);
    if (Near(got, want)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "pixel " << x << "," << y << " is " << got.r << " " << got.g << " " << got.b
           << ", not " << want.r << " " << want.g << " " << want.b;
}

const Color BLACK{0, 0, 0, 1};
const Color RED{1, 0, 0, 1};
const Color GREEN{0, 1, 0, 1};
const Color BLUE{0, 0, 1, 1};
const Color WHITE{1, 1, 1, 1};

}  // namespace

TEST_F(SdlDrawing, PositionsAreBottomUpPixelsThroughTheViewTransform) {
    // A 10 x 10 world square at (1, 1) with 2 px per unit and an offset of (4, 2): pixels
    // x 6..25, y 4..23 counted from the bottom.
    Texture frame = Render(BLACK, [&] { Quad(1, 1, 11, 11, RED, 0, {{2, 2}, {4, 2}}); });
    ASSERT_EQ(frame.width, WIDTH);
    EXPECT_TRUE(PixelIs(frame, 6, 4, RED));
    EXPECT_TRUE(PixelIs(frame, 25, 23, RED));
    EXPECT_TRUE(PixelIs(frame, 5, 4, BLACK));
    EXPECT_TRUE(PixelIs(frame, 6, 3, BLACK));
    // The far edges are exclusive: 11 * 2 + 4 = 26 is the first column outside, and 11 * 2 + 2 =
    // 24 the first row.
    EXPECT_TRUE(PixelIs(frame, 26, 23, BLACK));
    EXPECT_TRUE(PixelIs(frame, 25, 24, BLACK));
    EXPECT_TRUE(PixelIs(frame, 40, 40, BLACK));
}

TEST_F(SdlDrawing, TextureRowZeroIsTheBottomRow) {
    Texture picture;
    picture.name = "corners";
    picture.width = 2;
    picture.height = 2;
    picture.pixels = {RED, GREEN, BLUE, WHITE};  // bottom row first
    TextureId id = sdl->CreateTexture(picture, TextureFilter::Nearest);
    ASSERT_NE(id, 0u);
    Texture frame = Render(BLACK, [&] { Quad(0, 0, WIDTH, HEIGHT, WHITE, id); });
    // Stretched over 64 x 48 with nearest filtering, each of the four texels fills a block of 32 x
    // 24 pixels, so a point near each corner shows one texel unmixed.
    EXPECT_TRUE(PixelIs(frame, 2, 2, RED));
    EXPECT_TRUE(PixelIs(frame, WIDTH - 3, 2, GREEN));
    EXPECT_TRUE(PixelIs(frame, 2, HEIGHT - 3, BLUE));
    EXPECT_TRUE(PixelIs(frame, WIDTH - 3, HEIGHT - 3, WHITE));

    // New pixels replace the old, even at another size; a destroyed texture draws plain.
    Texture green = picture;
    green.width = 1;
    green.height = 1;
    green.pixels = {GREEN};
    // The id stays the same, so whoever holds it sees the new picture without being told.
    sdl->UpdateTexture(id, green);
    EXPECT_TRUE(PixelIs(Render(BLACK, [&] { Quad(0, 0, WIDTH, HEIGHT, WHITE, id); }), 2, 2, GREEN));
    sdl->DestroyTexture(id);
    EXPECT_TRUE(PixelIs(Render(BLACK, [&] { Quad(0, 0, WIDTH, HEIGHT, WHITE, id); }), 2, 2, WHITE));
}

TEST_F(SdlDrawing, TextureRegionUpdateReplacesOnlyItsTexels) {
    // The region's texels and no others: the frame is the one of a texture made with them.
    auto same = [&](const Texture& a, const Texture& b) {
        for (size_t i = 0; i < a.pixels.size(); ++i) {
            if (!Near(a.pixels[i], b.pixels[i])) {
                return false;
            }
        }
        return a.pixels.size() == b.pixels.size();
    };
    struct Case {
        int width, height, x, y;
        std::vector<Color> region;
        int regionWidth;
    };
    // A texture in the top row, and one narrow enough to be uploaded repeated.
    for (const Case& c : {Case{4, 3, 1, 2, {RED, GREEN}, 2}, Case{2, 2, 1, 0, {BLUE}, 1}}) {
        Texture picture;
        picture.name = "board";
        picture.width = c.width;
        picture.height = c.height;
        picture.pixels.assign(static_cast<size_t>(c.width * c.height), BLACK);
        const TextureId id = sdl->CreateTexture(picture, TextureFilter::Nearest);
        ASSERT_NE(id, 0u);
        const Texture before = Render(WHITE, [&] { Quad(0, 0, WIDTH, HEIGHT, WHITE, id); });
        Texture region;
        region.width = c.regionWidth;
        region.height = 1;
        region.pixels = c.region;
        sdl->UpdateTextureRegion(id, c.x, c.y, region);
        Texture expected = picture;
        for (int i = 0; i < c.regionWidth; ++i) {
            expected.pixels[static_cast<size_t>(c.y * c.width + c.x + i)] = c.region[i];
        }
        const TextureId made = sdl->CreateTexture(expected, TextureFilter::Nearest);
        const Texture updated = Render(WHITE, [&] { Quad(0, 0, WIDTH, HEIGHT, WHITE, id); });
        const Texture wanted = Render(WHITE, [&] { Quad(0, 0, WIDTH, HEIGHT, WHITE, made); });
        EXPECT_FALSE(same(before, updated)) << c.width;
        EXPECT_TRUE(same(updated, wanted)) << c.width;
        // Outside the texture: nothing changes, and the log says so.
        LogCapture log;
        sdl->UpdateTextureRegion(id, c.width, 0, region);
        EXPECT_EQ(log.Count(LogLevel::Warning), 1);
        EXPECT_TRUE(same(Render(WHITE, [&] { Quad(0, 0, WIDTH, HEIGHT, WHITE, id); }), wanted));
    }
}

TEST_F(SdlDrawing, VertexColoursTintAndAlphaBlends) {
    Texture frame = Render(BLUE, [&] {
        Quad(0, 0, 32, 48, {1, 1, 1, 0.5f});
        Quad(32, 0, 64, 48, {1, 0, 0, 1});
    });
    // Half white over blue: red and green become 0.5 * 1 + 0.5 * 0 = 0.5, and blue stays 0.5 + 0.5
    // = 1.
    EXPECT_TRUE(PixelIs(frame, 10, 10, {0.5f, 0.5f, 1, 1}));
    EXPECT_TRUE(PixelIs(frame, 40, 10, RED));
}

TEST_F(SdlDrawing, AxisAlignedLinesCoverExactlyOnePixelRowOrColumn) {
    Texture frame = Render(BLACK, [&] {
        // A height of 10.5 is the middle of pixel row 10. The line covers x from 4 up to 39.
        Line({4, 10.5f}, {40, 10.5f}, WHITE);
        // A position off the pixel centre must not spread over two columns: 50.2 lies in column
        // 50, and only that one is lit.
        Line({50.2f, 2}, {50.2f, 30}, GREEN);
    });
    for (int x : {4, 20, 39}) {
        EXPECT_TRUE(PixelIs(frame, x, 10, WHITE)) << x;
        EXPECT_TRUE(PixelIs(frame, x, 9, BLACK)) << x;
        EXPECT_TRUE(PixelIs(frame, x, 11, BLACK)) << x;
    }
    EXPECT_TRUE(PixelIs(frame, 40, 10, BLACK)) << "the end is not drawn";
    EXPECT_TRUE(PixelIs(frame, 3, 10, BLACK));
    for (int y : {2, 15, 29}) {
        EXPECT_TRUE(PixelIs(frame, 50, y, GREEN)) << y;
        EXPECT_TRUE(PixelIs(frame, 49, y, BLACK)) << y;
        EXPECT_TRUE(PixelIs(frame, 51, y, BLACK)) << y;
    }
}

TEST_F(SdlDrawing, ALineDrawnTwiceLooksStronger) {
    Color grey{1, 1, 1, 0.4f};
    Texture frame = Render(BLACK, [&] {
        Line({0, 5.5f}, {64, 5.5f}, grey);
        Line({0, 20.5f}, {64, 20.5f}, grey);
        Line({0, 20.5f}, {64, 20.5f}, grey);
    });
    float once = frame.GetPixel(30, 5).r;
    float twice = frame.GetPixel(30, 20).r;
    EXPECT_NEAR(once, 0.4f, 0.02f);
    // The second pass blends over the first: 0.4 + (1 - 0.4) * 0.4 = 0.64.
    EXPECT_NEAR(twice, 0.64f, 0.02f);
}

TEST_F(SdlDrawing, DiagonalLinesAreDrawnToo) {
    Texture frame = Render(BLACK, [&] { Line({0, 0}, {48, 48}, WHITE); });
    // The software rasteriser snaps corners to whole pixels, so the line may sit a pixel off.
    for (int x : {8, 24, 40}) {
        // Takes the brightest of the three rows around the ideal one, so for x = 8 a line drawn in
        // row 7, 8 or 9 passes.
        float lit = 0;
        for (int y = x - 1; y <= x + 1; ++y) {
            lit = std::max(lit, frame.GetPixel(x, y).r);
        }
        EXPECT_GT(lit, 0.9f) << x;
    }
    EXPECT_TRUE(PixelIs(frame, 40, 5, BLACK));
}

TEST_F(SdlDrawing, ClipRectanglesLimitABatch) {
    Texture frame = Render(BLACK, [&] {
        Vertex v[4] = {{{0, 0}, {0, 0}, RED},
                       {{64, 0}, {1, 0}, RED},
                       {{64, 48}, {1, 1}, RED},
                       {{0, 48}, {0, 1}, RED}};
        uint32_t i[6] = {0, 1, 2, 0, 2, 3};
        DrawBatch b;
        b.vertices = v;
        b.vertexCount = 4;
        b.indices = i;
        b.indexCount = 6;
        // Keeps x from 10 to 29 and y from 5 to 14, since 10 + 20 = 30 and 5 + 10 = 15 are already
        // outside.
        b.clip = ScreenRect{10, 5, 20, 10};  // bottom-left origin
        sdl->Draw(b);
        // Lies wholly outside the rectangle above, so it is visible only if the clip ended with
        // its own batch.
        Quad(40, 40, 44, 44, GREEN);  // not clipped
    });
    EXPECT_TRUE(PixelIs(frame, 10, 5, RED));
    EXPECT_TRUE(PixelIs(frame, 29, 14, RED));
    EXPECT_TRUE(PixelIs(frame, 9, 5, BLACK));
    EXPECT_TRUE(PixelIs(frame, 10, 15, BLACK));
    EXPECT_TRUE(PixelIs(frame, 42, 42, GREEN));
}

TEST_F(SdlDrawing, BadTexturesAreRefusedWithALogLine) {
    LogCapture log;
    Texture broken;
    broken.name = "broken";
    broken.width = 3;
    broken.height = 3;
    // The texture claims 3 x 3 pixels but holds none, and a refused texture gets id 0.
    EXPECT_EQ(sdl->CreateTexture(broken, TextureFilter::Linear), 0u);
    Texture huge;
    huge.name = "huge";
    huge.width = 1 << 16;
    huge.height = 1;
    // The pixel count matches the size, so only the width of 65536 can be the reason for the
    // refusal.
    huge.pixels.assign(1 << 16, WHITE);
    EXPECT_EQ(sdl->CreateTexture(huge, TextureFilter::Linear), 0u);
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    // Both creations above gave 0, so 999 belongs to no texture; the update must add one warning
    // and not crash.
    sdl->UpdateTexture(999, broken);
    EXPECT_EQ(log.Count(LogLevel::Warning), 3);
}

TEST_F(SdlDrawing, EachBatchIsOneDrawCall) {
    Render(BLACK, [&] {
        // The two quads share colour and texture and are still not merged: two quads and a line
        // make 3 calls.
        Quad(0, 0, 1, 1, RED);
        Quad(2, 2, 3, 3, RED);
        Line({0, 0}, {5, 0}, RED);
    });
    EXPECT_EQ(sdl->LastFrameDrawCalls(), 3u);
}
