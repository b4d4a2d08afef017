// The game screen's looks in the real binary, on a phone-shaped window and mirrored for Arabic:
// the heart (--open 0:0, whose first colour is white) shows every palette swatch with an edge
// that stands out from the light strip, white included, and the empty progress bar still reads
// on the cloth. Positions come from --report-layout.
#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "E2eRunner.h"

namespace {

using e2e::Outcome;
using e2e::Rgb;

struct Box {
    int x = 0, y = 0, w = 0, h = 0;
};

struct Layout {
    std::vector<Rgb> colours;
    std::vector<Box> entries;
    Box progress;
};

// The last block the game logged with --report-layout.
Layout LastLayout(const std::string& log) {
    Layout last, now;
    std::istringstream lines(log);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string level, tag, kind;
        words >> level >> tag >> kind;
        if (tag != "Layout:") {
            continue;
        }
        if (kind == "colour") {
            int index = 0;
            std::string hex;
            Box b;
            words >> index >> hex >> b.x >> b.y >> b.w >> b.h;
            const unsigned long rgb = std::stoul(hex, nullptr, 16);
            now.colours.push_back({static_cast<int>(rgb >> 16), static_cast<int>(rgb >> 8 & 255),
                                   static_cast<int>(rgb & 255)});
            now.entries.push_back(b);
        } else if (kind == "progress") {
            words >> now.progress.x >> now.progress.y >> now.progress.w >> now.progress.h;
        } else if (kind == "end") {
            last = now;
            now = Layout{};
        }
    }
    return last;
}

Rgb At(const std::shared_ptr<const Texture>& shot, int x, int y) {
    const Color& c =
        shot->GetPixel(std::clamp(x, 0, shot->width - 1), std::clamp(y, 0, shot->height - 1));
    return {static_cast<int>(c.r * 255 + 0.5f), static_cast<int>(c.g * 255 + 0.5f),
            static_cast<int>(c.b * 255 + 0.5f)};
}

int Distance(Rgb a, Rgb b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

class GameScreenRun : public e2e::Stitchbook, public ::testing::WithParamInterface<const char*> {};

}  // namespace

TEST_P(GameScreenRun, EverySwatchStandsOutFromTheStripAndTheEmptyBarFromTheCloth) {
    const std::string script = (out / "look.txt").string();
    std::ofstream(script) << "wait 1.5\nscreenshot look\nquit\n";
    Outcome run = Start({"--open", "0:0", "--report-layout", "--size", "540x960", "--lang",
                         GetParam(), "--script", script});
    ASSERT_EQ(run.exitCode, 0) << run.log;
    EXPECT_EQ(run.Count("[error]"), 0) << run.log;
    const Layout layout = LastLayout(run.log);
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
