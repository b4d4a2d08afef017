// The desktop text engine with the machine's real fonts: every interface language draws with its
// own font, right-to-left text reads from the right, Chinese, Japanese and Korean wrap between
// characters, Indic and Arabic letters are shaped, bold is bolder, and a missing font is reported
// once while the text still draws. Set STITCH_TEXT_SAMPLES_DIR to also write a sample sheet of
// all sixteen languages there as PNG.
#include "engine/sdl/SdlTextEngine.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/headless/LogCapture.h"
#include "engine/text/SampleTexts.h"
#include "engine/text/TextLayout.h"
#include "engine/text/TextScript.h"
#include "support/TempFolder.h"

// Lets googletest print the language code for a failing parameter instead of the struct's raw
// bytes. It has to stay in the global namespace beside SampleText: argument-dependent lookup does
// not search the unnamed namespace below.
static void PrintTo(const SampleText& sample, std::ostream* os) {
    *os << sample.language;
}

namespace {

// Built on first use and kept for the whole run, so the tests that use it also share its caches.
// Tests that count cache misses, load their own font configuration or expect a once-only warning
// build a separate engine.
SdlTextEngine& SharedEngine() {
    static SdlTextEngine engine;
    return engine;
}

TextStyle Style(const char* language, int sizePx = 24, bool bold = false) {
    TextStyle style;
    style.language = language;
    style.fontSizePx = sizePx;
    style.bold = bold;
    return style;
}

// Sums the alpha of all pixels. A fully covered pixel adds 255, so a limit written as 255 * 30
// means the ink of thirty solid pixels, however it is spread over soft edges.
long Ink(const TextImage& image) {
    long sum = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            sum += image.AlphaAt(x, y);
        }
    }
    return sum;
}

// Where the ink reaching highest sits, as a fraction of the image width (0 = left edge).
double TallestInkAt(const TextImage& image) {
    // Row 0 is the bottom of the image, so counting down from the last row starts at the top. The
    // limit of 128 skips faint smoothed edges; the first pixel above it is the leftmost one in the
    // highest inked row.
    for (int y = image.height - 1; y >= 0; --y) {
        for (int x = 0; x < image.width; ++x) {
            if (image.AlphaAt(x, y) > 128) {
                return static_cast<double>(x) / image.width;
            }
        }
    }
    return -1;
}

// Writes a fontconfig file that lists only `fontDir`; an empty `fontDir` leaves out the dir
// element, so no font can be found. The cache goes into the temporary folder as well. The stream
// closes on return, so the file is complete before an engine reads it.
std::string WriteFontConfig(const TempFolder& folder, const std::string& fontDir) {
    const std::string path = folder / "fonts.conf";
    std::ofstream out(path);
    out << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n";
    if (!fontDir.empty()) {
        out << "  <dir>" << fontDir << "</dir>\n";
    }
    out << "  <cachedir>" << (folder / "cache") << "</cachedir>\n</fontconfig>\n";
    return path;
}

constexpr const char* NOTO_SANS = "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf";

class SdlTextLanguageTest : public testing::TestWithParam<SampleText> {};

TEST_P(SdlTextLanguageTest, DrawsTitleAndWrappedSentenceWithItsOwnFonts) {
    const SampleText& sample = GetParam();
    LogCapture log;
    // A new engine for each language: a warning given once per engine then shows up in the case
    // that caused it and is not used up by an earlier one.
    SdlTextEngine engine;
    // A width of 0 sets no box, so the title stays on one line. The sentence gets 300 px and has
    // to wrap, and its image is as wide as the box even where the lines are shorter.
    const TextImage title = engine.Render(sample.title, Style(sample.language, 32, true), 0, 0);
    const TextImage sentence = engine.Render(sample.sentence, Style(sample.language), 300, 0);
    EXPECT_FALSE(title.Empty());
    EXPECT_EQ(title.lineCount, 1);
    EXPECT_GT(Ink(title), 255 * 30);
    EXPECT_EQ(sentence.width, 300);
    EXPECT_GE(sentence.lineCount, 2);
    EXPECT_FALSE(sentence.overflowed);
    EXPECT_GT(Ink(sentence), Ink(title));
    // Any captured line fails the case, so a language that has to do without a proper font is
    // noticed even though something was drawn.
    for (const LogCapture::Line& line : log.Lines()) {
        ADD_FAILURE() << "unexpected log line: " << line.text;
    }
}

INSTANTIATE_TEST_SUITE_P(AllLanguages, SdlTextLanguageTest, testing::ValuesIn(SAMPLE_TEXTS),
                         [](const testing::TestParamInfo<SampleText>& param) {
                             // googletest accepts only letters, digits and underscores in these
                             // names and needs them to be distinct; the two-letter codes meet both
                             // rules.
                             return std::string(param.param.language);
                         });

TEST(SdlTextEngineTest, RightToLeftTextStartsAtTheRight) {
    struct Case {
        const char* text;
        const char* language;
        bool tallLetterAtRight;
    };
    // The tall letter is the first one written; the short ones follow it.
    const Case cases[] = {
        {"\u0627 \u0628\u0628\u0628", "ar", true},  // alif, then beh beh beh
        {"\u0627 \u0628\u0628\u0628", "en", true},  // the letters decide, not the language
        {"l ooo", "en", false},
        {"l ooo", "ar", false},
    };
    for (const Case& c : cases) {
        const TextImage image = SharedEngine().Render(c.text, Style(c.language, 40), 0, 0);
        // Stops here on an empty image, because TallestInkAt would return -1 for it and that would
        // pass the left-edge check below.
        ASSERT_FALSE(image.Empty());
        const double at = TallestInkAt(image);
        if (c.tallLetterAtRight) {
            EXPECT_GT(at, 0.75) << c.text << " in " << c.language;
        } else {
            EXPECT_LT(at, 0.25) << c.text << " in " << c.language;
        }
    }
}

// Ink per column over the first `width` columns.
std::vector<long> ColumnInk(const TextImage& image, int width) {
    // Adds up each column's alpha into a profile of the drawing from left to right. `width` must
    // not exceed the image width, which the callers see to.
    std::vector<long> columns(static_cast<size_t>(width), 0);
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < image.height; ++y) {
            columns[static_cast<size_t>(x)] += image.AlphaAt(x, y);
        }
    }
    return columns;
}

// Sum of the absolute differences column by column: {3, 5} against {4, 1} gives 1 + 4 = 5. Columns
// beyond the shorter list are ignored.
long Distance(const std::vector<long>& a, const std::vector<long>& b) {
    long sum = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        sum += std::labs(a[i] - b[i]);
    }
    return sum;
}

TEST(SdlTextEngineTest, NumbersInsideRightToLeftTextKeepTheirOrder) {
    // "beh 1 2 3": the number ends up at the left of the Arabic letter, read left to right. Its
    // columns are compared with the digits drawn one by one, side by side in either order.
    const TextStyle style = Style("ar", 40);
    std::vector<long> forward;
    std::vector<long> backward;
    for (const char* digit : {"1", "2", "3"}) {
        const TextImage image = SharedEngine().Render(digit, style, 0, 0);
        const std::vector<long> columns = ColumnInk(image, image.width);
        // Appending builds the columns of "123", inserting in front those of "321". Both lists
        // have the same length, so their distances to the sentence can be compared fairly.
        forward.insert(forward.end(), columns.begin(), columns.end());
        backward.insert(backward.begin(), columns.begin(), columns.end());
    }
    const TextImage sentence = SharedEngine().Render("\u0628 123", style, 0, 0);
    // The sentence also holds the letter and a space, so it must be wider than the digits alone.
    // This also keeps ColumnInk below inside the image.
    ASSERT_GT(sentence.width, static_cast<int>(forward.size()));
    const std::vector<long> number = ColumnInk(sentence, static_cast<int>(forward.size()));
    // The digits need not match to the pixel, but they have to be more than twice as close to the
    // forward order as to the reversed one.
    EXPECT_LT(Distance(number, forward) * 2, Distance(number, backward));
}

TEST(SdlTextEngineTest, ChineseJapaneseAndKoreanWrapInANarrowBox) {
    const char* cases[][2] = {
        {"zh", "选择一种颜色绣出图画中的每一个格子"},
        {"ja", "色を選んで絵のマスをひとつずつ刺しゅうしましょう"},
        {"ko", "색을 고르고 그림의 모든 칸에 수를 놓으세요"},
    };
    for (const auto& c : cases) {
        const TextStyle style = Style(c[0], 20);
        const TextImage image = SharedEngine().Render(c[1], style, 100, 0);
        // The Chinese text has 17 characters. At 20 px each, five fit into 100 px, which makes
        // four lines.
        EXPECT_GE(image.lineCount, 4) << c[0];
        EXPECT_FALSE(image.overflowed) << c[0];
        // Every line is used nearly to the edge: breaks fall between characters.
        const Vec2 wide = SharedEngine().Measure(c[1], style, 0);
        // The upper limit catches breaks that leave lines half empty. A text 340 px wide without a
        // box may take int(3.4 * 1.6) + 1 = 6 lines.
        EXPECT_LE(image.lineCount, static_cast<int>(wide.x / 100 * 1.6) + 1) << c[0];
    }
}

TEST(SdlTextEngineTest, LettersAreShapedTogether) {
    struct Case {
        const char* language;
        const char* joined;
        std::vector<const char*> parts;
    };
    const Case cases[] = {
        // Ka, virama, ssa make one conjunct, narrower than the two consonants side by side.
        {"hi", "\u0915\u094D\u0937", {"\u0915", "\u0937"}},
        {"bn", "\u0995\u09CD\u09B7", {"\u0995", "\u09B7"}},
        // Joined Arabic letters are narrower than their isolated forms.
        {"ar", "\u0628\u0628\u0628\u0628", {"\u0628", "\u0628", "\u0628", "\u0628"}},
    };
    for (const Case& c : cases) {
        const TextStyle style = Style(c.language, 40);
        float separate = 0;
        for (const char* part : c.parts) {
            // Each part is measured in a call of its own, so it cannot join with its neighbours;
            // the sum is the width the text would have unshaped.
            separate += SharedEngine().Measure(part, style, 0).x;
        }
        const float joined = SharedEngine().Measure(c.joined, style, 0).x;
        // Without this check a text that measured 0 would count as narrower and pass the next
        // line.
        EXPECT_GT(joined, 0) << c.language;
        EXPECT_LT(joined, separate * 0.9f) << c.language;
    }
}

TEST(SdlTextEngineTest, HanCharactersTakeTheLanguagesRegionalForms) {
    // These characters are drawn differently in Chinese, Japanese and Korean typography.
    const char* text = "\u76F4\u9AA8\u8FD4";
    const TextImage chinese = SharedEngine().Render(text, Style("zh", 48), 0, 0);
    const TextImage japanese = SharedEngine().Render(text, Style("ja", 48), 0, 0);
    const TextImage korean = SharedEngine().Render(text, Style("ko", 48), 0, 0);
    ASSERT_FALSE(chinese.Empty());
    EXPECT_NE(chinese.pixels, japanese.pixels);
    EXPECT_NE(chinese.pixels, korean.pixels);
    EXPECT_NE(japanese.pixels, korean.pixels);
}

TEST(SdlTextEngineTest, BoldIsBolderInEveryScript) {
    for (const SampleText& sample : SAMPLE_TEXTS) {
        const long regular =
            Ink(SharedEngine().Render(sample.title, Style(sample.language, 32), 0, 0));
        const long bold =
            Ink(SharedEngine().Render(sample.title, Style(sample.language, 32, true), 0, 0));
        // Text and size are equal in both drawings, so the 15 percent of extra ink has to come
        // from the bold flag, whether through a bold face or thickened outlines.
        EXPECT_GT(bold, regular * 1.15) << sample.language;
    }
}

TEST(SdlTextEngineTest, MeasureMatchesTheRenderedSize) {
    for (const SampleText& sample : SAMPLE_TEXTS) {
        const TextStyle style = Style(sample.language);
        const Vec2 size = SharedEngine().Measure(sample.sentence, style, 260);
        const TextImage image = SharedEngine().Render(sample.sentence, style, 260, 0);
        // Only the height is compared in a box: the image takes the box's width, while Measure may
        // report the narrower width of the text itself. Without a box, further down, both
        // dimensions have to agree.
        EXPECT_EQ(static_cast<int>(size.y), image.height) << sample.language;
        EXPECT_LE(size.x, 260) << sample.language;
        const TextImage fitted = SharedEngine().Render(sample.sentence, style, 0, 0);
        EXPECT_EQ(SharedEngine().Measure(sample.sentence, style, 0),
                  Vec2(fitted.width, fitted.height));
    }
}

TEST(SdlTextEngineTest, DrawingAgainComesFromTheCaches) {
    // Its own engine, so the caches start empty and the first drawing has to fill them.
    SdlTextEngine engine;
    const SampleText& sample = SAMPLE_TEXTS[5];  // Hindi: conjuncts, marks, digits
    const TextImage first = engine.Render(sample.sentence, Style(sample.language), 300, 0);
    const SdlTextCacheStats cold = engine.CacheStats();
    EXPECT_GT(cold.glyphMisses, 10u);
    const TextImage second = engine.Render(sample.sentence, Style(sample.language), 300, 0);
    const SdlTextCacheStats warm = engine.CacheStats();
    // The second drawing adds hits but no misses and shapes no run again, so both the glyphs and
    // the shaping results were reused. Equal pixels show that cached glyphs draw like new ones.
    EXPECT_EQ(warm.glyphMisses, cold.glyphMisses);
    EXPECT_GT(warm.glyphHits, cold.glyphHits);
    EXPECT_EQ(warm.shapedRuns, cold.shapedRuns);
    EXPECT_EQ(first.pixels, second.pixels);

    engine.ClearCaches();
    // Clearing also closes the font faces, so the drawing that follows has to open them again and
    // still give the same pixels.
    EXPECT_EQ(engine.CacheStats().openFaces, 0u);
    EXPECT_EQ(engine.Render(sample.sentence, Style(sample.language), 300, 0).pixels, first.pixels);
}

TEST(SdlTextEngineTest, WithoutAnyFontLettersBecomeBoxesAfterOneWarning) {
    TempFolder folder;
    LogCapture log;
    SdlTextEngineConfig config;
    config.fontconfigFile = WriteFontConfig(folder, "");
    SdlTextEngine engine(config);
    // Nine drawings in all: Latin, Arabic and Chinese in three rounds, the middle one bold.
    // Neither a new script nor a new weight may bring a second warning.
    for (int i = 0; i < 3; ++i) {
        for (const char* text : {"Hello", "\u0645\u0631\u062D\u0628\u0627", "\u8BBE\u7F6E"}) {
            const TextImage image = engine.Render(text, Style("en", 20, i == 1), 0, 0);
            EXPECT_FALSE(image.Empty());
            EXPECT_GT(Ink(image), 255 * 20);
        }
    }
    // The first count takes in all warnings and the second only this text, so together they show
    // that nothing else was reported at that level.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "Text: no fonts found; texts are drawn as boxes"), 1);
    // Boxes still take room, so layouts that size to the text do not collapse.
    EXPECT_GT(engine.Measure("Hello", Style("en", 20), 0).x, 40);
}

TEST(SdlTextEngineTest, AScriptWithoutFontWarnsOnceAndTheRestDraws) {
    if (!std::filesystem::exists(NOTO_SANS)) {
        GTEST_SKIP() << NOTO_SANS << " is not installed";
    }
    TempFolder folder;
    std::filesystem::create_directories(folder / "fonts");
    // The copy becomes the only font this engine can find. The folder has to be created first, as
    // copy_file does not make missing parent folders.
    std::filesystem::copy_file(NOTO_SANS, folder / "fonts/NotoSans-Regular.ttf");
    LogCapture log;
    SdlTextEngineConfig config;
    config.fontconfigFile = WriteFontConfig(folder, folder / "fonts");
    SdlTextEngine engine(config);
    for (int i = 0; i < 3; ++i) {
        EXPECT_GT(Ink(engine.Render("\u0645\u0631\u062D\u0628\u0627", Style("ar"), 0, 0)), 0);
    }
    // An ASSERT, because the next line reads the first captured line and must not do so when there
    // is none.
    ASSERT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_NE(log.Lines()[0].text.find("Arabic"), std::string::npos) << log.Lines()[0].text;
    // Latin draws from its font; its missing bold face is made by emboldening.
    const long regular = Ink(engine.Render("Settings", Style("en", 32), 0, 0));
    const long bold = Ink(engine.Render("Settings", Style("en", 32, true), 0, 0));
    EXPECT_GT(bold, regular * 1.15);
    // Still the one warning about Arabic: thickening Latin for want of a bold face is not
    // reported.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

TEST(SdlTextEngineTest, AnUnusableConfiguredFontFallsBackToTheSystemOnes) {
    TempFolder folder;
    {
        // The inner block closes the stream, so the broken file is on disk before an engine tries
        // to open it.
        std::ofstream garbage(folder / "broken.ttf");
        garbage << "not a font";
    }
    const TextImage expected = SharedEngine().Render("Level 12", Style("en"), 0, 0);
    for (const std::string& file : {folder / "missing.ttf", folder / "broken.ttf"}) {
        // The log and the engine are new for each file, so the missing and the broken font each
        // have to give exactly one warning over three drawings.
        LogCapture log;
        SdlTextEngineConfig config;
        config.fonts["Latn"] = {file, 0};
        SdlTextEngine engine(config);
        for (int i = 0; i < 3; ++i) {
            // Equal pixels mean the fallback chose the same font as an engine with nothing
            // configured.
            EXPECT_EQ(engine.Render("Level 12", Style("en"), 0, 0).pixels, expected.pixels);
        }
        EXPECT_EQ(log.Count(LogLevel::Warning), 1);
        EXPECT_EQ(log.Count(LogLevel::Warning,
                            "Text: cannot open the font " + file + "; another font is used"),
                  1);
    }
}

// The page's fonts beyond Latin come after the first texts were drawn: until then those texts
// show boxes, without a warning; once the file is there they are drawn again with it.
TEST(SdlTextEngineTest, AFontFetchedLaterDrawsItsTextsAgain) {
    constexpr const char* CJK = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
    if (!std::filesystem::exists(CJK)) {
        GTEST_SKIP() << "no " << CJK;
    }
    TempFolder folder;
    const std::string late = folder / "cjk.ttc";
    std::vector<std::string> asked;
    std::function<void(bool)> arrived;
    SdlTextEngineConfig config;
    config.useFontconfig = false;
    config.fonts["*"] = {NOTO_SANS, 0};
    config.fonts["Hani"] = {late, 2};
    config.fetchFont = [&](const std::string& path, std::function<void(bool)> done) {
        asked.push_back(path);
        arrived = std::move(done);
        return true;
    };
    LogCapture log;
    SdlTextEngine engine(config);
    const int before = engine.Revision();
    const TextImage boxes = engine.Render("設定", Style("ja", 40), 0, 0);
    engine.Render("設定", Style("ja", 40), 0, 0);
    EXPECT_EQ(asked, std::vector<std::string>{late}) << "asked once while it is on its way";
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    std::filesystem::copy_file(CJK, late);
    ASSERT_TRUE(arrived);
    arrived(true);
    EXPECT_NE(engine.Revision(), before);
    const TextImage drawn = engine.Render("設定", Style("ja", 40), 0, 0);
    EXPECT_NE(drawn.pixels, boxes.pixels);
    EXPECT_EQ(drawn.pixels, SdlTextEngine().Render("設定", Style("ja", 40), 0, 0).pixels);
    EXPECT_EQ(engine.MissingCharacters("設定", Style("ja", 40)), U"");
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

// A fetch that fails (or times out) ends: the texts keep the fonts there are, the log says so,
// and a text laid out after the retry time asks for the file again, which can then come.
TEST(SdlTextEngineTest, AFailedFontFetchFallsBackAndIsAskedForAgainLater) {
    constexpr const char* CJK = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
    if (!std::filesystem::exists(CJK)) {
        GTEST_SKIP() << "no " << CJK;
    }
    TempFolder folder;
    const std::string late = folder / "cjk.ttc";
    int asked = 0;
    std::function<void(bool)> done;
    SdlTextEngineConfig config;
    config.useFontconfig = false;
    config.fonts["*"] = {NOTO_SANS, 0};
    config.fonts["Hani"] = {late, 2};
    config.fetchFont = [&](const std::string&, std::function<void(bool)> end) {
        ++asked;
        done = std::move(end);
        return true;
    };
    for (const double retry : {3600.0, 0.0}) {
        SCOPED_TRACE(retry);
        config.fetchRetrySeconds = retry;
        asked = 0;
        LogCapture log;
        SdlTextEngine engine(config);
        // Latin letters in a Japanese text come from the Latin font all along.
        const TextImage waiting = engine.Render("設定 OK", Style("ja", 40), 0, 0);
        ASSERT_EQ(asked, 1);
        ASSERT_TRUE(done);
        std::exchange(done, nullptr)(false);
        EXPECT_EQ(log.Count(LogLevel::Warning,
                            "Text: the font " + late +
                                " could not be fetched; its letters are drawn with the fonts "
                                "there are until it is asked for again"),
                  1);
        const TextImage after = engine.Render("設定 OK", Style("ja", 40), 0, 0);
        EXPECT_EQ(after.pixels, waiting.pixels) << "drawn with the fonts there are";
        EXPECT_GT(Ink(after), 0);
        // Another text that needs the font: asked again only once the retry time has passed.
        engine.Render("日本", Style("ja", 40), 0, 0);
        EXPECT_EQ(asked, retry > 0 ? 1 : 2);
        if (retry > 0) {
            continue;
        }
        std::filesystem::copy_file(CJK, late);
        ASSERT_TRUE(done);
        std::exchange(done, nullptr)(true);
        EXPECT_EQ(engine.MissingCharacters("日本", Style("ja", 40)), U"");
        std::filesystem::remove(late);
    }
}

TEST(SdlTextEngineTest, UnusableInputNeverBreaksIt) {
    LogCapture log;
    SdlTextEngine& engine = SharedEngine();
    // Empty text gives an empty image even when a box is set, so a caller has to be ready for an
    // image without pixels.
    EXPECT_TRUE(engine.Render("", Style("en"), 100, 20).Empty());
    EXPECT_EQ(engine.Measure("", Style("en"), 100), Vec2(0, 0));
    // None of these bytes can form a valid UTF-8 character. TextLayout puts U+FFFD in place of
    // such bytes, which leaves something to draw.
    EXPECT_FALSE(engine.Render("\xFF\xFE\xC0", Style("en"), 0, 0).Empty());
    // Sizes out of range are limited rather than refused, so both 0 and 100000 still give an
    // image.
    EXPECT_FALSE(engine.Render("abc", Style("en", 0), 0, 0).Empty());
    EXPECT_FALSE(engine.Render("abc", Style("en", 100000), 0, 0).Empty());
    EXPECT_FALSE(engine.Render("abc", Style("xx-unknown"), 0, 0).Empty());
    // A box larger than any texture is cut down and flagged.
    const TextImage huge = engine.Render("abc", Style("en"), 1 << 20, 30);
    EXPECT_EQ(huge.width, 4096);
    EXPECT_TRUE(huge.overflowed);
    // The longest text at the largest size: far wider than any texture, and still drawn.
    const TextImage longest =
        engine.Render(std::string(TextLayout::MAX_CHARACTERS, 'W'), Style("en", 1024), 0, 0);
    EXPECT_EQ(longest.width, 4096);
    EXPECT_TRUE(longest.overflowed);
    EXPECT_GT(Ink(longest), 0);
    // Characters no font has still take room.
    EXPECT_GT(engine.Measure("\U0010FFFD", Style("en"), 0).x, 0);
}

// Two columns of title and sentence per language, dark on paper, for a person to look at.
TEST(SdlTextEngineTest, SampleSheetOfAllLanguages) {
    LogCapture log;
    constexpr int COLUMN = 520;
    constexpr int MARGIN = 16;
    constexpr int ROWS = 8;
    // These three lists run parallel to SAMPLE_TEXTS, so index i means the same language in all of
    // them.
    std::vector<TextImage> titles;
    std::vector<TextImage> sentences;
    std::vector<TextImage> codes;
    std::vector<int> rowHeights(ROWS, 0);
    for (size_t i = 0; i < std::size(SAMPLE_TEXTS); ++i) {
        const SampleText& sample = SAMPLE_TEXTS[i];
        TextStyle title = Style(sample.language, 30, true);
        TextStyle body = Style(sample.language, 22);
        title.rtlAware = body.rtlAware = true;  // Arabic hugs the right edge
        titles.push_back(SharedEngine().Render(sample.title, title, COLUMN - 2 * MARGIN, 0));
        sentences.push_back(SharedEngine().Render(sample.sentence, body, COLUMN - 2 * MARGIN, 0));
        codes.push_back(SharedEngine().Render(sample.language, Style("en", 12), 0, 0));
        // Languages i and i + 8 stand side by side, such as "en" and "ja", so the row takes the
        // height of the taller entry plus a margin above and below.
        int& row = rowHeights[i % ROWS];
        row = std::max(row, titles.back().height + sentences.back().height + 2 * MARGIN);
    }
    int height = 0;
    for (int row : rowHeights) {
        height += row;
    }
    const int width = 2 * COLUMN;
    std::vector<png_byte> sheet(static_cast<size_t>(width) * height * 4);
    for (size_t p = 0; p < sheet.size(); p += 4) {
        sheet[p] = 250, sheet[p + 1] = 246, sheet[p + 2] = 238, sheet[p + 3] = 255;
    }
    // Draws `image` (bottom row first) with its top-left corner at (x, y), y down.
    const auto draw = [&](const TextImage& image, int x, int y, const png_byte ink[3]) {
        for (int row = 0; row < image.height; ++row) {
            for (int column = 0; column < image.width; ++column) {
                const int a = image.AlphaAt(column, image.height - 1 - row);
                // Nothing is clipped here. The images stay inside the sheet because they were laid
                // out for the column width less two margins and the row heights were taken from
                // them.
                png_byte* p = &sheet[(static_cast<size_t>(y + row) * width + x + column) * 4];
                for (int k = 0; k < 3; ++k) {
                    // Blends ink over paper by alpha; adding 127 rounds to the nearest value
                    // instead of down. Paper 250 under ink 38 at alpha 128 gives (31750 + 4864 +
                    // 127) / 255 = 144.
                    p[k] = static_cast<png_byte>((p[k] * (255 - a) + ink[k] * a + 127) / 255);
                }
            }
        }
    };
    const png_byte dark[3] = {38, 36, 58};
    const png_byte grey[3] = {150, 140, 130};
    int top = 0;
    for (size_t i = 0; i < std::size(SAMPLE_TEXTS); ++i) {
        // Whole-number division puts the first eight languages at x = 0 and the rest at 520; `top`
        // starts again at 0 for the second column.
        const int x = static_cast<int>(i / ROWS) * COLUMN;
        if (i % ROWS == 0) {
            top = 0;
        }
        draw(codes[i], x + 2, top + 2, grey);
        draw(titles[i], x + MARGIN, top + MARGIN, dark);
        draw(sentences[i], x + MARGIN, top + MARGIN + titles[i].height, dark);
        top += rowHeights[i % ROWS];
    }
    // Checked before the early return, so the test still covers missing fonts when no sheet is
    // written.
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);

    const char* folder = std::getenv("STITCH_TEXT_SAMPLES_DIR");
    // Unset and empty are treated alike: the test ends here and writes no file.
    if (!folder || !*folder) {
        return;
    }
    std::filesystem::create_directories(folder);
    const std::string path = std::string(folder) + "/text-samples.png";
    png_image png;
    // libpng's simplified API needs the struct zeroed and its version set before the write call.
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(width);
    png.height = static_cast<png_uint_32>(height);
    png.format = PNG_FORMAT_RGBA;
    // A row stride of 0 means tightly packed rows, top row first, which is the order `draw` filled
    // in. The call returns 0 on failure.
    EXPECT_NE(png_image_write_to_file(&png, path.c_str(), 0, sheet.data(), 0, nullptr), 0) << path;
}

}  // namespace
