// Runs the real stitchbook binary with SDL's offscreen video driver and the dummy audio driver,
// as a player's session would, and checks what it drew and said.
#include <fstream>
#include <string>

#include "E2eRunner.h"

namespace {

namespace fs = std::filesystem;
using e2e::Outcome;
using e2e::Pixel;
using e2e::Rgb;
using Stitchbook = e2e::Stitchbook;

// The test pattern's colours, as the screenshot stores them (8 bits a channel).
const Rgb RED{230, 26, 26};
const Rgb GREEN{26, 204, 51};
const Rgb BLUE{26, 51, 230};
const Rgb YELLOW{242, 217, 26};
const Rgb MAGENTA{230, 26, 230};
const Rgb BLACK{0, 0, 0};

bool IsCheckerOrBackground(const std::shared_ptr<const Texture>& shot, int x, int y) {
    const Color& c = shot->GetPixel(x, y);
    return c.r > 0.6f && c.r < 0.9f && std::abs(c.r - c.g) < 0.02f && c.b > c.r;
}

}  // namespace

TEST_F(Stitchbook, AScriptedSessionDrawsWhatTheInputAsked) {
    Outcome run = Start({"--test-pattern", "--script", E2E_SCRIPTS_DIR "/pattern.txt",
                         "--screenshot", "final.png"});
    ASSERT_EQ(run.exitCode, 0) << run.log;

    // 540 x 960 at zoom 5: 96 pixels per world unit, the origin at (270, 480).
    auto start = Shot("start.png");
    ASSERT_TRUE(start);
    EXPECT_EQ(start->width, 540);
    EXPECT_EQ(start->height, 960);
    EXPECT_TRUE(Pixel(start, 126, 768, RED)) << "(-1.5, 3) is up and to the left";
    EXPECT_TRUE(Pixel(start, 414, 768, GREEN));
    EXPECT_TRUE(Pixel(start, 126, 192, BLUE));
    EXPECT_TRUE(Pixel(start, 414, 192, YELLOW));
    // The outline's bottom edge at y = -1 is exactly one row of pixels.
    EXPECT_TRUE(Pixel(start, 270, 384, BLACK));
    EXPECT_TRUE(IsCheckerOrBackground(start, 270, 383));
    EXPECT_TRUE(IsCheckerOrBackground(start, 270, 385));
    EXPECT_TRUE(IsCheckerOrBackground(start, 40, 40));

    // The mouse tap and the touch each put the marker under the pointer.
    auto tapped = Shot("tapped.png");
    EXPECT_TRUE(Pixel(tapped, 100, 300, MAGENTA));
    auto touched = Shot("touched.png");
    EXPECT_TRUE(Pixel(touched, 400, 700, MAGENTA));
    EXPECT_FALSE(Pixel(touched, 100, 300, MAGENTA));
    EXPECT_EQ(run.Count("Test pattern: press at 100,300"), 1);
    EXPECT_EQ(run.Count("Test pattern: touch 9 began at 400,700"), 1);
    EXPECT_EQ(run.Count("Test pattern: touch 9 ended at 400,700"), 1);

    // The pinch spread the fingers twice as far apart: zoom 2.5, 192 pixels per unit, so the
    // outline's bottom edge is at 480 - 192.
    auto pinched = Shot("pinched.png");
    EXPECT_TRUE(Pixel(pinched, 270, 288, BLACK));
    EXPECT_EQ(run.Count("Test pattern: touch 1 began at 220,480"), 1);
    EXPECT_EQ(run.Count("Test pattern: touch 2 ended at 370,480"), 1);
    // One wheel notch: zoom 2.25, 213.3 pixels per unit.
    auto wheeled = Shot("wheeled.png");
    EXPECT_TRUE(Pixel(wheeled, 270, 266, BLACK));
    EXPECT_EQ(run.Count("Test pattern: key 46"), 1) << "Escape";

    // The script's quit: one quit, the hook once, and the final screenshot of that frame.
    EXPECT_EQ(run.Count("Quitting: the script said quit"), 1);
    EXPECT_EQ(run.Count("Test pattern: quit hook ran"), 1);
    EXPECT_TRUE(fs::exists(out / "final.png"));
}

TEST_F(Stitchbook, AnyWindowSizeWorks) {
    Outcome run = Start(
        {"--test-pattern", "--size", "800x600", "--seconds", "0.1", "--screenshot", "wide.png"});
    ASSERT_EQ(run.exitCode, 0) << run.log;
    auto shot = Shot("wide.png");
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->width, 800);
    EXPECT_EQ(shot->height, 600);
    // 60 pixels per unit: (-1.5, 3) lands at (310, 480).
    EXPECT_TRUE(Pixel(shot, 310, 480, RED));
    EXPECT_TRUE(Pixel(shot, 490, 120, YELLOW));
}

TEST_F(Stitchbook, SigtermEndsTheRealLoopThroughTheQuitPath) {
    Outcome run = Start({"--test-pattern"}, "Renderer:", 0.5);
    EXPECT_EQ(run.exitCode, 0) << run.log;
    EXPECT_EQ(run.Count("Quitting: SIGTERM received"), 1) << run.log;
    EXPECT_EQ(run.Count("Test pattern: quit hook ran"), 1);
}

TEST_F(Stitchbook, ABadScriptIsRefusedWithItsLineNumber) {
    std::ofstream(out / "bad.txt") << "wait 0.1\ntap here 3\n";
    Outcome run = Start({"--script", (out / "bad.txt").string()});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.Count("bad.txt:2: 'here' is not a coordinate"), 1) << run.log;
}

// A level outside the catalogue is refused before the window opens, naming what exists.
TEST_F(Stitchbook, OpenOutsideTheCatalogueSaysWhatExists) {
    struct Case {
        const char* open;
        const char* says;
    };
    const Case cases[] = {
        {"99:0", "--open 99:0: there is no collection 99; the collections are 0 ("},
        {"0:999", "--open 0:999: collection 0 ("},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.open);
        Outcome run = Start({"--open", c.open});
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.log.find(c.says), std::string::npos) << run.log;
        EXPECT_EQ(run.log.find("Data folder"), std::string::npos) << "no game was started";
    }
}

TEST_F(Stitchbook, HelpListsTheFlags) {
    Outcome run = Start({"--help"});
    EXPECT_EQ(run.exitCode, 0);
    for (const char* flag : {"--script", "--screenshot", "--lang", "--headless", "--gallery"}) {
        EXPECT_GE(run.Count(std::string("  ") + flag + " "), 1) << flag;
    }
}
