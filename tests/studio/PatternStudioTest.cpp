// The pattern studio's colour reduction among real threads: the colours asked are the colours
// given, each a different thread, and pictures whose colours are already few keep them.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "studio/BackgroundRemover.h"
#include "studio/CieLab.h"
#include "studio/Ciede2000.h"
#include "studio/ColorReducer.h"
#include "studio/PictureAdjuster.h"
#include "studio/PictureImporter.h"
#include "studio/PictureScaler.h"
#include "studio/RgbaImage.h"
#include "studio/StrayStitchTidier.h"
#include "studio/ThreadCatalogue.h"

namespace {

const ThreadCatalogue& Threads() {
    static const ThreadCatalogue threads = [] {
        std::string error;
        return ThreadCatalogue::Load(
            std::string(STITCH_ASSETS_DIR) + "/" + ThreadCatalogue::FILE_NAME, error);
    }();
    return threads;
}

uint32_t Key(const Color& c) {
    return (static_cast<uint32_t>(std::lround(c.r * 255)) << 16) |
           (static_cast<uint32_t>(std::lround(c.g * 255)) << 8) |
           static_cast<uint32_t>(std::lround(c.b * 255));
}

std::set<uint32_t> Colours(const Texture& t) {
    std::set<uint32_t> out;
    for (const Color& c : t.pixels) {
        if (c.a > 0) {
            out.insert(Key(c));
        }
    }
    return out;
}

Texture Cells(int w, int h, const std::function<Color(int, int)>& colour) {
    Texture t;
    t.width = w;
    t.height = h;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            t.pixels.push_back(colour(x, y));
        }
    }
    return t;
}

// A photo-like picture: a sky, hills, a red house and a face-like disc with two dark eyes, with
// a little noise, so it has thousands of colours and small features.
Texture Photo(int w, int h) {
    uint32_t state = 99;
    return Cells(w, h, [&](int x, int y) {
        state = state * 1664525u + 1013904223u;
        const double noise = static_cast<double>((state >> 24) % 13) - 6.0;
        const double fx = static_cast<double>(x) / w;
        const double fy = static_cast<double>(y) / h;
        double r = 90 + 100 * fy, g = 140 + 80 * fy, b = 230;  // sky, lighter up high
        if (fy < 0.35 + 0.1 * std::sin(fx * 7)) {
            r = 40 + 60 * fx, g = 120 + 50 * fy, b = 40;  // hills
        }
        if (fx > 0.1 && fx < 0.3 && fy > 0.2 && fy < 0.45) {
            r = 190, g = 40 + 30 * fx, b = 35;  // a house
        }
        const double dx = fx - 0.7, dy = fy - 0.6;
        if (dx * dx + dy * dy < 0.03) {
            r = 235, g = 190 - 60 * dy, b = 150;  // a face
            if ((std::abs(dx + 0.05) < 0.02 || std::abs(dx - 0.05) < 0.02) &&
                std::abs(dy - 0.03) < 0.02) {
                r = 30, g = 25, b = 20;  // its eyes
            }
        }
        // Texture: each channel a little apart, as a camera's noise is.
        state = state * 1664525u + 1013904223u;
        const double tint = static_cast<double>((state >> 24) % 9) - 4.0;
        auto byte = [&](double v) {
            return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L));
        };
        return Color::FromBytes(byte(r + noise), byte(g + tint), byte(b + noise - tint), 255);
    });
}

const ThreadCatalogue::Thread* ThreadOf(const Color& c) {
    for (const ThreadCatalogue::Thread& t : Threads().Threads()) {
        if (Key(Color::FromBytes(t.r, t.g, t.b, 255)) == Key(c)) {
            return &t;
        }
    }
    return nullptr;
}

}  // namespace

TEST(PatternStudioColourReduction,
     pattern_studio_colour_reduction_PhotosGetTheColoursAskedAndMoreNeverGivesFewer) {
    ASSERT_GT(Threads().Threads().size(), 400u);
    const Texture photo = Photo(96, 72);
    size_t previous = 0;
    for (int k : {2, 3, 8, 16, 24, 40}) {
        const ColorReducer::Result result = ColorReducer::Reduce(photo, k, &Threads());
        EXPECT_EQ(result.palette.size(), static_cast<size_t>(k)) << k;
        EXPECT_EQ(Colours(result.picture).size(), result.palette.size()) << k;
        EXPECT_GE(result.palette.size(), previous) << k;
        previous = result.palette.size();
    }
}

TEST(PatternStudioColourReduction, pattern_studio_colour_reduction_EveryColourIsADifferentThread) {
    const Texture photo = Photo(64, 64);
    for (int k : {8, 24, 60}) {
        const ColorReducer::Result result = ColorReducer::Reduce(photo, k, &Threads());
        ASSERT_EQ(result.threads.size(), result.palette.size()) << k;
        EXPECT_EQ(std::set<std::string>(result.threads.begin(), result.threads.end()).size(),
                  result.threads.size())
            << "no thread twice at " << k;
        double previousL = -1;
        for (size_t i = 0; i < result.palette.size(); ++i) {
            const ThreadCatalogue::Thread* thread = ThreadOf(result.palette[i]);
            ASSERT_NE(thread, nullptr) << "palette colour " << i << " is a thread's colour";
            EXPECT_EQ(thread->number, result.threads[i]);
            EXPECT_GE(thread->lab.L, previousL) << "darkest first";
            previousL = thread->lab.L;
        }
    }
}

TEST(PatternStudioColourReduction,
     pattern_studio_colour_reduction_ATwoColourPictureGetsItsTwoNearestThreads) {
    struct Case {
        Color first, second;
    };
    const Case cases[] = {
        {Color::FromBytes(200, 30, 40, 255), Color::FromBytes(20, 90, 200, 255)},
        {Color::FromBytes(0, 0, 0, 255), Color::FromBytes(255, 255, 255, 255)},
        {Color::FromBytes(120, 160, 90, 255), Color::FromBytes(240, 220, 120, 255)},
    };
    for (const Case& c : cases) {
        const Texture picture =
            Cells(20, 10, [&](int x, int) { return x < 7 ? c.first : c.second; });
        for (int k : {2, 16}) {
            const ColorReducer::Result result = ColorReducer::Reduce(picture, k, &Threads());
            ASSERT_EQ(result.palette.size(), 2u) << k;
            const std::set<std::string> got(result.threads.begin(), result.threads.end());
            const std::set<std::string> nearest{Threads().Nearest(c.first)->number,
                                                Threads().Nearest(c.second)->number};
            EXPECT_EQ(got, nearest) << k;
            // Each side one thread: the shapes stay.
            EXPECT_EQ(ThreadOf(result.picture.GetPixel(0, 0))->number,
                      Threads().Nearest(c.first)->number);
            EXPECT_EQ(ThreadOf(result.picture.GetPixel(19, 9))->number,
                      Threads().Nearest(c.second)->number);
        }
    }
}

TEST(PatternStudioColourReduction,
     pattern_studio_colour_reduction_PixelArtKeepsEveryColourOnAThreadOfItsOwn) {
    // Six colours, two of which snap to the same nearest thread: each still gets its own, and
    // every cell of a colour gets the same thread (no colour is split).
    const Color colours[] = {
        Color::FromBytes(200, 30, 40, 255), Color::FromBytes(203, 33, 42, 255),
        Color::FromBytes(20, 90, 200, 255), Color::FromBytes(250, 250, 245, 255),
        Color::FromBytes(30, 30, 30, 255),  Color::FromBytes(90, 170, 60, 255),
    };
    const Texture art = Cells(24, 24, [&](int x, int y) { return colours[(x / 4 + y / 6) % 6]; });
    const ColorReducer::Result result = ColorReducer::Reduce(art, 8, &Threads());
    // The first two reds are one colour to the eye (ΔE00 below 2.3): five colours.
    EXPECT_LT(Ciede2000::Difference(CieLab::FromBytes(200, 30, 40), CieLab::FromBytes(203, 33, 42)),
              ColorReducer::DISTINCT_DELTA_E);
    EXPECT_EQ(result.palette.size(), 5u);
    std::map<uint32_t, uint32_t> threadOf;
    for (int y = 0; y < 24; ++y) {
        for (int x = 0; x < 24; ++x) {
            const uint32_t source = Key(art.GetPixel(x, y));
            const uint32_t got = Key(result.picture.GetPixel(x, y));
            const auto [at, inserted] = threadOf.emplace(source, got);
            EXPECT_EQ(at->second, got) << "colour split at " << x << "," << y;
        }
    }
}

TEST(PatternStudioColourReduction,
     pattern_studio_colour_reduction_ReducedInStepsIsTheSameAsAtOnce) {
    const Texture photo = Photo(80, 60);
    const ColorReducer::Result whole = ColorReducer::Reduce(photo, 24, &Threads());
    ColorReducer::Job job(photo, 24, &Threads());
    int steps = 0;
    while (!job.Step(200'000)) {
        ++steps;
    }
    const ColorReducer::Result stepped = job.TakeResult();
    EXPECT_GT(steps, 10);
    EXPECT_EQ(stepped.picture.pixels, whole.picture.pixels);
    EXPECT_EQ(stepped.threads, whole.threads);
}

TEST(PatternStudioColourReduction,
     pattern_studio_colour_reduction_ThreadsLookCloserToThePhotoThanSnappedKMeans) {
    // The reduction made among threads against the same k-means with its centres snapped to the
    // nearest threads afterwards (no catalogue, then each colour to its nearest thread).
    const Texture photo = Photo(96, 72);
    for (int k : {8, 16}) {
        const ColorReducer::Result threads = ColorReducer::Reduce(photo, k, &Threads());
        const ColorReducer::Result free = ColorReducer::Reduce(photo, k);
        double ours = 0, snapped = 0;
        for (size_t i = 0; i < photo.pixels.size(); ++i) {
            const Color& p = photo.pixels[i];
            const CieLab source = CieLab::FromSrgb(p.r, p.g, p.b);
            const Color& t = threads.picture.pixels[i];
            ours += Ciede2000::Difference(source, CieLab::FromSrgb(t.r, t.g, t.b));
            const ThreadCatalogue::Thread* near = Threads().Nearest(free.picture.pixels[i]);
            snapped += Ciede2000::Difference(source, near->lab);
        }
        EXPECT_LT(ours, snapped * 0.95) << k;
    }
}

TEST(PatternStudioColourReduction,
     pattern_studio_colour_reduction_WithoutThreadsTheColoursAreFree) {
    const Texture photo = Photo(48, 36);
    const ColorReducer::Result result = ColorReducer::Reduce(photo, 12, nullptr);
    EXPECT_EQ(result.palette.size(), 12u);
    EXPECT_TRUE(result.threads.empty());
}

TEST(PatternStudioTidy, pattern_studio_tidy_ASpeckGoesAndAHighlightStays) {
    // A brown eye on skin: a one-cell white highlight in the eye, and a one-cell speck of a
    // slightly different skin thread where the photo is between the two skins.
    const Color skin = Color::FromBytes(230, 190, 160, 255);
    const Color otherSkin = Color::FromBytes(224, 182, 152, 255);
    const Color eye = Color::FromBytes(70, 45, 30, 255);
    const Color white = Color::FromBytes(252, 252, 252, 255);
    auto eyeAt = [](int x, int y) { return x >= 10 && x < 15 && y >= 10 && y < 15; };
    Texture pattern = Cells(24, 24, [&](int x, int y) {
        if (x == 12 && y == 12) {
            return white;
        }
        if (x == 4 && y == 4) {
            return otherSkin;
        }
        return eyeAt(x, y) ? eye : skin;
    });
    Texture source = Cells(24, 24, [&](int x, int y) {
        if (x == 12 && y == 12) {
            return white;
        }
        if (x == 4 && y == 4) {
            return Color::FromBytes(227, 186, 156, 255);
        }
        return eyeAt(x, y) ? eye : skin;
    });
    PictureImporter::Result result;
    ColorReducer::Result reduced;
    reduced.picture = pattern;
    reduced.palette = {eye, otherSkin, skin, white};
    reduced.threads = {"a", "b", "c", "d"};
    PictureImporter::Finish(source, reduced, {}, result);
    EXPECT_EQ(result.tidied, 1);
    EXPECT_EQ(Key(result.picture.GetPixel(4, 4)), Key(skin)) << "the speck takes its neighbours'";
    EXPECT_EQ(Key(result.picture.GetPixel(12, 12)), Key(white)) << "the highlight stays";
    // The speck's thread had no other cell: it leaves the palette with its number.
    EXPECT_EQ(result.palette.size(), 3u);
    EXPECT_EQ(result.threads, (std::vector<std::string>{"a", "c", "d"}));

    // Switched off, nothing changes.
    PictureImporter::Settings off;
    off.tidy = false;
    PictureImporter::Finish(source, reduced, off, result);
    EXPECT_EQ(result.tidied, 0);
    EXPECT_EQ(result.picture.pixels, pattern.pixels);
}

TEST(PatternStudioTidy, pattern_studio_tidy_ALoneCellThatWouldCostTooMuchStays) {
    // The photo really has a red dot: a grey thread there would be far from it.
    const Color grey = Color::FromBytes(128, 128, 128, 255);
    const Color red = Color::FromBytes(145, 115, 115, 255);
    Texture pattern = Cells(9, 9, [&](int x, int y) { return x == 4 && y == 4 ? red : grey; });
    EXPECT_LT(
        Ciede2000::Difference(CieLab::FromBytes(128, 128, 128), CieLab::FromBytes(145, 115, 115)),
        StrayStitchTidier::FEATURE_DELTA_E);
    const Texture source = pattern;
    EXPECT_EQ(StrayStitchTidier::Tidy(source, pattern), 0);
    EXPECT_EQ(pattern.pixels, source.pixels);
}

namespace {

RgbaImage PhotoOf(int w, int h, const std::function<void(int, int, uint8_t*)>& paint) {
    RgbaImage image;
    image.width = w;
    image.height = h;
    image.rgba.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 255);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            paint(
                x, y,
                image.rgba.data() +
                    (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4);
        }
    }
    return image;
}

// A cat-like subject on a pale wall: a brown head with pale (wall-like) cheeks that touch the
// wall only through a soft, blurred edge, and a little camera noise.
RgbaImage SubjectOnWall(int side) {
    uint32_t state = 3;
    return PhotoOf(side, side, [&](int x, int y, uint8_t* p) {
        state = state * 1664525u + 1013904223u;
        const int noise = static_cast<int>((state >> 24) % 5) - 2;
        const double fx = static_cast<double>(x) / side - 0.5;
        const double fy = static_cast<double>(y) / side - 0.55;
        const double r = std::sqrt(fx * fx + fy * fy);
        // 0 on the wall, 1 on the head, a soft ramp of 2 % of the side between.
        const double head = std::clamp((0.3 - r) / 0.02, 0.0, 1.0);
        double c[3] = {236, 232, 224};  // the wall
        const double brown[3] = {120, 80, 50};
        for (int i = 0; i < 3; ++i) {
            c[i] = c[i] * (1 - head) + brown[i] * head;
        }
        if (r < 0.2 && std::abs(fy - 0.08) < 0.05) {
            c[0] = 230, c[1] = 226, c[2] = 218;  // pale cheeks inside the head
        }
        for (int i = 0; i < 3; ++i) {
            p[i] = static_cast<uint8_t>(std::clamp(static_cast<int>(c[i]) + noise, 0, 255));
        }
    });
}

// The share of transparent cells, and whether each cell at `at` (as a share of the side) is.
double ClearedShare(const Texture& t) {
    size_t clear = 0;
    for (const Color& c : t.pixels) {
        clear += c.a == 0 ? 1 : 0;
    }
    return static_cast<double>(clear) / static_cast<double>(t.pixels.size());
}

}  // namespace

TEST(PatternStudioBackground, pattern_studio_background_TheSameRegionAtEverySizeWithNoRing) {
    RgbaImage photo = SubjectOnWall(640);
    ASSERT_GT(BackgroundRemover::Remove(photo), 0);
    std::vector<double> shares;
    for (int cells : {32, 64, 128}) {
        const Texture t = PictureScaler::Scale(photo, cells);
        shares.push_back(ClearedShare(t));
        // The pale cheeks are inside the subject: they stay at every size.
        EXPECT_EQ(t.GetPixel(cells / 2, cells - 1 - cells * 63 / 100).a, 1.0f) << cells;
        EXPECT_EQ(t.GetPixel(0, 0).a, 0.0f) << cells;
        // No pale ring: every kept cell on the head's edge is near the head's brown.
        for (int y = 0; y < t.height; ++y) {
            for (int x = 0; x < t.width; ++x) {
                const Color& c = t.GetPixel(x, y);
                const double dx = (x + 0.5) / cells - 0.5;
                const double dy = (cells - 1 - y + 0.5) / cells - 0.55;
                const double r = std::sqrt(dx * dx + dy * dy);
                if (c.a > 0 && r > 0.27) {
                    EXPECT_LT(c.r, 200.0f / 255.0f)
                        << cells << ": a pale edge cell " << x << "," << y;
                }
            }
        }
    }
    // A circle of radius 0.3 leaves 1 - 0.283 of the square to the wall, at every size.
    for (double share : shares) {
        EXPECT_NEAR(share, 1 - 3.14159 * 0.3 * 0.3, 0.03);
    }
    EXPECT_NEAR(shares[0], shares[2], 0.02);
}

TEST(PatternStudioBackground, pattern_studio_background_ClearedInStepsIsTheSameAsAtOnce) {
    RgbaImage whole = SubjectOnWall(300);
    const long long cleared = BackgroundRemover::Remove(whole);
    BackgroundRemover::Job job(SubjectOnWall(300));
    int steps = 1;
    while (!job.Step(BackgroundRemover::Job::PIXEL_COST * 5000)) {
        ++steps;
    }
    EXPECT_GT(steps, 5) << "the flood is spread over frames";
    EXPECT_EQ(job.Cleared(), cleared);
    EXPECT_EQ(job.TakeResult().rgba, whole.rgba);

    // Working on a copy it makes a band at a time: the same result, the copy itself spread
    // over steps, and the dialog's photo left as it was.
    const RgbaImage photo = SubjectOnWall(300);
    BackgroundRemover::Job copying(&photo);
    int copySteps = 0;
    while (!copying.Step(BackgroundRemover::Job::COPY_COST * 10000)) {
        ++copySteps;
    }
    EXPECT_GE(copySteps, 300 * 300 / 10000) << "the copy is spread over frames";
    EXPECT_EQ(copying.Cleared(), cleared);
    EXPECT_EQ(copying.TakeResult().rgba, whole.rgba);
    EXPECT_EQ(photo.rgba, SubjectOnWall(300).rgba);
}

TEST(PatternStudioBackground, pattern_studio_background_NothingGoesWithoutAFlatBorder) {
    struct Case {
        const char* what;
        RgbaImage photo;
    };
    const Case cases[] = {
        {"a gradient everywhere", PhotoOf(300, 200,
                                          [](int x, int y, uint8_t* p) {
                                              p[0] = static_cast<uint8_t>(x * 255 / 300);
                                              p[1] = static_cast<uint8_t>(y * 255 / 200);
                                              p[2] = 120;
                                          })},
        {"half the border sky, half hills", PhotoOf(300, 200,
                                                    [](int, int y, uint8_t* p) {
                                                        const bool sky = y < 100;
                                                        p[0] = sky ? 150 : 60;
                                                        p[1] = sky ? 190 : 130;
                                                        p[2] = sky ? 240 : 50;
                                                    })},
    };
    for (const Case& c : cases) {
        RgbaImage photo = c.photo;
        EXPECT_EQ(BackgroundRemover::Remove(photo), 0) << c.what;
        EXPECT_EQ(photo.rgba, c.photo.rgba) << c.what;
    }
}

TEST(PatternStudioCrop, pattern_studio_crop_ShapesFrameWhatTheySay) {
    // 300 x 200, its columns numbered in red so the framed part can be read back.
    const RgbaImage photo = PhotoOf(300, 200, [](int x, int y, uint8_t* p) {
        p[0] = static_cast<uint8_t>(x * 255 / 299);
        p[1] = static_cast<uint8_t>(y);
        p[2] = 90;
    });
    using Shape = PictureAdjuster::Shape;
    struct Case {
        const char* what;
        PictureAdjuster::Adjustments adjust;
        int width, height, firstRed;
    };
    const Case cases[] = {
        {"original", {}, 300, 200, 0},
        {"square in the middle", {.crop = Shape::Square}, 200, 200, 50 * 255 / 299},
        {"square at the left edge", {.crop = Shape::Square, .centreX = 0.0}, 200, 200, 0},
        {"original zoomed twice", {.crop = Shape::Original, .zoom = 2.0}, 150, 100, 75 * 255 / 299},
        {"circle zoomed, at the right",
         {.crop = Shape::Circle, .centreX = 1.0, .zoom = 2.0},
         100,
         100,
         200 * 255 / 299},
    };
    for (const Case& c : cases) {
        const RgbaImage framed = PictureAdjuster::Crop(photo, c.adjust);
        EXPECT_EQ(framed.width, c.width) << c.what;
        EXPECT_EQ(framed.height, c.height) << c.what;
        // The middle row's first opaque pixel shows which column the frame starts at.
        const uint8_t* left = framed.Pixel(0, framed.height / 2);
        EXPECT_EQ(left[0], c.firstRed) << c.what;
        const bool circle = c.adjust.crop == Shape::Circle;
        EXPECT_EQ(framed.Pixel(0, 0)[3], circle ? 0 : 255) << c.what << ": the corner";
        EXPECT_EQ(framed.Pixel(framed.width / 2, framed.height / 2)[3], 255) << c.what;
    }
    // A circle at 40 cells: the corners are no stitches, the disc's area is.
    PictureImporter::Settings settings;
    settings.cells = 40;
    settings.adjust.crop = Shape::Circle;
    const Texture cells = PictureImporter::Prepare(photo, settings);
    ASSERT_EQ(cells.width, 40);
    ASSERT_EQ(cells.height, 40);
    EXPECT_EQ(cells.GetPixel(0, 0).a, 0.0f);
    EXPECT_EQ(cells.GetPixel(39, 39).a, 0.0f);
    EXPECT_EQ(cells.GetPixel(20, 20).a, 1.0f);
    EXPECT_EQ(cells.GetPixel(0, 20).a, 1.0f) << "the disc touches the frame's sides";
    size_t stitches = 0;
    for (const Color& c : cells.pixels) {
        stitches += c.a > 0 ? 1 : 0;
    }
    EXPECT_NEAR(static_cast<double>(stitches), 3.14159 * 20 * 20, 40);
}

TEST(PatternStudioCrop, pattern_studio_crop_ScaledInStepsFromTheFrameIsTheCropScaled) {
    // The preview scales the framed part of the photo a band of rows at a time, without copying
    // it out: every shape and place gives the cells of the copied crop, scaled at once.
    const RgbaImage photo = PhotoOf(301, 203, [](int x, int y, uint8_t* p) {
        p[0] = static_cast<uint8_t>(x * 255 / 300);
        p[1] = static_cast<uint8_t>((x * 7 + y * 13) % 256);
        p[2] = static_cast<uint8_t>(y);
        p[3] = static_cast<uint8_t>((x + y) % 5 == 0 ? 0 : 255);
    });
    using Shape = PictureAdjuster::Shape;
    const PictureAdjuster::Adjustments frames[] = {
        {},
        {.crop = Shape::Square, .centreX = 0.3},
        {.crop = Shape::Original, .centreY = 1.0, .zoom = 2.5},
        {.crop = Shape::Circle, .centreX = 1.0, .zoom = 1.7},
    };
    for (const PictureAdjuster::Adjustments& a : frames) {
        for (int cells : {10, 48, 128}) {
            PictureScaler::Region region{0, 0, photo.width, photo.height, false};
            if (a.Crops()) {
                PictureAdjuster::Frame(photo.width, photo.height, a, region.left, region.top,
                                       region.width, region.height);
                region.circle = a.crop == Shape::Circle;
            }
            PictureScaler::Job job(photo, region, cells);
            int steps = 1;
            while (!job.Step(PictureScaler::Job::PIXEL_COST * 150)) {
                ++steps;
            }
            EXPECT_GT(steps, 1) << "a small budget takes several steps";
            const Texture stepped = job.TakeResult();
            const Texture atOnce =
                PictureScaler::Scale(a.Crops() ? PictureAdjuster::Crop(photo, a) : photo, cells);
            ASSERT_EQ(stepped.width, atOnce.width);
            ASSERT_EQ(stepped.height, atOnce.height);
            for (size_t i = 0; i < atOnce.pixels.size(); ++i) {
                const Color& x = stepped.pixels[i];
                const Color& y = atOnce.pixels[i];
                ASSERT_TRUE(x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a)
                    << "cell " << i << " at " << cells << " cells, shape "
                    << static_cast<int>(a.crop) << ", zoom " << a.zoom;
            }
        }
    }
    // A region outside the photo scales to nothing, in one step.
    PictureScaler::Job outside(photo, {200, 0, 200, 100, false}, 32);
    EXPECT_TRUE(outside.Step(1));
    EXPECT_EQ(outside.TakeResult().width, 0);
}

TEST(PatternStudioAdjust, pattern_studio_adjust_BrightnessContrastAndSaturationMoveWhatTheySay) {
    // A dark muted red, a mid green and a muted blue, all with room to move on a screen.
    const Color colours[] = {Color::FromBytes(110, 60, 55, 255), Color::FromBytes(90, 150, 80, 255),
                             Color::FromBytes(120, 135, 165, 255)};
    const Texture before = Cells(3, 1, [&](int x, int) { return colours[x]; });
    auto lab = [](const Color& c) { return CieLab::FromSrgb(c.r, c.g, c.b); };
    auto chroma = [](const CieLab& c) { return std::hypot(c.a, c.b); };
    auto hue = [](const CieLab& c) { return std::atan2(c.b, c.a); };
    struct Case {
        const char* what;
        PictureAdjuster::Adjustments adjust;
    };
    const Case cases[] = {
        {"brighter", {.brightness = 30}},    {"darker", {.brightness = -30}},
        {"more contrast", {.contrast = 40}}, {"less contrast", {.contrast = -40}},
        {"more colour", {.saturation = 40}}, {"less colour", {.saturation = -50}},
    };
    for (const Case& c : cases) {
        Texture after = before;
        PictureAdjuster::Tone(after, c.adjust);
        for (int x = 0; x < 3; ++x) {
            const CieLab was = lab(before.pixels[static_cast<size_t>(x)]);
            const CieLab now = lab(after.pixels[static_cast<size_t>(x)]);
            const double expectedL = std::clamp((was.L - 50) * (1 + c.adjust.contrast / 100.0) +
                                                    50 + c.adjust.brightness / 100.0 * 50,
                                                0.0, 100.0);
            EXPECT_NEAR(now.L, expectedL, 1.0) << c.what << " colour " << x;
            if (c.adjust.saturation == 0) {
                EXPECT_NEAR(chroma(now), chroma(was), 3.0) << c.what << ": chroma kept, " << x;
            } else {
                EXPECT_NEAR(chroma(now) / chroma(was), 1 + c.adjust.saturation / 100.0, 0.08)
                    << c.what << " colour " << x;
            }
            EXPECT_NEAR(hue(now), hue(was), 0.08) << c.what << ": hue kept, colour " << x;
        }
    }
    // A light blue made brighter than a screen shows keeps its hue and lightness: its chroma
    // gives way, its channels are not clipped into another hue.
    Texture sky = Cells(1, 1, [](int, int) { return Color::FromBytes(170, 200, 235, 255); });
    const CieLab was = lab(sky.pixels[0]);
    PictureAdjuster::Tone(sky, {.brightness = 24});
    const CieLab now = lab(sky.pixels[0]);
    EXPECT_NEAR(now.L, was.L + 12, 1.0);
    EXPECT_NEAR(hue(now), hue(was), 0.08);
    EXPECT_LT(chroma(now), chroma(was));

    // Nothing asked, nothing changes.
    Texture same = before;
    PictureAdjuster::Tone(same, {});
    EXPECT_EQ(same.pixels, before.pixels);
}
