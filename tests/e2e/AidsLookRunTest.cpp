// The player aids' looks in the real binary, in a phone-shaped and a desktop-shaped window: a
// first run reads where the heart's cells and palette are; a second one picks the second colour
// with the highlight on (the default) and shows its cells marked in blue and every other cell
// still grey, the palette counts shown; a third one does the same in symbol mode (switched on in
// the aids settings file) and its cells show one ink pattern per colour, different from the
// letters of the second run.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ReportedLayout.h"

namespace {

using e2e::At;
using e2e::BoardLayout;
using e2e::LayoutsIn;
using e2e::Outcome;
using e2e::Point;
using e2e::Rgb;

bool IsGrey(Rgb c) {
    return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) < 14;
}

bool IsMarked(Rgb c) {
    return c.b > c.r + 60 && c.b > c.g + 20;
}

// The ink of a cell's label: a grid of samples over the cell's middle, each set where it differs
// clearly from the cell's own square near its corner.
std::string InkOf(const std::shared_ptr<const Texture>& shot, const BoardLayout& board, int cx,
                  int cy) {
    constexpr int N = 8;
    const double x0 = board.CellX(cx);
    const double y0 = board.CellY(cy);
    const Rgb square = At(shot, x0 - board.step * 0.4, y0 + board.step * 0.4);
    std::string ink;
    for (int j = 0; j < N; ++j) {
        for (int i = 0; i < N; ++i) {
            const double dx = (i + 0.5) / N - 0.5;
            const double dy = (j + 0.5) / N - 0.5;
            const Rgb c = At(shot, x0 + dx * board.step * 0.7, y0 + dy * board.step * 0.7);
            ink.push_back(e2e::Distance(c, square) > 80 ? '#' : '.');
        }
    }
    return ink;
}

int Differences(const std::string& a, const std::string& b) {
    int n = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        n += a[i] != b[i] ? 1 : 0;
    }
    return n;
}

struct Shape {
    const char* name;
    const char* size;
};

void PrintTo(const Shape& shape, std::ostream* os) {
    *os << shape.name;
}

class AidsLookRun : public e2e::Stitchbook, public ::testing::WithParamInterface<Shape> {
protected:
    Outcome Play(const std::string& name, const std::string& text, const std::string& aids) {
        std::string path = (out / name).string();
        std::ofstream(path) << text;
        std::filesystem::create_directories(out / "data");
        std::ofstream(out / "data" / "aids.json") << aids;
        return Start(
            {"--open", "0:0", "--report-layout", "--size", GetParam().size, "--script", path});
    }
};

TEST_P(AidsLookRun, highlight_and_symbol_mode_show_on_the_board) {
    Outcome look = Play("look.txt", "wait 1.5\nquit\n", "{}");
    ASSERT_EQ(look.exitCode, 0) << look.log;
    const std::vector<BoardLayout> looked = LayoutsIn(look.log);
    ASSERT_FALSE(looked.empty()) << look.log;
    const BoardLayout board = looked.back();
    ASSERT_GE(board.colours.size(), 3u);

    std::ostringstream s;
    s << "wait 1.0\ntap " << Point(board.entries[1].Cx(), board.entries[1].Cy()) << "\n";
    s << "wait 0.6\nscreenshot aid\nquit\n";
    Outcome lit = Play("highlight.txt", s.str(), "{\"highlight\": true}");
    ASSERT_EQ(lit.exitCode, 0) << lit.log;
    EXPECT_EQ(lit.Count("[error]"), 0) << lit.log;
    const auto highlight = Shot("aid.png");
    ASSERT_TRUE(highlight);
    std::filesystem::copy_file(out / "aid.png", out / "highlight.png",
                               std::filesystem::copy_options::overwrite_existing);

    int marked = 0, others = 0;
    for (int cy = 0; cy < board.h; ++cy) {
        for (int cx = 0; cx < board.w; ++cx) {
            const int want = board.Want(cx, cy);
            if (want < 0) {
                continue;
            }
            // Near the corner, clear of the label.
            const Rgb c = At(highlight, board.CellX(cx) - board.step * 0.35,
                             board.CellY(cy) + board.step * 0.35);
            if (want == 1) {
                EXPECT_TRUE(IsMarked(c))
                    << "cell " << cx << "," << cy << ": " << c.r << " " << c.g << " " << c.b;
                ++marked;
            } else {
                EXPECT_TRUE(IsGrey(c)) << "cell " << cx << "," << cy;
                ++others;
            }
        }
    }
    EXPECT_GT(marked, 0);
    EXPECT_GT(others, 0);

    Outcome symbols = Play("symbols.txt", s.str(), "{\"symbols\": true}");
    ASSERT_EQ(symbols.exitCode, 0) << symbols.log;
    const auto symbolShot = Shot("aid.png");
    ASSERT_TRUE(symbolShot);
    std::filesystem::copy_file(out / "aid.png", out / "symbols.png",
                               std::filesystem::copy_options::overwrite_existing);
    // One cell of each colour: its ink is its colour's, and no two colours share one.
    std::vector<std::string> inkOf(board.colours.size());
    std::vector<std::string> letterOf(board.colours.size());
    for (int cy = 0; cy < board.h; ++cy) {
        for (int cx = 0; cx < board.w; ++cx) {
            const int want = board.Want(cx, cy);
            if (want < 0) {
                continue;
            }
            const std::string ink = InkOf(symbolShot, board, cx, cy);
            std::string& first = inkOf[static_cast<size_t>(want)];
            if (first.empty()) {
                first = ink;
                letterOf[static_cast<size_t>(want)] = InkOf(highlight, board, cx, cy);
            } else {
                EXPECT_LE(Differences(first, ink), 6) << "cell " << cx << "," << cy;
            }
        }
    }
    for (size_t a = 0; a < inkOf.size(); ++a) {
        EXPECT_GE(std::count(inkOf[a].begin(), inkOf[a].end(), '#'), 4) << "colour " << a;
        EXPECT_GE(Differences(inkOf[a], letterOf[a]), 6) << "colour " << a << " shows its letter";
        for (size_t b = a + 1; b < inkOf.size(); ++b) {
            EXPECT_GE(Differences(inkOf[a], inkOf[b]), 6) << "colours " << a << " and " << b;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(aids, AidsLookRun,
                         ::testing::Values(Shape{"Phone", "540x960"}, Shape{"Desktop", "1280x720"}),
                         [](const ::testing::TestParamInfo<Shape>& param) {
                             return std::string(param.param.name);
                         });

}  // namespace
