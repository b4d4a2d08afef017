// The UI gallery on the headless backend, played through real pointer dispatch: its arrangement
// for phone and desktop windows, the live buttons and what they raise and play, the slider and
// its fills, the celebration through the game's own confetti path, the mirrored page, the
// section jumps, and a gallery without its assets.
#include "game/GalleryScene.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/Scene.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/headless/LogCapture.h"
#include "engine/render/ParticleEffect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiSystem.h"
#include "game/GalleryScreen.h"
#include "input/MainCamera.h"
#include "support/TempFolder.h"

namespace {

// Builds the gallery in a window of the backend's default size and steps one frame, so rectangles
// can be read at once. The language is set before the gallery is built, since the page is arranged
// for it from the start. The gallery is declared last and so destroyed first, before the backend
// and scene it uses.
struct GalleryFixture {
    LogCapture log;
    TempFolder data;
    Scene scene;
    HeadlessBackend backend;
    std::optional<GalleryScene> gallery;

    explicit GalleryFixture(const std::string& language = "en",
                            const std::string& assets = STITCH_ASSETS_DIR)
        : backend(scene, data.Path(), assets) {
        backend.GetPlatform().language = language;
        gallery.emplace(scene);
        Step();
    }
    GalleryScreen& Screen() { return *gallery->screen; }
    void Step() { backend.Step(1.0f / 60.0f); }
    void Steps(int n) { backend.Steps(n, 1.0f / 60.0f); }
    // An unknown name fails the test but returns an empty rectangle, so the remaining checks still
    // run. The result is a copy: after a resize or a scroll it must be read again.
    UiRect Rect(const std::string& name) {
        RectTransform* r = Screen().Find(name);
        EXPECT_TRUE(r) << name;
        return r ? r->ScreenRect() : UiRect{};
    }
    Vec2 Centre(const std::string& name) {
        UiRect r = Rect(name);
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    // Press and release get a frame each, so the button sees both as separate events.
    void Tap(const std::string& name) {
        Vec2 at = Centre(name);
        backend.FingerDown(1, at);
        Step();
        backend.FingerUp(1, at);
        Step();
    }
    // Counts from the start of the fixture, so the numbers add up over all the taps of a test.
    int Played(const std::string& clip) {
        int n = 0;
        for (const HeadlessAudio::Play& p : backend.GetAudio().Plays()) {
            n += p.clip == clip ? 1 : 0;
        }
        return n;
    }
};

bool Inside(const UiRect& inner, const UiRect& outer) {
    return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f &&
           inner.x + inner.width <= outer.x + outer.width + 0.5f &&
           inner.y + inner.height <= outer.y + outer.height + 0.5f;
}

}  // namespace

TEST(Gallery, OneColumnOnAPhoneTwoOnADesktopAndEveryPanelInsideThePage) {
    GalleryFixture f;
    EXPECT_EQ(f.Screen().Columns(), 1);
    UiRect buttons = f.Rect("panel-buttons"), tiles = f.Rect("panel-tiles");
    EXPECT_FLOAT_EQ(buttons.x, tiles.x) << "one column";
    // Screen y grows upwards, so the greater y is the panel higher on the page.
    EXPECT_GT(buttons.y, tiles.y) << "the buttons come first";

    f.backend.SetScreenSize(1280, 800);
    // The new arrangement is read after a frame has run with the new window size.
    f.Step();
    EXPECT_EQ(f.Screen().Columns(), 2);
    buttons = f.Rect("panel-buttons");
    tiles = f.Rect("panel-tiles");
    UiRect texts = f.Rect("panel-texts");
    EXPECT_LT(buttons.x + buttons.width, tiles.x) << "side by side";
    EXPECT_FLOAT_EQ(buttons.x, texts.x) << "the texts under the buttons";
    // With y growing upwards, a panel's top edge is y plus height. Comparing tops rather than y
    // lets the two panels differ in height.
    EXPECT_FLOAT_EQ(buttons.y + buttons.height, tiles.y + tiles.height) << "both start at the top";
    for (const char* probe :
         {"pen", "hand", "sound", "counter", "sample-rest", "sample-disabled"}) {
        EXPECT_TRUE(Inside(f.Rect(probe), buttons)) << probe;
    }
    for (const char* probe : {"text-en", "text-ar"}) {
        EXPECT_TRUE(Inside(f.Rect(probe), texts)) << probe;
    }
    EXPECT_EQ(f.log.Count(LogLevel::Error), 0);
}

TEST(Gallery, TheLiveButtonsSwitchToolsCountAndSwitchTheSoundWithTheirSounds) {
    GalleryFixture f;
    EXPECT_TRUE(f.Screen().IsPenSelected());
    f.Tap("hand");
    EXPECT_FALSE(f.Screen().IsPenSelected());
    f.Tap("pen");
    EXPECT_TRUE(f.Screen().IsPenSelected());
    f.Tap("counter");
    f.Tap("counter");
    EXPECT_EQ(f.Screen().TapCount(), 2);
    f.Tap("sound");
    EXPECT_FALSE(f.Screen().IsSoundOn());
    EXPECT_EQ(f.Played("toggle_off"), 1);
    // Five presses so far: hand, pen, counter twice and sound. The tap on the frozen sample below
    // must leave the number at five.
    EXPECT_EQ(f.Played("click_down"), 5) << "every press clicks";
    EXPECT_EQ(f.Played("click_up"), 5);
    // The frozen samples take no pointer.
    f.Tap("sample-rest");
    EXPECT_EQ(f.Played("click_down"), 5);
}

TEST(Gallery, TheSliderDrivesBothFillsFromTheirOwnEnds) {
    GalleryFixture f;
    // The section is brought into the window first, because a finger can only press the slider
    // where it is on the screen.
    ASSERT_TRUE(f.Screen().JumpTo("fills"));
    f.Step();
    UiRect slider = f.Rect("slider");
    ASSERT_GT(slider.y, 0) << "on the screen after the jump";
    // A press a quarter of the way along the track should set the value to about 0.25. The
    // tolerance covers the pixel position, while the fills must follow whatever value the slider
    // really took.
    Vec2 at{slider.x + slider.width * 0.25f, slider.y + slider.height / 2};
    f.backend.FingerDown(1, at);
    f.Step();
    f.backend.FingerUp(1, at);
    f.Step();
    EXPECT_NEAR(f.Screen().Slider()->Value(), 0.25f, 0.01f);
    EXPECT_FLOAT_EQ(f.Screen().FillLeft()->FillAmount(), f.Screen().Slider()->Value());
    EXPECT_FLOAT_EQ(f.Screen().FillRight()->FillAmount(), f.Screen().Slider()->Value());
    EXPECT_EQ(f.Screen().FillLeft()->GetFillOrigin(), UiImage::FillOrigin::Left);
    EXPECT_EQ(f.Screen().FillRight()->GetFillOrigin(), UiImage::FillOrigin::Right);
}

TEST(Gallery, CelebratingTakesTheGamesPathCameraConfettiAndWinningSound) {
    GalleryFixture f;
    ASSERT_TRUE(f.Screen().JumpTo("confetti"));
    f.Step();
    f.Tap("celebrate");
    ASSERT_TRUE(f.gallery->confetti->IsPlaying());
    const float maxZoom = f.gallery->mainCamera->MaxZoom();
    // A zoom of zero would make the expected position below meaningless, so it is ruled out first.
    ASSERT_GT(maxZoom, 0) << "the camera framed a picture at the start";
    // The confetti starts below the middle of the view, at twice the largest zoom: for a zoom of
    // 10, y is -20.
    EXPECT_EQ(f.gallery->confetti->Object().GetTransform().localPosition,
              (Vec3{0, -2 * maxZoom, -0.1f}));
    EXPECT_EQ(f.Played("win"), 1);
    // While it flies it is drawn a second time, last, over the page.
    f.backend.GetRenderer().KeepBatches(true);
    f.Step();
    const auto& batches = f.backend.GetRenderer().LastFrame().batches;
    ASSERT_FALSE(batches.empty());
    // Each particle is a quad of four vertices, so 50 particles make a batch of 200. The same
    // count in the first and last batch shows the confetti drawn both under and over the page.
    const size_t particleVertices = 4 * f.gallery->confetti->Particles().size();
    EXPECT_EQ(batches.back().vertexCount, particleVertices);
    EXPECT_EQ(batches.front().vertexCount, particleVertices) << "and first, under it";
}

// Mirroring swaps more than positions: the slider runs from the other end and the first bar fills
// from the right, so value and picture still agree.
TEST(Gallery, ArabicMirrorsThePage) {
    GalleryFixture f("ar");
    EXPECT_TRUE(f.gallery->rightToLeft);
    EXPECT_GT(f.Rect("pen").x, f.Rect("hand").x);
    EXPECT_GT(f.Rect("sample-rest").x, f.Rect("sample-disabled").x);
    EXPECT_TRUE(f.Screen().Slider()->Reversed());
    EXPECT_EQ(f.Screen().FillLeft()->GetFillOrigin(), UiImage::FillOrigin::Right)
        << "the first bar grows from the reading start";
    f.backend.SetScreenSize(1280, 800);
    f.Step();
    EXPECT_GT(f.Rect("panel-buttons").x, f.Rect("panel-tiles").x) << "the first column is right";
}

TEST(Gallery, TheNumberKeysJumpToASectionAndTheWheelScrollsThePage) {
    GalleryFixture f;
    UiRect page = f.Rect("page");
    f.backend.KeyDown(Key::Digit2);
    f.Step();
    UiRect texts = f.Rect("panel-texts");
    // The panel's top edge must lie one margin below the page's top edge. With the page top at 900
    // and a margin of 20, it has to be within 1 of 880.
    EXPECT_NEAR(texts.y + texts.height, page.y + page.height - GalleryScreen::MARGIN, 1.0f)
        << "the texts start at the top";
    f.backend.KeyDown(Key::Digit5);
    f.Step();
    // Find still returns a switched-off panel, which is what lets its state be checked here.
    EXPECT_FALSE(f.Screen().Find("panel-buttons")->Object().ActiveSelf())
        << "far out of the window, the panel is switched off";
    f.backend.KeyDown(Key::Digit0);
    f.Step();
    // The frozen samples keep their own scale, so switching the panel off and on again must not
    // put them back to 1.
    EXPECT_FLOAT_EQ(f.Screen().Find("sample-highlighted")->LocalScale().x, 1.05f)
        << "back in the window, the frozen looks are back";
    EXPECT_FLOAT_EQ(f.Screen().Find("sample-pressed")->LocalScale().x, 0.88f);
    const float top = f.Rect("panel-buttons").y;
    // The pointer is placed over the page and a frame passes before the wheel turns. A negative
    // turn scrolls down, which moves the content up, so the panel's y grows.
    f.backend.MouseMove({270, 480});
    f.Step();
    f.backend.Wheel(-3);
    f.Step();
    EXPECT_GT(f.Rect("panel-buttons").y, top) << "the wheel moved the page";
}

TEST(Gallery, WithoutItsAssetsItWarnsAndStillShowsThePage) {
    // Declared before the fixture, so the folder outlives the gallery that was given it as its
    // assets.
    TempFolder empty;
    GalleryFixture f("en", empty.Path());
    EXPECT_GT(f.log.Count(LogLevel::Warning), 0);
    EXPECT_EQ(f.log.Count(LogLevel::Error), 0);
    f.Steps(3);
    // The buttons must work by their rectangles and state alone, with none of their pictures or
    // sounds to load.
    f.Tap("hand");
    EXPECT_FALSE(f.Screen().IsPenSelected());
}
