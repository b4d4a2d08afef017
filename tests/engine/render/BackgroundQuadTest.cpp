/*
 * Checks a quad that repeats a small picture across its area while keeping texture coordinates
 * between 0 and 1. The component packs several repeats into one texture and cuts the quad into
 * pieces, so the tests undo that packing and compare the sampled place with plain wrapping
 * arithmetic. They also cover when the geometry is rebuilt, the cap on pieces and the case with no
 * picture.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "RenderFixture.h"
#include "engine/render/BackgroundQuad.h"

namespace {

class Background : public RenderFixture {
protected:
    BackgroundQuad* AddQuad(Vec3 size, int tileSide) {
        SceneObject* object = scene.CreateObject("background");
        object->GetTransform().localPosition = {0, 0, 10};
        object->GetTransform().localScale = size;
        auto* quad = object->AddComponent<BackgroundQuad>();
        auto tile =
            std::make_shared<Texture>(SolidPicture("tile", tileSide, tileSide, {1, 1, 1, 1}));
        quad->SetTexture(tile);
        return quad;
    }
};

// Where in the picture (0..1, repeating) the quad's point at fraction (tx, ty) should sample.
Vec2 Expected(Vec2 scale, Vec2 offset, float tx, float ty) {
    // Subtracting the floor wraps negative values upwards as well: -0.3 becomes 0.7, where fmod
    // would leave it negative.
    auto wrap = [](float v) { return v - std::floor(v); };
    return {wrap(offset.x + tx * scale.x), wrap(offset.y + ty * scale.y)};
}

}  // namespace

TEST_F(Background, TheTextureRepeatsAcrossTheQuadWithCoordinatesKeptInsideZeroToOne) {
    struct Case {
        Vec2 scale, offset;
    };
    // Sizes as the background mover sets them: the view's width and height in world units,
    // with the offsets it computes (negative ones too).
    const Case cases[] = {{{5.625f, 10}, {0.5f, 0.5f}},
                          {{3.2f, 6.4f}, {0.9f, -0.3f}},
                          {{56.25f, 100}, {0.123f, 0.877f}},
                          {{1, 1}, {0, 0}},
                          {{0.5f, 40}, {-0.75f, 0.25f}}};
    BackgroundQuad* quad = AddQuad({1, 1, 1}, 64);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.scale.x << " x " << c.scale.y);
        // The one quad goes through all the cases, so each also has to replace the geometry of the
        // case before. Object scale and texture scale match, which makes a repeat one world unit
        // wide.
        quad->Object().GetTransform().localScale = {c.scale.x, c.scale.y, 1};
        quad->SetTextureScale(c.scale);
        quad->SetTextureOffset(c.offset);
        const auto& frame = Frame();
        ASSERT_EQ(frame.drawCalls, 1u);
        EXPECT_EQ(frame.uvOutOfRange, 0u);
        const int repeats = quad->RepeatsPerTexture();
        EXPECT_EQ(repeats, 16) << "64 px pictures: 16 repeats in a 1024 px texture";
        const auto& batch = frame.batches[0];
        // The quad is centred on the origin, so at a width of 5.625 its left edge x = -2.8125
        // gives the fraction 0 and its right edge gives 1.
        for (const Vertex& v : batch.vertices) {
            // The vertex's place across the quad, and the picture coordinate it samples.
            float tx = v.position.x / c.scale.x + 0.5f;
            float ty = v.position.y / c.scale.y + 0.5f;
            // With scale 3.2 and offset 0.9, the right edge wants 0.9 + 3.2 = 4.1, wrapped to 0.1.
            Vec2 want = Expected(c.scale, c.offset, tx, ty);
            // Multiplying by the repeats turns a texture coordinate into a count of pictures, and
            // dropping the whole part leaves the place within one. With 16 repeats, 0.25625 gives
            // 4.1 and so 0.1.
            float gotX = v.uv.x * repeats - std::floor(v.uv.x * repeats);
            float gotY = v.uv.y * repeats - std::floor(v.uv.y * repeats);
            // A coordinate on a seam may read as 0 or 1.
            auto same = [](float a, float b) {
                // Values such as 0.9999 and 0 are the same place on a repeating picture, hence the
                // second test for a distance near 1.
                float d = std::abs(a - b);
                return d < 1e-3f || std::abs(d - 1) < 1e-3f;
            };
            EXPECT_TRUE(same(gotX, want.x)) << gotX << " vs " << want.x;
            EXPECT_TRUE(same(gotY, want.y)) << gotY << " vs " << want.y;
        }
    }
}

TEST_F(Background, GeometryIsRebuiltOnlyWhenItsInputsChange) {
    BackgroundQuad* quad = AddQuad({6, 10, 1}, 32);
    quad->SetTextureScale({6, 10});
    Frame();
    Frame();
    // The stats cover the latest frame alone, so the first frame's build is not counted here.
    EXPECT_EQ(Stats().geometryRebuilds, 0u);
    quad->SetTextureOffset({0.25f, 0});
    Frame();
    EXPECT_EQ(Stats().geometryRebuilds, 1u);
    quad->Object().GetTransform().localScale.x = 7;
    Frame();
    EXPECT_EQ(Stats().geometryRebuilds, 1u);
}

TEST_F(Background, HugeRepeatCountsAreCutShortNotExploded) {
    BackgroundQuad* quad = AddQuad({1, 1, 1}, 64);
    quad->SetTextureScale({1e6f, 1e6f});
    const auto& frame = Frame();
    // At 16 repeats per texture, a million repeats would need 62500 pieces on each axis. The cap
    // bounds both axes, and a piece costs four vertices.
    EXPECT_LE(frame.vertices,
              4u * BackgroundQuad::MAX_PIECES_PER_AXIS * BackgroundQuad::MAX_PIECES_PER_AXIS);
    EXPECT_EQ(frame.uvOutOfRange, 0u);
}

TEST_F(Background, WithoutAPictureItIsAPlainQuad) {
    SceneObject* object = scene.CreateObject("plain");
    object->GetTransform().localScale = {4, 4, 1};
    auto* quad = object->AddComponent<BackgroundQuad>();
    quad->SetColor({0.2f, 0.3f, 0.4f, 1});
    quad->SetTextureScale({4, 4});
    const auto& frame = Frame();
    ASSERT_EQ(frame.drawCalls, 1u);
    // Texture 0 stands for no texture. The 4 x 4 texture scale is ignored then, so the quad stays
    // in one piece with four vertices.
    EXPECT_EQ(frame.batches[0].texture, 0u);
    EXPECT_EQ(frame.batches[0].vertexCount, 4u);
}
