// The UI gallery in the real binary (--gallery), in several languages and in a phone-shaped and
// a desktop-shaped window: a first run reads where the gallery put its elements (it logs their
// screen rectangles), a second one plays a session aimed at them, and its screenshots are
// probed: the buttons' colours, a pressed button, tapped buttons that changed state, ink in
// every language's line, a tile grid that scrolled under a drag, the confetti over the page.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "E2eRunner.h"

namespace {

namespace fs = std::filesystem;
using e2e::Outcome;
using e2e::Pixel;
using e2e::Rgb;

// The gallery's colours as the screenshot stores them.
const Rgb ROSE{214, 107, 102};
const Rgb ROSE_PALE{247, 224, 219};
const Rgb SAGE{107, 158, 133};
const Rgb MUSTARD{227, 179, 74};

struct Box {
    int x = 0, y = 0, w = 0, h = 0;
    int Cx() const { return x + w / 2; }
    int Cy() const { return y + h / 2; }
};
using Layout = std::map<std::string, Box>;

// The element rectangles the gallery logged, as they stood at each "Script: MARK" line.
std::map<std::string, Layout> LayoutsByMark(const std::string& log) {
    std::map<std::string, Layout> marks;
    Layout now;
    std::istringstream lines(log);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string level, tag, name;
        words >> level >> tag >> name;
        if (tag == "Script:") {
            marks[name] = now;
        } else if (tag == "Gallery:") {
            Box b;
            if (words >> b.x >> b.y >> b.w >> b.h) {
                now[name] = b;
            }
        }
    }
    return marks;
}

// The share of pixels inside `box` that differ clearly between two screenshots.
double Changed(const std::shared_ptr<const Texture>& a, const std::shared_ptr<const Texture>& b,
               const Box& box) {
    if (!a || !b || box.w <= 0 || box.h <= 0) {
        return 0;
    }
    int changed = 0, total = 0;
    for (int y = std::max(0, box.y); y < std::min(a->height, box.y + box.h); ++y) {
        for (int x = std::max(0, box.x); x < std::min(a->width, box.x + box.w); ++x) {
            const Color& p = a->GetPixel(x, y);
            const Color& q = b->GetPixel(x, y);
            float d = std::fabs(p.r - q.r) + std::fabs(p.g - q.g) + std::fabs(p.b - q.b);
            changed += d > 0.15f ? 1 : 0;
            ++total;
        }
    }
    return total ? static_cast<double>(changed) / total : 0;
}

// Dark text pixels inside `box`, and how far right the rightmost one lies (0..1 of the box).
struct Ink {
    int pixels = 0;
    double rightmost = 0;
    double leftmost = 1;
};
Ink InkIn(const std::shared_ptr<const Texture>& shot, const Box& box) {
    Ink ink;
    if (!shot) {
        return ink;
    }
    for (int y = std::max(0, box.y); y < std::min(shot->height, box.y + box.h); ++y) {
        for (int x = std::max(0, box.x); x < std::min(shot->width, box.x + box.w); ++x) {
            const Color& c = shot->GetPixel(x, y);
            if (c.r + c.g + c.b < 1.4f) {
                ++ink.pixels;
                double at = (x - box.x + 0.5) / box.w;
                ink.rightmost = std::max(ink.rightmost, at);
                ink.leftmost = std::min(ink.leftmost, at);
            }
        }
    }
    return ink;
}

struct Shape {
    const char* name;
    const char* size;
    const char* language;
};

// Test names and listings show the shape's name.
void PrintTo(const Shape& shape, std::ostream* os) {
    *os << shape.name;
}

class GalleryRun : public e2e::Stitchbook, public ::testing::WithParamInterface<Shape> {
protected:
    std::vector<std::string> Args(const std::string& script) const {
        return {"--gallery",         "--size",   GetParam().size, "--lang",
                GetParam().language, "--script", script};
    }
    std::string Script(const std::string& name, const std::string& text) const {
        std::string path = (out / name).string();
        std::ofstream(path) << text;
        return path;
    }
};

std::string At(const Box& b) {
    return std::to_string(b.Cx()) + " " + std::to_string(b.Cy());
}

const char* const LANGUAGES[] = {"en", "ru", "tr", "zh", "es", "hi", "bn", "pt",
                                 "ja", "ko", "fr", "de", "ms", "vi", "it", "ar"};

}  // namespace

TEST_P(GalleryRun, EveryWidgetShowsAndAnswersThePointer) {
    const bool rtl = std::string(GetParam().language) == "ar";
    // Where everything is: at the top of the page, and after the jumps to three sections.
    Outcome look = Start(Args(Script("look.txt",
                                     "wait 0.3\n"
                                     "screenshot rest\n"
                                     "log top\n"
                                     "key 2\n"
                                     "log texts\n"
                                     "key 3\n"
                                     "log tiles\n"
                                     "key 5\n"
                                     "log confetti\n"
                                     "quit\n")));
    ASSERT_EQ(look.exitCode, 0) << look.log;
    EXPECT_EQ(look.Count("[error]"), 0) << look.log;
    auto layouts = LayoutsByMark(look.log);
    Layout top = layouts["top"], texts = layouts["texts"], tiles = layouts["tiles"],
           confetti = layouts["confetti"];
    ASSERT_TRUE(top.count("pen") && top.count("hand") && top.count("counter")) << look.log;
    ASSERT_TRUE(tiles.count("tiles") && confetti.count("celebrate")) << look.log;
    const Box pen = top["pen"], hand = top["hand"], sound = top["sound"], counter = top["counter"];
    EXPECT_EQ(rtl, pen.x > hand.x) << "the tools read in the page's direction";

    // The session, aimed at what the first run logged.
    const Box view = tiles["tiles"];
    std::ostringstream s;
    s << "wait 0.3\n"
      << "screenshot rest\n"
      << "mouse " << At(pen) << "\npress\nwait 0.3\nscreenshot pressed\nrelease\nwait 0.3\n"
      << "tap " << At(hand) << "\n"
      << "tap " << At(counter) << "\ntap " << At(counter) << "\n"
      << "tap " << At(sound) << "\nwait 0.3\nscreenshot tapped\n"
      << "key 2\nwait 0.2\nscreenshot texts\n"
      << "key 3\nwait 0.2\nscreenshot tiles-before\n"
      << "drag " << view.Cx() << " " << view.y + view.h / 4 << " " << view.Cx() << " "
      << view.y + view.h * 3 / 4 << " 0.3\nwait 1\nscreenshot tiles-after\n"
      << "key 5\nwait 0.2\nscreenshot calm\n"
      << "tap " << At(confetti["celebrate"]) << "\nwait 0.8\nscreenshot confetti\n"
      << "quit\n";
    Outcome run = Start(Args(Script("session.txt", s.str())));
    ASSERT_EQ(run.exitCode, 0) << run.log;
    EXPECT_EQ(run.Count("[error]"), 0) << run.log;

    // At rest the live buttons show their floss colours, a little in from their left edge
    // and clear of the icons; the pen is the selected tool.
    auto rest = Shot("rest.png");
    ASSERT_TRUE(rest);
    auto edge = [](const Box& b) { return b.x + b.w / 10; };
    EXPECT_TRUE(Pixel(rest, edge(pen), pen.Cy(), ROSE));
    EXPECT_TRUE(Pixel(rest, edge(hand), hand.Cy(), ROSE_PALE));
    EXPECT_TRUE(Pixel(rest, edge(sound), sound.Cy(), SAGE));
    EXPECT_TRUE(Pixel(rest, edge(counter), counter.Cy(), MUSTARD));

    // Held down, the pen has shrunk away from its edge.
    auto pressed = Shot("pressed.png");
    EXPECT_FALSE(Pixel(pressed, pen.x + 2, pen.Cy(), ROSE)) << "the pressed pen is smaller";
    EXPECT_GT(Changed(rest, pressed, pen), 0.1);
    EXPECT_TRUE(Pixel(pressed, pen.Cx(), pen.y + pen.h / 3, ROSE) ||
                Pixel(pressed, pen.Cx() - pen.w / 4, pen.Cy(), ROSE))
        << "and is still there";

    // The taps: the hand took over as the tool, the counter counts, the sound switched off.
    auto tapped = Shot("tapped.png");
    EXPECT_TRUE(Pixel(tapped, edge(hand), hand.Cy(), ROSE));
    EXPECT_TRUE(Pixel(tapped, edge(pen), pen.Cy(), ROSE_PALE));
    EXPECT_GT(Changed(rest, tapped,
                      {counter.x + counter.w / 4, counter.y + counter.h / 4, counter.w / 2,
                       counter.h / 2}),
              0.02)
        << "the number changed";
    EXPECT_GT(Changed(rest, tapped, sound), 0.02) << "the speaker icon changed";
    EXPECT_EQ(run.Count("Gallery: pen selected\n"), 1);
    EXPECT_EQ(run.Count("Gallery: hand selected\n"), 1);
    EXPECT_EQ(run.Count("Gallery: taps 2\n"), 1);
    EXPECT_EQ(run.Count("Gallery: sound off\n"), 1);

    // Every language's line has ink; Arabic's sits at the right end of its line on a
    // left-to-right page.
    auto lines = Shot("texts.png");
    for (const char* code : LANGUAGES) {
        Box line = texts["text-" + std::string(code)];
        ASSERT_GT(line.w, 0) << code;
        ASSERT_GE(line.y, 0) << code << " is on the screen";
        ASSERT_LE(line.y + line.h, lines->height) << code << " is on the screen";
        Ink ink = InkIn(lines, line);
        EXPECT_GT(ink.pixels, 40) << code;
        if (std::string(code) == "ar" || rtl) {
            EXPECT_GT(ink.rightmost, 0.9) << code << " hugs the right edge";
        } else {
            EXPECT_LT(ink.leftmost, 0.1) << code << " starts at the left edge";
        }
    }

    // The drag moved the grid under it, and the page stayed put.
    auto before = Shot("tiles-before.png"), after = Shot("tiles-after.png");
    EXPECT_GT(Changed(before, after, view), 0.2);
    const Box header = {view.x, view.y + view.h + 8, view.w, 40};  // the panel's title
    EXPECT_LT(Changed(before, after, header), 0.01);

    // The celebration: confetti over the whole page, and the winning sound's event.
    auto calm = Shot("calm.png"), party = Shot("confetti.png");
    ASSERT_TRUE(calm && party);
    EXPECT_GT(Changed(calm, party, {0, party->height / 3, party->width, party->height * 2 / 3}),
              0.01);
    EXPECT_EQ(run.Count("Gallery: celebrate\n"), 1);
}

INSTANTIATE_TEST_SUITE_P(gallery, GalleryRun,
                         ::testing::Values(Shape{"phone_en", "540x960", "en"},
                                           Shape{"phone_ar", "540x960", "ar"},
                                           Shape{"desktop_ja", "1280x800", "ja"}),
                         [](const ::testing::TestParamInfo<Shape>& shape) {
                             return std::string(shape.param.name);
                         });
