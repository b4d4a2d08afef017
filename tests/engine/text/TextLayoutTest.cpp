// Layout rules checked with a measurer of fixed widths: every character 10 px wide (Chinese,
// Japanese and Korean 20 px, marks 0), lines 8 px above and 2 px below the baseline.
#include "engine/text/TextLayout.h"

#include "engine/headless/LogCapture.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

class FixedMeasurer final : public TextMeasurer {
public:
    int ChooseFace(char32_t, TextScript script, const TextStyle&) override {
        return static_cast<int>(script);
    }
    TextRunMetrics MeasureRun(std::string_view utf8, const TextRunFormat&,
                              const TextStyle&) override {
        ++runsMeasured;
        TextRunMetrics metrics{0, 8, 2};
        for (size_t i = 0; i < utf8.size();) {
            const auto lead = static_cast<unsigned char>(utf8[i]);
            const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
            char32_t cp = lead < 0x80 ? lead : lead & (0x7F >> length);
            for (size_t k = 1; k < length; ++k) {
                cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
            }
            i += length;
            const TextScript script = ScriptOf(cp);
            metrics.advance64 += ExtendsCluster(cp) ? 0
                                 : script == TextScript::Han || script == TextScript::Hangul
                                     ? 1280
                                     : advance64;
        }
        return metrics;
    }
    TextRunMetrics LineMetrics(const TextStyle&) override { return {0, 8, 2}; }

    int advance64 = 640;  // of every character but Chinese, Japanese, Korean and marks
    int runsMeasured = 0;
};

std::string LineText(const TextLayout& layout, const TextLine& line) {
    return layout.Text().substr(static_cast<size_t>(line.begin),
                                static_cast<size_t>(line.end - line.begin));
}

std::vector<std::string> LineTexts(const TextLayout& layout) {
    std::vector<std::string> texts;
    for (const TextLine& line : layout.Lines()) {
        texts.push_back(LineText(layout, line));
    }
    return texts;
}

// The runs of a line in the order they are drawn, left to right, joined by "|".
std::string VisualRuns(const TextLayout& layout, const TextLine& line) {
    std::string joined;
    for (const TextRun& run : line.runs) {
        if (!joined.empty()) {
            joined += '|';
        }
        joined.append(layout.RunText(run));
    }
    return joined;
}

TextLayout Lay(std::string_view text, int boxWidth, std::string language = "en",
               int boxHeight = 0) {
    FixedMeasurer measurer;
    TextStyle style;
    style.language = std::move(language);
    return TextLayout::Build(text, style, boxWidth, boxHeight, measurer);
}

struct WrapCase {
    const char* name;
    const char* text;
    const char* language;
    int boxWidth;
    std::vector<std::string> lines;
};

void PrintTo(const WrapCase& c, std::ostream* os) {
    *os << c.name;
}

class TextWrapTest : public testing::TestWithParam<WrapCase> {};

TEST_P(TextWrapTest, BreaksWhereTheWritingAllows) {
    const WrapCase& c = GetParam();
    const TextLayout layout = Lay(c.text, c.boxWidth, c.language);
    EXPECT_EQ(LineTexts(layout), c.lines);
    for (const TextLine& line : layout.Lines()) {
        if (c.boxWidth > 0) {
            EXPECT_LE(line.width, std::max(c.boxWidth, 10)) << LineText(layout, line);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextWrapTest,
    testing::Values(
        WrapCase{"AtSpaces", "aaa bbb ccc", "en", 75, {"aaa bbb", "ccc"}},
        WrapCase{"ExactFit", "aaa bbb ccc", "en", 70, {"aaa bbb", "ccc"}},
        WrapCase{"OnePixelShort", "aaa bbb ccc", "en", 69, {"aaa", "bbb", "ccc"}},
        WrapCase{"TrailingSpacesDoNotCount", "aaa    bbb", "en", 30, {"aaa", "bbb"}},
        WrapCase{"AfterHyphen", "stitch-work", "en", 80, {"stitch-", "work"}},
        WrapCase{"ChineseBetweenCharacters", "你好世界和平", "zh", 45, {"你好", "世界", "和平"}},
        WrapCase{"JapaneseStopNeverStartsALine", "你好。世界", "ja", 45, {"你", "好。", "世界"}},
        WrapCase{"KoreanAtSpaces", "설정 화면", "ko", 50, {"설정", "화면"}},
        WrapCase{"ArabicAtSpaces", "ابج دهو زحط", "ar", 75, {"ابج دهو", "زحط"}},
        WrapCase{"LongWordByCharacters", "abcdefghij", "en", 35, {"abc", "def", "gh", "ij"}},
        WrapCase{
            "LongWordThenShortOne", "abcdefghij xy", "en", 35, {"abc", "def", "gh", "ij", "xy"}},
        WrapCase{"BoxNarrowerThanOneLetter", "ab", "en", 5, {"a", "b"}},
        // A forced break never parts a consonant from its vowel sign or its conjunct partner.
        WrapCase{"DevanagariVowelSigns", "किकिकि", "hi", 15, {"कि", "कि", "कि"}},
        WrapCase{"DevanagariConjuncts", "क्षक्ष", "hi", 25, {"क्ष", "क्ष"}},
        WrapCase{"CombiningMarksStayWithTheirLetter",
                 "ma\xCC\x82\xCC\x80u",
                 "vi",
                 15,
                 {"m", "a\xCC\x82\xCC\x80", "u"}},
        WrapCase{"NoWrapWithoutABox", "aaa bbb ccc", "en", 0, {"aaa bbb ccc"}}),
    [](const testing::TestParamInfo<WrapCase>& param) { return std::string(param.param.name); });

TEST(TextLayoutTest, LineBreaksStartNewLinesAndEmptyOnesKeepTheirHeight) {
    struct Case {
        const char* text;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"ab\ncd", {"ab", "cd"}},
        {"ab\r\ncd\rx", {"ab", "cd", "x"}},
        {"ab\n", {"ab", ""}},
        {"\n\n", {"", "", ""}},
        {"ab\xE2\x80\xA8"
         "cd",
         {"ab", "cd"}},  // the Unicode line separator
    };
    for (const Case& c : cases) {
        const TextLayout layout = Lay(c.text, 100);
        EXPECT_EQ(LineTexts(layout), c.lines) << c.text;
        EXPECT_EQ(layout.ContentHeight(), static_cast<int>(c.lines.size() - 1) * 10 + 10);
    }
}

TEST(TextLayoutTest, EmptyTextHasNoLinesAndKeepsTheBox) {
    const TextLayout layout = Lay("", 120, "en", 40);
    EXPECT_TRUE(layout.Lines().empty());
    EXPECT_EQ(layout.Width(), 120);
    EXPECT_EQ(layout.Height(), 40);
    EXPECT_FALSE(layout.Overflowed());
    EXPECT_EQ(Lay("", 0).Width(), 0);
}

TEST(TextLayoutTest, CleansTextBeforeLayingItOut) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"a\xFF"
         "b",
         "a\xEF\xBF\xBD"
         "b"},                                                     // stray byte
        {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                  // overlong "/"
        {"x\xE4\xBD", "x\xEF\xBF\xBD\xEF\xBF\xBD"},                // cut-off character
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // UTF-16 surrogate
        {"a\x01\x7F"
         "b\tc",
         "ab c"},                  // controls go, tab is a space
        {"\xEF\xBB\xBFok", "ok"},  // byte order mark
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Lay(c.in, 0).Text(), c.out) << c.in;
    }
}

TEST(TextLayoutTest, PlacesLinesInTheBoxAsAligned) {
    struct Case {
        TextAlign align;
        TextVerticalAlign vertical;
        bool rtlAware;
        const char* text;
        int x;
        int baseline;
    };
    const Case cases[] = {
        {TextAlign::Left, TextVerticalAlign::Top, false, "abc", 0, 8},
        {TextAlign::Center, TextVerticalAlign::Middle, false, "abc", 35, 28},
        {TextAlign::Right, TextVerticalAlign::Bottom, false, "abc", 70, 48},
        // Left is the box's left edge for Arabic too, unless start/end alignment is asked for.
        {TextAlign::Left, TextVerticalAlign::Top, false, "ابج", 0, 8},
        {TextAlign::Left, TextVerticalAlign::Top, true, "ابج", 70, 8},
        {TextAlign::Right, TextVerticalAlign::Top, true, "ابج", 0, 8},
        {TextAlign::Left, TextVerticalAlign::Top, true, "abc", 0, 8},
    };
    for (const Case& c : cases) {
        FixedMeasurer measurer;
        TextStyle style;
        style.align = c.align;
        style.verticalAlign = c.vertical;
        style.rtlAware = c.rtlAware;
        const TextLayout layout = TextLayout::Build(c.text, style, 100, 50, measurer);
        ASSERT_EQ(layout.Lines().size(), 1u);
        EXPECT_EQ(layout.Lines()[0].x, c.x) << c.text << " align " << static_cast<int>(c.align);
        EXPECT_EQ(layout.Lines()[0].baseline, c.baseline) << c.text;
    }
}

TEST(TextLayoutTest, FractionalWidthsAddUpToTheLineShapedWhole) {
    // 10.2 px a letter: "ab ab" is 51 px, though each piece alone rounds down (20 + 10 + 20).
    FixedMeasurer measurer;
    measurer.advance64 = 653;
    TextStyle style;
    const TextLayout layout = TextLayout::Build("ab ab", style, 50, 0, measurer);
    EXPECT_EQ(LineTexts(layout), (std::vector<std::string>{"ab", "ab"}));
    EXPECT_FALSE(layout.Overflowed());
    EXPECT_EQ(TextLayout::Build("ab ab", style, 52, 0, measurer).Lines()[0].width, 52);
}

TEST(TextLayoutTest, LineSpacingAndOverflow) {
    FixedMeasurer measurer;
    TextStyle style;
    style.lineSpacing = 1.5f;
    const TextLayout spaced = TextLayout::Build("a\nb", style, 100, 0, measurer);
    ASSERT_EQ(spaced.Lines().size(), 2u);
    EXPECT_EQ(spaced.Lines()[1].baseline, 8 + 15);
    EXPECT_EQ(spaced.ContentHeight(), 25);

    // Too many lines for the box, or a word that cannot wrap, is flagged.
    EXPECT_TRUE(Lay("a\nb\nc", 100, "en", 25).Overflowed());
    EXPECT_FALSE(Lay("a\nb", 100, "en", 25).Overflowed());
    TextStyle noWrap;
    noWrap.wrap = false;
    EXPECT_TRUE(TextLayout::Build("abcdef", noWrap, 30, 20, measurer).Overflowed());
    // Centred text wider than its box reaches out on both sides.
    noWrap.align = TextAlign::Center;
    EXPECT_EQ(TextLayout::Build("abcdef", noWrap, 30, 20, measurer).Lines()[0].x, -15);
}

TEST(TextLayoutTest, OrdersMixedDirectionRunsForDisplay) {
    struct Case {
        const char* text;
        const char* language;
        const char* visual;
        bool rightToLeft;
    };
    const Case cases[] = {
        // Arabic first: the Latin word ends up at the left, the number keeps its digit order.
        {"ابج 123 abc", "ar", "abc| |123|ابج ", true},
        {"abc ابج 123", "en", "abc |123|ابج ", false},
        // A paragraph's direction comes from its first letter, whatever the language.
        {"Level 3 ابج", "ar", "Level 3 |ابج", false},
        {"ابج دهو", "en", "ابج دهو", true},
        // Without letters it follows the language.
        {"12 / 30", "ar", "30| / |12", true},
        {"12 / 30", "en", "12 / 30", false},
        // Brackets around Arabic in an English sentence stay around it.
        {"see (ابج)", "en", "see (|ابج|)", false},
    };
    for (const Case& c : cases) {
        const TextLayout layout = Lay(c.text, 0, c.language);
        ASSERT_EQ(layout.Lines().size(), 1u) << c.text;
        const TextLine& line = layout.Lines()[0];
        EXPECT_EQ(VisualRuns(layout, line), c.visual) << c.text;
        EXPECT_EQ(line.rightToLeft, c.rightToLeft) << c.text;
        // Runs sit side by side from the line's left edge.
        int x = 0;
        for (const TextRun& run : line.runs) {
            EXPECT_EQ(run.x64, x);
            x += run.metrics.advance64;
        }
        EXPECT_EQ(line.width * 64, x);
    }
}

TEST(TextLayoutTest, WrappedRightToLeftLinesReadFromTheRight) {
    // Logical order: first word on the first line, each line's runs reversed on its own.
    const TextLayout layout = Lay("ابج دهو abc زحط", 75, "ar");
    ASSERT_EQ(LineTexts(layout), (std::vector<std::string>{"ابج دهو", "abc زحط"}));
    EXPECT_EQ(VisualRuns(layout, layout.Lines()[0]), "ابج دهو");
    EXPECT_EQ(VisualRuns(layout, layout.Lines()[1]), "زحط| |abc");
    for (const TextLine& line : layout.Lines()) {
        EXPECT_TRUE(line.rightToLeft);
    }
}

TEST(TextLayoutTest, SplitsRunsWhereTheScriptChanges) {
    // Each script is shaped with its own face; digits and spaces join the letters before them.
    const TextLayout layout = Lay("abc 12 你好 кот", 0, "zh");
    ASSERT_EQ(layout.Lines().size(), 1u);
    std::vector<TextScript> scripts;
    for (const TextRun& run : layout.Lines()[0].runs) {
        scripts.push_back(run.format.script);
    }
    EXPECT_EQ(VisualRuns(layout, layout.Lines()[0]), "abc 12 |你好 |кот");
    EXPECT_EQ(scripts,
              (std::vector<TextScript>{TextScript::Latin, TextScript::Han, TextScript::Cyrillic}));
    // Digits at the start take the script of the first letter.
    const TextLayout digits = Lay("3 ابج", 0, "en");
    EXPECT_EQ(digits.Lines()[0].runs.back().format.script, TextScript::Arabic);
}

TEST(TextLayoutTest, OutOfRangeStyleValuesAreLimited) {
    FixedMeasurer measurer;
    TextStyle style;
    style.fontSizePx = -5;
    style.lineSpacing = std::numeric_limits<float>::quiet_NaN();
    const TextLayout layout = TextLayout::Build("a\nb", style, 0, 0, measurer);
    EXPECT_EQ(layout.Style().fontSizePx, 1);
    EXPECT_EQ(layout.Style().lineSpacing, 1.0f);
    EXPECT_EQ(layout.ContentHeight(), 20);
}

TEST(TextLayoutTest, VeryLongTextIsCutWithAWarning) {
    LogCapture log;
    const std::string text(TextLayout::MAX_CHARACTERS + 10, 'a');
    FixedMeasurer measurer;
    TextStyle style;
    const TextLayout layout = TextLayout::Build(text, style, 0, 0, measurer);
    EXPECT_EQ(layout.Text().size(), TextLayout::MAX_CHARACTERS);
    EXPECT_EQ(
        log.Count(LogLevel::Warning, "Text: a text longer than 65536 characters was cut short"), 1);
}

}  // namespace
