// Every character of every interface text table has a glyph in the game's own fonts, in regular
// and bold: in the fonts the browser page carries (cut by browser/subset-fonts; a character they
// lack is a box there) and in the ones the desktop picks for each script, without the machine's
// any-font fallback (which would hide a gap the page then shows).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/sdl/SdlTextEngine.h"
#include "engine/text/TextStyle.h"
#include "engine/web/WebFonts.h"
#include "localization/TextTable.h"

namespace {

struct Table {
    std::string language;
    TextTable texts;
};

std::vector<Table> AllTables() {
    std::vector<Table> tables;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(STITCH_ASSETS_DIR) / "texts")) {
        if (entry.path().extension() != ".json") {
            continue;
        }
        Table table{entry.path().stem().string(), {}};
        std::string error;
        EXPECT_TRUE(table.texts.Load(entry.path().string(), error)) << error;
        tables.push_back(std::move(table));
    }
    return tables;
}

std::string Hex(char32_t cp) {
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(cp));
    return text;
}

// Lists, per table and key, the characters no font of `engine` has; empty when all are drawn.
std::string Gaps(SdlTextEngine& engine, const std::vector<Table>& tables) {
    std::string gaps;
    for (const Table& table : tables) {
        for (const bool bold : {false, true}) {
            TextStyle style;
            style.language = table.language;
            style.fontSizePx = 24;
            style.bold = bold;
            for (const std::string& key : table.texts.Keys()) {
                const std::string text = TextTable::ReplaceNewRow(*table.texts.Find(key));
                for (const char32_t cp : engine.MissingCharacters(text, style)) {
                    gaps += table.language + (bold ? " bold " : " ") + key + ": " + Hex(cp) + "\n";
                }
            }
        }
    }
    return gaps;
}

}  // namespace

TEST(GlyphCoverage, glyph_coverage_AllSixteenTablesAreRead) {
    EXPECT_EQ(AllTables().size(), 16u);
}

TEST(GlyphCoverage, glyph_coverage_ThePagesFontsHaveEveryCharacterOfEveryTable) {
#ifndef STITCH_WEB_FONTS_DIR
    GTEST_SKIP() << "the page's fonts were not cut (no hb-subset: scripts/install-deps --test)";
#else
    const std::string folder = STITCH_WEB_FONTS_DIR;
    ASSERT_TRUE(std::filesystem::exists(folder + "/NotoSans-Regular.ttf"))
        << "no cut fonts in " << folder;
    SdlTextEngine engine(WebFonts::Config(folder));
    EXPECT_EQ(Gaps(engine, AllTables()), "");
#endif
}

TEST(GlyphCoverage, glyph_coverage_TheDesktopsScriptFontsHaveEveryCharacterOfEveryTable) {
    SdlTextEngine engine;
    EXPECT_EQ(Gaps(engine, AllTables()), "");
}

TEST(GlyphCoverage, glyph_coverage_ACharacterNoFontHasIsReported) {
    SdlTextEngine engine;
    TextStyle style;
    style.language = "en";
    style.fontSizePx = 24;
    // A private-use character no font draws, between letters every font has; a line break and a
    // joiner are never missing.
    EXPECT_EQ(engine.MissingCharacters("a\n\u200Db\U000F0001c\U000F0001", style),
              std::u32string(U"\U000F0001"));
}
