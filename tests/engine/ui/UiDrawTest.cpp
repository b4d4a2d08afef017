/*
 * Checks the quads and draw calls that images and texts turn into, and how often a text is
 * rendered. The tests build small scenes on UiFixture, where one canvas unit is one pixel, step a
 * frame and read the mesh back through Quads. Text goes through CountingTextEngine, whose counters
 * tell how often and at which pixel size it was asked to render. The scene is given that engine's
 * address, so whoever sets it must clear it before the engine is destroyed.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiFixture.h"
#include "engine/ui/UiMeshBuilder.h"
#include "engine/ui/UiText.h"

namespace {
// Starts from a sprite over the whole texture and then narrows its texture corners, so `w` and `h`
// stay the size of the whole.
SpritePtr MakeSprite(TextureId texture, int w, int h, Vec2 uvMin = {0, 0}, Vec2 uvMax = {1, 1}) {
    auto s = std::make_shared<Sprite>(Sprite::Whole(texture, w, h));
    s->uvMin = uvMin;
    s->uvMax = uvMax;
    return s;
}

// The quads of the last geometry build: lower-left and upper-right corners and texture corners.
struct Quad {
    Vec2 p0, p1, uv0, uv1;
    Color color;
};
// Takes four vertices per quad, with corner 0 at the lower left and corner 2 opposite it. The
// colour is read from corner 0 alone. The result is a copy, so it must be fetched again after a
// later step.
std::vector<Quad> Quads(const UiSystem& ui) {
    std::vector<Quad> quads;
    const auto& v = ui.Mesh().Vertices();
    for (size_t i = 0; i + 3 < v.size(); i += 4) {
        quads.push_back({v[i].position, v[i + 2].position, v[i].uv, v[i + 2].uv, v[i].color});
    }
    return quads;
}

struct FillCase {
    float amount;
    UiImage::FillOrigin origin;
    bool drawn;
    // Expected left and right edges in pixels and in texture space. They are not read when `drawn`
    // is false.
    float x0, x1, u0, u1;
};
}  // namespace

TEST(UiImageDrawing, HorizontalFillDrawsItsShareFromTheChosenEdge) {
    // A 400 x 100 image at (100, 100) showing the right half of the bottom half of a texture.
    const FillCase cases[] = {
        {1, UiImage::FillOrigin::Left, true, 100, 500, 0.5f, 1},
        {0.25f, UiImage::FillOrigin::Left, true, 100, 200, 0.5f, 0.625f},
        {0.25f, UiImage::FillOrigin::Right, true, 400, 500, 0.875f, 1},
        {0.5f, UiImage::FillOrigin::Right, true, 300, 500, 0.75f, 1},
        {0, UiImage::FillOrigin::Left, false, 0, 0, 0, 0},
        {1.5f, UiImage::FillOrigin::Left, true, 100, 500, 0.5f, 1},  // clamped to 1
    };
    // The texture range is 0.5 to 1, so a quarter fill takes 100 of the 400 pixels and 0.125 of
    // the texture. From the left that gives 100 to 200 and 0.5 to 0.625, from the right 400 to 500
    // and 0.875 to 1.
    for (const FillCase& c : cases) {
        UiFixture f;
        auto* image = f.Box("Fill", 100, 100, 400, 100)->Object().GetComponent<UiImage>();
        image->SetSprite(MakeSprite(7, 64, 64, {0.5f, 0}, {1, 0.5f}));
        image->SetType(UiImage::Type::Filled);
        image->SetFillAmount(c.amount);
        image->SetFillOrigin(c.origin);
        f.Step();
        std::vector<Quad> quads = Quads(*f.ui);
        // An assertion rather than an expectation, because the checks below index the first quad.
        ASSERT_EQ(quads.size(), c.drawn ? 1u : 0u) << c.amount;
        if (!c.drawn) {
            continue;
        }
        EXPECT_FLOAT_EQ(quads[0].p0.x, c.x0) << c.amount;
        EXPECT_FLOAT_EQ(quads[0].p1.x, c.x1) << c.amount;
        EXPECT_FLOAT_EQ(quads[0].uv0.x, c.u0) << c.amount;
        EXPECT_FLOAT_EQ(quads[0].uv1.x, c.u1) << c.amount;
        // A horizontal fill leaves the height and the vertical texture range whole.
        EXPECT_FLOAT_EQ(quads[0].p0.y, 100);
        EXPECT_FLOAT_EQ(quads[0].p1.y, 200);
        EXPECT_FLOAT_EQ(quads[0].uv1.y, 0.5f);
    }
}

TEST(UiImageDrawing, NineSliceKeepsBordersAndShrinksThemWhenTheRectIsSmall) {
    UiFixture f;
    auto sprite = std::make_shared<Sprite>(Sprite::Whole(3, 30, 30));
    // Borders of 10 on a 30 pixel sprite cut the texture at one third and two thirds.
    sprite->borderLeft = sprite->borderRight = sprite->borderBottom = sprite->borderTop = 10;
    auto* image = f.Box("Panel", 0, 0, 100, 50)->Object().GetComponent<UiImage>();
    image->SetSprite(sprite);
    image->SetType(UiImage::Type::Sliced);
    // Two borders of 10 do not fit into 15, so each shrinks to 7.5 and nothing is left between
    // them: four corner quads remain.
    auto* small = f.Box("Small", 500, 500, 15, 15)->Object().GetComponent<UiImage>();
    small->SetSprite(sprite);
    small->SetType(UiImage::Type::Sliced);
    f.Step();
    std::vector<Quad> q = Quads(*f.ui);
    // Quads 0 to 8 are the big panel's, row by row from the lower left, and 9 to 12 are the small
    // one's.
    ASSERT_EQ(q.size(), 9u + 4u) << "the small one has no middle row or column left";
    // Lower-left corner, centre and upper-right corner of the big one.
    EXPECT_FLOAT_EQ(q[0].p1.x, 10);
    EXPECT_FLOAT_EQ(q[0].p1.y, 10);
    EXPECT_NEAR(q[0].uv1.x, 1.0f / 3, 1e-6);
    // Quad 4 is the centre, which takes up what the borders leave: 10 to 90 across and 10 to 40
    // up.
    EXPECT_FLOAT_EQ(q[4].p0.x, 10);
    EXPECT_FLOAT_EQ(q[4].p1.x, 90);
    EXPECT_FLOAT_EQ(q[4].p1.y, 40);
    EXPECT_NEAR(q[4].uv1.y, 2.0f / 3, 1e-6);
    EXPECT_FLOAT_EQ(q[8].p0.x, 90);
    EXPECT_FLOAT_EQ(q[8].p0.y, 40);
    // The small one's borders shrink to fit.
    EXPECT_FLOAT_EQ(q[9].p1.x, 507.5f);
    EXPECT_FLOAT_EQ(q[12].p0.y, 507.5f);
    EXPECT_EQ(f.ui->DrawCallCount(), 1u) << "one sprite, one call";
}

TEST(UiDrawing, BatchesFollowTextureRunsInHierarchyOrderAndFoldInGroupAlpha) {
    UiFixture f;
    CountingTextEngine engine;
    f.scene.GetServices().text = &engine;
    SpritePtr atlas = MakeSprite(5, 32, 32);
    RectTransform* panel = f.Box("Panel", 0, 0, 1000, 1000);
    panel->Object().GetComponent<UiImage>()->SetSprite(atlas);
    auto* group = panel->Object().AddComponent<CanvasGroup>();
    group->SetAlpha(0.5f);
    f.Box("Icon", 10, 10, 50, 50, panel)->Object().GetComponent<UiImage>()->SetSprite(atlas);
    RectTransform* label = RectTransform::Create(&panel->Object(), "Label");
    // The text has a texture of its own and stands between Icon and Last in the hierarchy. It
    // breaks the run of atlas quads, so Last needs a call of its own although it shares the atlas.
    label->Object().AddComponent<UiText>()->SetText("label");
    RectTransform* last = f.Box("Last", 100, 10, 50, 50, panel);
    last->Object().GetComponent<UiImage>()->SetSprite(atlas);
    last->Object().GetComponent<UiImage>()->SetColor({1, 1, 1, 0.5f});
    f.Step();
    EXPECT_EQ(f.ui->DrawCallCount(), 3u) << "panel and icon, the text, the last icon";
    EXPECT_EQ(f.backend.GetRenderer().LastFrame().drawCalls, 3u);
    std::vector<Quad> q = Quads(*f.ui);
    ASSERT_EQ(q.size(), 4u);
    // The group sits on the panel's own object, so the panel's image is faded as well as its
    // children.
    EXPECT_FLOAT_EQ(q[0].color.a, 0.5f);
    EXPECT_FLOAT_EQ(q[3].color.a, 0.25f) << "own alpha times the group's";

    group->SetAlpha(0);
    f.Step();
    EXPECT_EQ(f.ui->QuadCount(), 0u) << "an invisible group draws nothing";
    // The engine is declared after the fixture and is destroyed before it, so the scene must let
    // go of it here.
    f.scene.GetServices().text = nullptr;
}

namespace {
// A 300 x 60 text at (100, 100) on the counting engine, in a holder that covers the canvas.
struct TextBox : UiFixture {
    CountingTextEngine engine;
    RectTransform* holder = nullptr;
    RectTransform* rect = nullptr;
    UiText* text = nullptr;
    TextBox() {
        scene.GetServices().text = &engine;
        holder = RectTransform::Create(&root->Object(), "Holder");
        // Anchors at opposite corners with no extra size make the holder as large as its parent.
        holder->SetAnchors({0, 0}, {1, 1});
        holder->SetSizeDelta({0, 0});
        rect = RectTransform::Create(&holder->Object(), "Text");
        rect->SetAnchors({0, 0}, {0, 0});
        rect->SetPivot({0, 0});
        rect->SetAnchoredPosition({100, 100});
        rect->SetSizeDelta({300, 60});
        text = rect->Object().AddComponent<UiText>();
        text->SetText("Hello");
        // The first render happens here, so the tests start with a count of 1.
        Step();
    }
    ~TextBox() { scene.GetServices().text = nullptr; }
};
}  // namespace

TEST(UiTextDrawing, RendersAgainOnlyWhenTextStyleBoxOrPixelSizeChange) {
    TextBox f;
    EXPECT_EQ(f.engine.renders, 1);
    EXPECT_EQ(f.engine.lastFontPx, 32);
    size_t textures = f.backend.GetRenderer().LiveTextures();
    f.Steps(10);
    f.text->SetText("Hello");
    f.text->SetColor({1, 0, 0, 1});
    f.rect->SetAnchoredPosition({150, 120});
    f.Step();
    EXPECT_EQ(f.engine.renders, 1) << "idle frames, the same text, a colour or a move";

    struct Change {
        const char* what;
        std::function<void()> apply;
        // The changes are not undone between rows, so the sizes build on each other: 32 x 1.5 =
        // 48, then x 2 = 96, and at font size 20 it is 20 x 3 = 60.
        int fontPx;
    };
    const Change changes[] = {
        {"text", [&] { f.text->SetText("World"); }, 32},
        {"box",
         [&] {
             f.rect->SetSizeDelta({320, 60});
         },
         32},
        {"own scale",
         [&] {
             f.rect->SetLocalScale({1.5f, 1.5f, 1});
         },
         48},
        {"parent scale",
         [&] {
             f.holder->SetLocalScale({2, 2, 1});
         },
         96},
        {"alignment", [&] { f.text->SetAlignment(TextAlign::Center, TextVerticalAlign::Middle); },
         96},
        {"font size", [&] { f.text->SetFontSize(20); }, 60},
    };
    int expected = 1;
    for (const Change& c : changes) {
        c.apply();
        // Three frames but one more render: a change must be rendered once and not again in the
        // frames after it.
        f.Steps(3);
        EXPECT_EQ(f.engine.renders, ++expected) << c.what;
        EXPECT_EQ(f.engine.lastFontPx, c.fontPx) << c.what;
    }
    // A scale change too small to change a pixel renders nothing new.
    f.rect->SetLocalScale({1.5005f, 1.5005f, 1});
    // The font now comes to 20 x 1.5005 x 2 = 60.02 pixels, which is still 60 in whole pixels.
    f.Step();
    EXPECT_EQ(f.engine.renders, expected);
    EXPECT_EQ(f.backend.GetRenderer().LiveTextures(), textures)
        << "the texture is updated in place";
}

TEST(UiTextDrawing, TextLandsOnWholePixelsAndMirrorsWithItsRectangle) {
    TextBox f;
    // The left edge at 100.4 and the lower edge at 99.6 both land on 100, and the right edge at
    // 400.4 lands on 400.
    f.rect->SetAnchoredPosition({100.4f, 99.6f});
    f.Step();
    std::vector<Quad> q = Quads(*f.ui);
    ASSERT_EQ(q.size(), 1u);
    EXPECT_FLOAT_EQ(q[0].p0.x, 100);
    EXPECT_FLOAT_EQ(q[0].p0.y, 100);
    EXPECT_FLOAT_EQ(q[0].p1.x, 400);
    EXPECT_FLOAT_EQ(q[0].uv0.x, 0);

    // The pivot is on the left edge, so the 300 pixels now run left from about 100 to -200.
    f.rect->SetLocalScale({-1, 1, 1});
    f.Step();
    q = Quads(*f.ui);
    ASSERT_EQ(q.size(), 1u);
    EXPECT_FLOAT_EQ(q[0].p0.x, -200) << "mirrored about its pivot on the left edge";
    EXPECT_FLOAT_EQ(q[0].uv0.x, 1) << "and drawn back to front";
}

TEST(UiTextDrawing, NoTextEngineOrNoRendererDrawsNothingAndDestroyFreesTheTexture) {
    TextBox f;
    size_t withText = f.backend.GetRenderer().LiveTextures();
    f.scene.Destroy(&f.rect->Object());
    f.Step();
    EXPECT_EQ(f.backend.GetRenderer().LiveTextures(), withText - 1);

    // A plain UiFixture sets no text engine, so this text has nothing to render it.
    UiFixture g;
    RectTransform* r = RectTransform::Create(&g.root->Object(), "Text");
    r->Object().AddComponent<UiText>()->SetText("no engine");
    g.Step();
    EXPECT_EQ(g.ui->QuadCount(), 0u);
    CountingTextEngine engine;
    g.scene.GetServices().text = &engine;
    // Kept aside because the full step further down needs the renderer back.
    Renderer* renderer = g.scene.GetServices().renderer;
    g.scene.GetServices().renderer = nullptr;
    // Called directly instead of through a whole frame, so that just the geometry build meets the
    // absent renderer.
    g.ui->LayoutAndBuildGeometry();
    EXPECT_EQ(engine.renders, 0) << "nothing to draw into, nothing rendered";
    g.scene.GetServices().renderer = renderer;
    g.Step();
    // The text skipped earlier is still due and is rendered once both engine and renderer are
    // there.
    EXPECT_EQ(engine.renders, 1);
    g.scene.GetServices().text = nullptr;
}

TEST(UiTextDrawing, BestFitShrinksALongTextToItsBoxAndNoFurther) {
    TextBox f;  // 300 units wide, 60 high; the engine takes half an em per byte
    f.text->SetFontSize(40);
    f.text->SetBestFit(10);
    struct Case {
        const char* text;
        int fontPx;  // what the engine was asked to draw at
    };
    // The last text has 70 bytes and needs 350 units even at size 10. It stays too wide for the
    // box, but the size stops at the least one allowed.
    for (const Case& c : {Case{"Hello", 40},                 // 100 wide at 40: fits
                          Case{"Twenty letters long!", 30},  // 20 bytes: 300 / 10 = 30
                          Case{"A label far too long for any box of this width, even at the least size", 10}}) {
        f.text->SetText(c.text);
        f.Step();
        EXPECT_EQ(f.engine.lastFontPx, c.fontPx) << c.text;
        EXPECT_FLOAT_EQ(f.text->RenderedFontSize(), static_cast<float>(c.fontPx)) << c.text;
    }
    // Without best fit the asked size stays, whatever the text.
    f.text->SetBestFit(0);
    // The overlong text is still set, so a return to 40 comes from switching best fit off and not
    // from a shorter text.
    f.Step();
    EXPECT_EQ(f.engine.lastFontPx, 40);
}
