// The pattern studio's colour reduction among real threads: the colours asked are the colours
// given, each a different thread, and pictures whose colours are already few keep them.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "studio/CieLab.h"
#include "studio/Ciede2000.h"
#include "studio/ColorReducer.h"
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

TEST(pattern_studio_colour_reduction, PhotosGetTheColoursAskedAndMoreNeverGivesFewer) {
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

TEST(pattern_studio_colour_reduction, EveryColourIsADifferentThread) {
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

TEST(pattern_studio_colour_reduction, ATwoColourPictureGetsItsTwoNearestThreads) {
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

TEST(pattern_studio_colour_reduction, PixelArtKeepsEveryColourOnAThreadOfItsOwn) {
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

TEST(pattern_studio_colour_reduction, ReducedInStepsIsTheSameAsAtOnce) {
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

TEST(pattern_studio_colour_reduction, ThreadsLookCloserToThePhotoThanSnappedKMeans) {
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

TEST(pattern_studio_colour_reduction, WithoutThreadsTheColoursAreFree) {
    const Texture photo = Photo(48, 36);
    const ColorReducer::Result result = ColorReducer::Reduce(photo, 12, nullptr);
    EXPECT_EQ(result.palette.size(), 12u);
    EXPECT_TRUE(result.threads.empty());
}

TEST(pattern_studio_tidy, ASpeckGoesAndAHighlightStays) {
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

TEST(pattern_studio_tidy, ALoneCellThatWouldCostTooMuchStays) {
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
