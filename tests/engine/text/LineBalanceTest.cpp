// How the game's own texts wrap, in every language it ships, over the widths its text boxes take
// on phones and desktops (measured with fixed widths: Latin-like characters 10 px, Chinese,
// Japanese and Korean 20 px): no line is one character with only its punctuation, wrapped lines
// come out even rather than filled greedily, and Chinese and Japanese break between words, never
// inside the words the players saw split.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/sdl/SdlTextEngine.h"
#include "engine/text/LineBreaker.h"
#include "engine/text/TextLayout.h"
#include "localization/TextTable.h"

namespace {

class FixedMeasurer final : public TextMeasurer {
public:
    int ChooseFace(char32_t, TextScript script, const TextStyle&) override {
        return static_cast<int>(script);
    }
    TextRunMetrics MeasureRun(std::string_view utf8, const TextRunFormat&,
                              const TextStyle&) override {
        TextRunMetrics metrics{0, 8, 2};
        for (char32_t cp : Decode(utf8)) {
            const TextScript script = ScriptOf(cp);
            metrics.advance64 += ExtendsCluster(cp) ? 0
                                 : script == TextScript::Han || script == TextScript::Hangul ||
                                         (cp >= 0x3000 && cp <= 0x30FF)
                                     ? 1280
                                     : 640;
        }
        return metrics;
    }
    TextRunMetrics LineMetrics(const TextStyle&) override { return {0, 8, 2}; }

    static std::vector<char32_t> Decode(std::string_view utf8) {
        std::vector<char32_t> out;
        for (size_t i = 0; i < utf8.size();) {
            const auto lead = static_cast<unsigned char>(utf8[i]);
            const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
            char32_t cp = lead < 0x80 ? lead : lead & (0x7F >> length);
            for (size_t k = 1; k < length && i + k < utf8.size(); ++k) {
                cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
            }
            i += length;
            out.push_back(cp);
        }
        return out;
    }
};

std::vector<std::string> Lines(std::string_view text, const std::string& language, int width,
                               std::vector<bool>* wrapped = nullptr) {
    FixedMeasurer measurer;
    TextStyle style;
    style.language = language;
    const TextLayout layout = TextLayout::Build(text, style, width, 0, measurer);
    std::vector<std::string> lines;
    for (const TextLine& line : layout.Lines()) {
        if (wrapped) {
            // Whether the line continues the one before (rather than starting after a "\n").
            wrapped->push_back(line.begin > 0 &&
                               layout.Text()[static_cast<size_t>(line.begin - 1)] != '\n');
        }
        lines.push_back(layout.Text().substr(static_cast<size_t>(line.begin),
                                             static_cast<size_t>(line.end - line.begin)));
    }
    return lines;
}

bool IsLetter(char32_t c) {
    if (c < 0x80) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    }
    const bool punctuation = (c >= 0x00A0 && c <= 0x00BF) || (c >= 0x2000 && c <= 0x206F) ||
                             (c >= 0x3000 && c <= 0x303F) || c == 0x30FB ||
                             (c >= 0xFF01 && c <= 0xFF0F) || (c >= 0xFF1A && c <= 0xFF20) ||
                             c == 0x0964 || c == 0x0965 || c == 0x060C || c == 0x061F ||
                             c == 0x2212;
    return !punctuation && !ExtendsCluster(c);
}

int Letters(const std::string& line) {
    int n = 0;
    for (char32_t c : FixedMeasurer::Decode(line)) {
        n += IsLetter(c) ? 1 : 0;
    }
    return n;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) {
        out += "[" + line + "]";
    }
    return out;
}

// Box widths in pixels from a phone's narrow button to a desktop's wide dialog.
std::vector<int> Widths() {
    std::vector<int> widths;
    for (int w = 120; w <= 900; w += 10) {
        widths.push_back(w);
    }
    return widths;
}

class LineBalance : public ::testing::TestWithParam<const char*> {};

TEST_P(LineBalance, NoLineIsOneCharacterWithItsPunctuationAlone) {
    TextTable table;
    std::string error;
    const std::string language = GetParam();
    ASSERT_TRUE(table.Load(std::string(STITCH_ASSETS_DIR) + "/texts/" + language + ".json", error))
        << error;
    int wrapped = 0;
    for (const std::string& key : table.Keys()) {
        if (key.rfind("DESKTOP_", 0) == 0) {
            continue;  // the desktop menu's own texts: never drawn by the game
        }
        const std::string text = TextTable::ReplaceNewRow(*table.Find(key));
        for (int width : Widths()) {
            std::vector<bool> continues;
            const std::vector<std::string> lines = Lines(text, language, width, &continues);
            // The rule is about what wrapping makes: a line that continues the one before.
            for (size_t i = 1; i < lines.size(); ++i) {
                // "{0}" is filled in later (a path, a number).
                if (continues[i] && Letters(lines[i]) <= 1 &&
                    lines[i].find('{') == std::string::npos) {
                    ADD_FAILURE() << language << " " << key << " at " << width
                                  << " px: " << Joined(lines);
                    break;
                }
            }
            wrapped += lines.size() > 1 ? 1 : 0;
        }
    }
    EXPECT_GT(wrapped, 100) << "the widths make the texts wrap";
}

// The same with the machine's real fonts, at the sizes body texts take on a phone (about 21 px)
// and on a desktop (about 30 px), in boxes from six to twenty-two of those sizes wide (a narrower
// box holds a word a line, and a one-letter word between two long ones has nowhere to go).
TEST_P(LineBalance, WithTheRealFontsNoLineIsOneCharacterWithItsPunctuationAlone) {
    static SdlTextEngine engine;
    TextTable table;
    std::string error;
    const std::string language = GetParam();
    ASSERT_TRUE(table.Load(std::string(STITCH_ASSETS_DIR) + "/texts/" + language + ".json", error))
        << error;
    for (int px : {21, 30}) {
        TextStyle style;
        style.language = language;
        style.fontSizePx = px;
        for (const std::string& key : table.Keys()) {
            if (key.rfind("DESKTOP_", 0) == 0) {
                continue;  // the desktop menu's own texts: never drawn by the game
            }
            const std::string text = TextTable::ReplaceNewRow(*table.Find(key));
            for (int ems = 6; ems <= 22; ++ems) {
                const TextLayout layout = engine.Layout(text, style, ems * px);
                const auto& lines = layout.Lines();
                for (size_t i = 1; i < lines.size(); ++i) {
                    const std::string line =
                        layout.Text().substr(static_cast<size_t>(lines[i].begin),
                                             static_cast<size_t>(lines[i].end - lines[i].begin));
                    const bool continues =
                        layout.Text()[static_cast<size_t>(lines[i].begin - 1)] != '\n';
                    if (continues && Letters(line) <= 1 && line.find('{') == std::string::npos) {
                        ADD_FAILURE()
                            << language << " " << key << " at " << px << " px in " << ems * px
                            << " px: [" << line << "] after ["
                            << layout.Text().substr(
                                   static_cast<size_t>(lines[i - 1].begin),
                                   static_cast<size_t>(lines[i - 1].end - lines[i - 1].begin))
                            << "]";
                        break;
                    }
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(line_balance, LineBalance,
                         ::testing::Values("en", "ar", "bn", "de", "es", "fr", "hi", "it", "ja",
                                           "ko", "ms", "pt", "ru", "tr", "vi", "zh"));

// Wrapped lines even out: a two-line text splits near its middle, not full line and a stub.
TEST(LineBalance, line_balance_AWrappedTextSplitsIntoEvenLines) {
    const std::vector<std::string> lines =
        Lines("Leave the game? Your stitches are saved.", "en", 300);
    ASSERT_EQ(lines.size(), 2u) << Joined(lines);
    EXPECT_EQ(lines[0], "Leave the game? Your");
    EXPECT_EQ(lines[1], "stitches are saved.");
    const std::vector<std::string> three = Lines("aaa bbb ccc ddd eee fff ggg", "en", 250);
    ASSERT_EQ(three.size(), 2u) << Joined(three);
    EXPECT_EQ(three[0], "aaa bbb ccc ddd");
    EXPECT_EQ(three[1], "eee fff ggg");
}

// The words players saw split: every width that wraps them breaks between words.
TEST(LineBalance, line_balance_ChineseAndJapaneseBreakAtPhraseBoundaries) {
    if (!LineBreaker::BreaksAtPhrases()) {
        GTEST_SKIP() << "this build breaks Chinese and Japanese between characters";
    }
    struct Case {
        const char* language;
        const char* text;
        std::vector<const char*> whole;  // never broken inside
    };
    const std::vector<Case> cases = {
        {"zh", "感谢你玩这款游戏。", {"游戏", "感谢"}},
        {"zh", "欢迎！让我们一起绣一幅画吧。", {"欢迎", "我们", "一起"}},
        // "刺しゅうしましょう。" is wider than most boxes: it may break between its words, never
        // as "刺しゅうし / ましょう。".
        {"ja", "ようこそ！一緒に絵を刺しゅうしましょう。", {"刺しゅう", "一緒", "しま"}},
        {"ja",
         "拡大・縮小するには + か − をタップしてください。",
         {"縮小", "拡大", "タップ", "ください"}},
    };
    for (const Case& c : cases) {
        for (int width = 40; width <= 400; width += 10) {
            const std::vector<std::string> lines = Lines(c.text, c.language, width);
            for (size_t i = 0; i + 1 < lines.size(); ++i) {
                const std::string seam = lines[i] + lines[i + 1];
                for (const char* word : c.whole) {
                    const std::string w = word;
                    // The word is split when it spans the seam between the two lines.
                    for (size_t at = seam.find(w); at != std::string::npos;
                         at = seam.find(w, at + 1)) {
                        const bool spans = at < lines[i].size() && at + w.size() > lines[i].size();
                        // Room for the word and a stop that clings to it.
                        EXPECT_FALSE(spans && static_cast<int>(w.size()) * 20 / 3 + 20 <= width)
                            << c.text << " at " << width << " px: " << Joined(lines);
                    }
                }
            }
        }
    }
}

}  // namespace
