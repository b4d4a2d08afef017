// The interface kit: icons resampled to the size they are drawn at, the rounded fill that
// follows a filled image, placements mirrored for a right-to-left page, buttons whose icon and
// face let the press through to the button, and a kit without its pictures.
#include "game/UiKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/EventManager.h"
#include "engine/headless/LogCapture.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/UiFixture.h"
#include "engine/ui/UiMeshBuilder.h"
#include "engine/ui/UiText.h"
#include "uikit/MyButton.h"

namespace {

// The pixels run row by row and must number w times h; nothing here checks it, so each caller
// keeps the two in step.
Texture Picture(int w, int h, std::vector<Color> pixels) {
    Texture t;
    t.name = "picture";
    t.width = w;
    t.height = h;
    t.pixels = std::move(pixels);
    return t;
}

// The colours are pure channels, so an expected average shows directly how much of each old pixel
// went into it. CLEAR is black under its zero alpha: an average that ignored alpha would come out
// visibly darker.
constexpr Color RED{1, 0, 0, 1};
constexpr Color GREEN{0, 1, 0, 1};
constexpr Color BLUE{0, 0, 1, 1};
constexpr Color CLEAR{0, 0, 0, 0};

// A bare rectangle of the fixture's canvas at (x, y), for the kit to dress.
RectTransform* Bare(UiFixture& f, const std::string& name, float x, float y, float w, float h) {
    // With both anchors and the pivot at the parent's origin corner, the anchored position is the
    // rectangle's own corner and the size delta is its full size. Other anchors would make the
    // size delta relative to the parent.
    RectTransform* r = RectTransform::Create(&f.root->Object(), name);
    r->SetAnchors({0, 0}, {0, 0});
    r->SetPivot({0, 0});
    r->SetAnchoredPosition({x, y});
    r->SetSizeDelta({w, h});
    return r;
}

// Thirds have no exact float form, so each channel is compared within a small tolerance instead of
// for equality.
void ExpectColor(const Color& got, const Color& want, const std::string& what) {
    EXPECT_NEAR(got.r, want.r, 1e-5) << what;
    EXPECT_NEAR(got.g, want.g, 1e-5) << what;
    EXPECT_NEAR(got.b, want.b, 1e-5) << what;
    EXPECT_NEAR(got.a, want.a, 1e-5) << what;
}

// The expected colours are listed in the same row order as the result's pixels, width times height
// of them.
struct ResampleCase {
    const char* name;
    Texture picture;
    int width, height;
    std::vector<Color> want;
};

}  // namespace

// A new pixel's alpha is the plain average of the area under it, while its colour is averaged by
// area times alpha. Red beside clear gives alpha (1 + 0) / 2 = 0.5 and colour 1 / 1 = full red.
// Three pixels to two means each new one spans 1.5 old ones, so the first is 1 / 1.5 red and 0.5 /
// 1.5 green. Where the total alpha is zero there is no colour to weigh, and the result is white
// with zero alpha; an empty picture gives the same.
TEST(UiKitResample, EveryNewPixelAveragesThePartOfThePictureUnderItWeightedByAlpha) {
    const ResampleCase cases[] = {
        {"halved, opaque", Picture(2, 2, {RED, RED, BLUE, BLUE}), 1, 1, {{0.5f, 0, 0.5f, 1}}},
        // A transparent neighbour thins the edge but lends it no colour.
        {"an edge", Picture(2, 1, {RED, CLEAR}), 1, 1, {{1, 0, 0, 0.5f}}},
        // Three to two: each new pixel takes one whole old pixel and half of the middle one.
        {"a third smaller",
         Picture(3, 1, {RED, GREEN, BLUE}),
         2,
         1,
         {{2.0f / 3, 1.0f / 3, 0, 1}, {0, 1.0f / 3, 2.0f / 3, 1}}},
        {"grown", Picture(1, 1, {GREEN}), 2, 2, {GREEN, GREEN, GREEN, GREEN}},
        {"all transparent", Picture(2, 2, {CLEAR, CLEAR, CLEAR, CLEAR}), 1, 1, {{1, 1, 1, 0}}},
        {"no picture", Picture(0, 0, {}), 2, 1, {{1, 1, 1, 0}, {1, 1, 1, 0}}},
    };
    for (const ResampleCase& c : cases) {
        Texture t = UiKit::Resampled(c.picture, c.width, c.height, "small");
        // These assertions end the test on a wrong size, before the loop below could index past
        // the end of the pixels.
        ASSERT_EQ(t.width, c.width) << c.name;
        ASSERT_EQ(t.height, c.height) << c.name;
        ASSERT_EQ(t.pixels.size(), c.want.size()) << c.name;
        EXPECT_EQ(t.name, "small");
        for (size_t i = 0; i < c.want.size(); ++i) {
            ExpectColor(t.pixels[i], c.want[i],
                        std::string(c.name) + " pixel " + std::to_string(i));
        }
    }
}

TEST(UiKitIcons, IconsComeAtTheAskedPixelSizesAndTheRoundedRectangleIsSliced) {
    LogCapture log;
    SpriteAtlas atlas(nullptr);
    UiKit kit(atlas, std::string(STITCH_ASSETS_DIR) + "/ui/icons", UiKit::Sizes{32, 40, 20});
    // Extra icons are added before Build. The fractional size 45.4 must come out as a whole 45
    // pixels, under the new name and not the picture's.
    SpritePtr star = kit.AddIcon("star", 45.4f, "star_large");
    EXPECT_EQ(kit.AddIcon("no-such-icon", 40, "x"), nullptr);
    EXPECT_EQ(kit.Rounded(), nullptr) << "sliced only once the atlas is built";
    kit.Build();
    struct Want {
        const char* name;
        int side;
    };
    // The pen and menu follow the first of the sizes given above, circle the second and
    // circle_small the third; the rounded rectangle and the confetti have sizes that match none of
    // them.
    for (const Want& want :
         {Want{"pen", 32}, Want{"menu", 32}, Want{"circle", 40}, Want{"circle_small", 20},
          Want{"star_large", 45}, Want{"rounded_rect", 64}, Want{"confetti", 16}}) {
        SpritePtr sprite = kit.Icon(want.name);
        ASSERT_TRUE(sprite) << want.name;
        EXPECT_EQ(sprite->width, want.side) << want.name;
        EXPECT_EQ(sprite->height, want.side) << want.name;
    }
    // Pointer equality: the sprite handed out before Build is the very one the kit returns
    // afterwards, so callers may keep it.
    EXPECT_EQ(kit.Icon("star_large"), star);
    ASSERT_TRUE(kit.Rounded());
    // The sliced sprite is a separate object from the plain "rounded_rect" one; putting borders on
    // a shared sprite would fail the zero-border check below.
    EXPECT_EQ(kit.Rounded()->borderLeft, UiKit::ROUNDED_BORDER);
    EXPECT_EQ(kit.Rounded()->borderTop, UiKit::ROUNDED_BORDER);
    EXPECT_EQ(kit.Icon("rounded_rect")->borderLeft, 0) << "the plain sprite stays as it is";
    // The count covers the failed AddIcon too: an unknown name is answered with null alone,
    // without a warning.
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

// Missing pictures cost a warning but not an error, and a button still gets all its parts: its
// icon component exists and merely holds no sprite, so callers need no null check on the parts.
TEST(UiKitIcons, WithoutItsPicturesTheKitWarnsAndBuildsPlainShapes) {
    LogCapture log;
    UiFixture f;
    SpriteAtlas atlas(nullptr);
    UiKit kit(atlas, "/no/such/folder", UiKit::Sizes{});
    kit.Build();
    EXPECT_GT(log.Count(LogLevel::Warning), 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_EQ(kit.Icon("pen"), nullptr);
    EXPECT_EQ(kit.Rounded(), nullptr);
    UiKit::Button b = kit.IconButton(Bare(f, "Button", 0, 0, 100, 100), "pen", UiKit::ButtonLook{});
    ASSERT_TRUE(b.button && b.face && b.icon);
    EXPECT_EQ(b.icon->GetSprite(), nullptr);
    // A frame has to run before the mesh holds anything to count.
    f.Step();
    EXPECT_GT(f.ui->Mesh().QuadCount(), 0u) << "the face still draws its colour";
}

namespace {

// A 400 x 100 filled image at (100, 100) that draws nothing, with a rounded fill over it whose
// borders are 20 pixels (a 30-pixel sprite with 10-pixel borders at corner scale 2).
struct FillFixture {
    UiFixture f;
    UiImage* source = nullptr;
    UiKit::RoundedFill* fill = nullptr;

    FillFixture() {
        RectTransform* bar = f.Box("Bar", 100, 100, 400, 100);
        source = bar->Object().GetComponent<UiImage>();
        // Zero alpha keeps the source's own quads out of the mesh, so every quad counted below
        // belongs to the rounded fill.
        source->SetColor({1, 1, 1, 0});
        source->SetType(UiImage::Type::Filled);
        RectTransform* thread = RectTransform::Create(&bar->Object(), "Thread");
        // The fill covers the same 400 pixels as its source, so a fill amount turns straight into
        // pixels: 0.5 is 200.
        thread->StretchToParent();
        auto sprite = std::make_shared<Sprite>(Sprite::Whole(5, 30, 30));
        sprite->borderLeft = sprite->borderRight = sprite->borderBottom = sprite->borderTop = 10;
        fill = thread->Object().AddComponent<UiKit::RoundedFill>();
        fill->Wire(source, sprite, 2);
    }
    // Left and right edges of every quad drawn.
    std::vector<std::pair<float, float>> Columns() {
        // Each quad is four vertices in a row, and the first and third are opposite corners, so
        // their x values are its two sides. A sliced image yields the same column once for each of
        // its rows.
        f.Step();
        std::vector<std::pair<float, float>> columns;
        const auto& v = f.ui->Mesh().Vertices();
        for (size_t i = 0; i + 3 < v.size(); i += 4) {
            columns.push_back({v[i].position.x, v[i + 2].position.x});
        }
        return columns;
    }
};

struct RoundedFillCase {
    float amount;
    UiImage::FillOrigin origin;
    size_t quads;
    float x0, x1;   // the fill's extent
    float leftEnd;  // width of its left end
};

}  // namespace

// Nine quads are three columns by three rows. An amount of 0.25 from the right is 100 of 400
// pixels, so it spans 400 to 500. At 0.05 the fill is 20 pixels wide, less than the 20 + 20 its
// ends want, so each end shrinks to 10 and the empty middle column is dropped, leaving two columns
// by three rows.
TEST(UiKitRoundedFill, FollowsTheSourcesFillFromItsEdgeAndKeepsItsRoundEnds) {
    const RoundedFillCase cases[] = {
        {1, UiImage::FillOrigin::Left, 9, 100, 500, 20},
        {0.5f, UiImage::FillOrigin::Left, 9, 100, 300, 20},
        {0.25f, UiImage::FillOrigin::Right, 9, 400, 500, 20},
        // Shorter than its two ends: they squeeze evenly and the middle column goes.
        {0.05f, UiImage::FillOrigin::Left, 6, 100, 120, 10},
        {0, UiImage::FillOrigin::Left, 0, 0, 0, 0},
    };
    for (const RoundedFillCase& c : cases) {
        // A fresh fixture for each case keeps one case's amount and origin from reaching the next.
        FillFixture x;
        x.source->SetFillAmount(c.amount);
        x.source->SetFillOrigin(c.origin);
        auto columns = x.Columns();
        ASSERT_EQ(columns.size(), c.quads) << c.amount << " (the source draws nothing)";
        if (c.quads == 0) {
            continue;
        }
        float lo = columns[0].first, hi = columns[0].second;
        for (auto [a, b] : columns) {
            lo = std::min(lo, a);
            hi = std::max(hi, b);
        }
        EXPECT_FLOAT_EQ(lo, c.x0) << c.amount;
        EXPECT_FLOAT_EQ(hi, c.x1) << c.amount;
        // This relies on the first quad drawn being in the left column, whichever edge the fill
        // starts from.
        EXPECT_FLOAT_EQ(columns[0].second - columns[0].first, c.leftEnd) << c.amount;
    }
}

// The amount counts only while the source's type is Filled. Here 0.3 would cut the width to 120
// pixels, yet the whole 400 must come back; with no source at all the result is the same.
TEST(UiKitRoundedFill, WithoutAFilledSourceItDrawsWhole) {
    FillFixture x;
    x.source->SetType(UiImage::Type::Simple);
    x.source->SetFillAmount(0.3f);
    EXPECT_EQ(x.fill->FilledRect({0, 0, 400, 100}), (UiRect{0, 0, 400, 100}));
    x.fill->Wire(nullptr, nullptr, 1);
    auto columns = x.Columns();
    ASSERT_EQ(columns.size(), 1u) << "no sprite: one plain quad";
    EXPECT_FLOAT_EQ(columns[0].first, 100);
    EXPECT_FLOAT_EQ(columns[0].second, 500);
}

namespace {

// The first row of fields is what the caller asks for; the second is what a right-to-left kit must
// make of it.
struct MirrorCase {
    Vec2 anchorMin, anchorMax, pivot, position;
    Vec2 mirroredMin, mirroredMax, mirroredPivot, mirroredPosition;
};

}  // namespace

// Mirroring replaces x by 1 - x in anchors and pivot, negates the x position and leaves y alone.
// The anchors also trade places: 0.2 to 0.5 becomes 0.5 to 0.8, since flipping each in place would
// put the minimum above the maximum. A full stretch with a centred pivot maps onto itself.
TEST(UiKitPlacement, ARightToLeftKitMirrorsAnchorsPivotPositionAndTextSides) {
    const MirrorCase cases[] = {
        {{0, 1}, {0, 1}, {0, 0.5f}, {20, -10}, {1, 1}, {1, 1}, {1, 0.5f}, {-20, -10}},
        {{0.2f, 0}, {0.5f, 1}, {0.25f, 0}, {0, 5}, {0.5f, 0}, {0.8f, 1}, {0.75f, 0}, {0, 5}},
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}},
    };
    LogCapture log;  // the kits have no pictures
    UiFixture f;
    SpriteAtlas atlas(nullptr);
    UiKit ltr(atlas, "", UiKit::Sizes{}, false);
    UiKit rtl(atlas, "", UiKit::Sizes{}, true);
    for (const MirrorCase& c : cases) {
        RectTransform* a =
            ltr.Place(f.root, "A", c.anchorMin, c.anchorMax, c.pivot, c.position, {10, 10});
        RectTransform* b =
            rtl.Place(f.root, "B", c.anchorMin, c.anchorMax, c.pivot, c.position, {10, 10});
        EXPECT_EQ(a->AnchorMin(), c.anchorMin);
        EXPECT_EQ(a->AnchoredPosition(), c.position);
        EXPECT_EQ(b->AnchorMin(), c.mirroredMin);
        EXPECT_EQ(b->AnchorMax(), c.mirroredMax);
        EXPECT_EQ(b->Pivot(), c.mirroredPivot);
        EXPECT_EQ(b->AnchoredPosition(), c.mirroredPosition);
    }
    const TextAlign sides[][2] = {{TextAlign::Left, TextAlign::Right},
                                  {TextAlign::Right, TextAlign::Left},
                                  {TextAlign::Center, TextAlign::Center}};
    // Left and right swap only in the right-to-left kit, and centred text stays centred in both.
    for (auto [given, shown] : sides) {
        EXPECT_EQ(rtl.Text(rtl.Fill(f.root, "T"), "x", 10, UiKit::INK, given)->Style().align,
                  shown);
        EXPECT_EQ(ltr.Text(ltr.Fill(f.root, "T"), "x", 10, UiKit::INK, given)->Style().align,
                  given);
    }
}

// The button spans 100 to 300 both ways and its 120-pixel icon 140 to 260, so the first tap lands
// on the icon and the second on the face alone.
TEST(UiKitButtons, ATapOnTheIconOrTheFaceClicksTheButton) {
    LogCapture log;
    UiFixture f;
    f.scene.CreateObject("Events")->AddComponent<EventManager>();  // the button's sounds
    SpriteAtlas atlas(nullptr);
    UiKit kit(atlas, std::string(STITCH_ASSETS_DIR) + "/ui/icons", UiKit::Sizes{});
    kit.Build();
    RectTransform* r = Bare(f, "Button", 100, 100, 200, 200);
    UiKit::ButtonLook look;
    look.iconSize = 120;
    UiKit::Button b = kit.IconButton(r, "pen", look);
    ASSERT_TRUE(b.button && b.face && b.icon);
    // Neither picture may be a hit target, or it could take the press in place of the button it
    // decorates.
    EXPECT_FALSE(b.face->IsHitTarget());
    EXPECT_FALSE(b.icon->IsHitTarget());
    int clicks = 0;
    b.button->onClick.AddListener([&clicks] { ++clicks; });
    f.Step();
    f.Tap({200, 200});  // the icon's middle
    f.Tap({110, 190});  // the face, off the icon
    // One click for each tap: if the icon swallowed its press, the count would stop at 1.
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}
