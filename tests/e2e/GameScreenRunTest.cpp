// The game screen's looks in the real binary, on a phone-shaped window and mirrored for Arabic:
// the heart (--open 0:0, whose first colour is white) shows every palette swatch with an edge
// that stands out from the light strip, white included, and the empty progress bar still reads
// on the cloth. Positions come from --report-layout.
#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ReportedLayout.h"

namespace {

using e2e::At;
using e2e::Box;
using e2e::Distance;
using e2e::Outcome;
using e2e::Rgb;

class GameScreenRun : public e2e::Stitchbook, public ::testing::WithParamInterface<const char*> {};

}  // namespace

TEST_P(GameScreenRun, EverySwatchStandsOutFromTheStripAndTheEmptyBarFromTheCloth) {
    const std::string script = (out / "look.txt").string();
    std::ofstream(script) << "wait 1.5\nscreenshot look\nquit\n";
    Outcome run = Start({"--open", "0:0", "--report-layout", "--size", "540x960", "--lang",
                         GetParam(), "--script", script});
    ASSERT_EQ(run.exitCode, 0) << run.log;
    EXPECT_EQ(run.Count("[error]"), 0) << run.log;
    const std::vector<e2e::BoardLayout> layouts = e2e::LayoutsIn(run.log);
    ASSERT_FALSE(layouts.empty()) << run.log;
    const e2e::BoardLayout& layout = layouts.back();
    ASSERT_EQ(layout.entries.size(), 3u) << run.log;
    ASSERT_EQ(layout.colours[0].r + layout.colours[0].g + layout.colours[0].b, 3 * 255)
        << "the heart's first colour is white";
    auto shot = Shot("look.png");
    ASSERT_TRUE(shot);

    // Along each entry's middle line, from its edge to a third of the way in (clear of the
    // label), some pixel must differ clearly from the strip just outside the entry.
    for (size_t i = 0; i < layout.entries.size(); ++i) {
        const Box& b = layout.entries[i];
        const int y = b.y + b.h / 2;
        const Rgb strip = At(shot, b.x - 3, y);
        int strongest = 0;
        for (int x = b.x; x < b.x + b.w / 3; ++x) {
            strongest = std::max(strongest, Distance(At(shot, x, y), strip));
        }
        EXPECT_GT(strongest, 60) << "colour " << i << " blends into the strip";
    }

    // The empty bar: its middle, away from the star and the percentage, against the cloth
    // just above the bar.
    const Box& bar = layout.progress;
    ASSERT_GT(bar.w, 0) << run.log;
    const bool mirrored = std::string(GetParam()) == "ar";
    const int x = bar.x + (mirrored ? bar.w / 4 : bar.w * 3 / 4);
    EXPECT_GT(Distance(At(shot, x, bar.y + bar.h / 2), At(shot, x, bar.y + bar.h + 6)), 150)
        << "the empty track reads on the cloth";
}

INSTANTIATE_TEST_SUITE_P(looks, GameScreenRun, ::testing::Values("en", "ar"),
                         [](const ::testing::TestParamInfo<const char*>& param) {
                             return std::string(param.param);
                         });
