// The sixteen text tables as they ship in assets/texts: each holds exactly the keys the game
// asks for (the interface texts and the collection names of the collection list), none empty,
// with the same "{0}" places as English, and each is read without a warning.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "engine/Resources.h"
#include "engine/Texture.h"
#include "engine/headless/LogCapture.h"
#include "localization/LocalizationController.h"
#include "localization/TextTable.h"
#include "localization/Texts.h"

namespace {

// Ends in a slash so that a language code can be appended directly: TEXTS + "en" + ".json".
const std::string TEXTS = std::string(STITCH_ASSETS_DIR) + "/texts/";

// The interface keys from Texts::ALL joined with each collection's nameKey. An entry without a
// nameKey adds an empty key, which then shows up as missing from the tables.
std::set<std::string> ExpectedKeys() {
    std::set<std::string> keys(std::begin(Texts::ALL), std::end(Texts::ALL));
    std::ifstream in(std::string(STITCH_ASSETS_DIR) + "/collections/index.json");
    // The last argument turns exceptions off: a missing or malformed list gives a discarded value,
    // which fails is_array() below as an ordinary test failure instead of a throw.
    const nlohmann::json collections = nlohmann::json::parse(in, nullptr, false);
    EXPECT_TRUE(collections.is_array()) << "the collection list cannot be read";
    if (collections.is_array()) {
        for (const nlohmann::json& entry : collections) {
            keys.insert(entry.value("nameKey", std::string()));
        }
    }
    return keys;
}

// The parameter is a language's index, cast to Langugaes in each test.
class LocalizationTables : public ::testing::TestWithParam<int> {};

// Compares the key sets in both directions, so neither a missing nor a surplus key passes.
TEST_P(LocalizationTables, HoldEveryKeyOnceAndNoOtherWithTheEnglishPlaceholders) {
    const char* code = LocalizationController::CodeOf(static_cast<Langugaes>(GetParam()));
    LogCapture log;
    TextTable table;
    TextTable english;
    std::string error;
    ASSERT_TRUE(table.Load(TEXTS + code + ".json", error)) << error;
    ASSERT_TRUE(english.Load(TEXTS + "en.json", error)) << error;
    // The message is evaluated only on failure, so front() is never called on an empty log.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;

    const std::vector<std::string> keys = table.Keys();
    const std::set<std::string> expected = ExpectedKeys();
    for (const std::string& key : expected) {
        EXPECT_TRUE(table.Find(key)) << code << " lacks " << key;
    }
    for (const std::string& key : keys) {
        EXPECT_TRUE(expected.count(key)) << code << " has the unknown key " << key;
        // The key comes from this table's own Keys(), so Find cannot return null here.
        const std::string& text = *table.Find(key);
        EXPECT_FALSE(text.empty()) << code << " " << key;
        // Looks for a backslash followed by the letter n, which loading should have turned into a
        // real line break.
        EXPECT_EQ(text.find("\\n"), std::string::npos) << code << " " << key;
        if (const std::string* en = english.Find(key)) {
            // Compares only whether "{0}" occurs, not where or how often, since word order differs
            // between languages.
            EXPECT_EQ(text.find("{0}") != std::string::npos, en->find("{0}") != std::string::npos)
                << code << " " << key << ": the number goes where English has it";
        }
    }
    // A JSON object keeps one of two members with the same name: the raw file must have each
    // key once.
    std::ifstream in(TEXTS + code + ".json");
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const std::string& key : keys) {
        const std::string quoted = "\"" + key + "\"";
        // The first and last match coincide only when the key occurs once. The quotes keep a key
        // from matching inside a longer one that starts the same way.
        EXPECT_EQ(raw.find(quoted), raw.rfind(quoted)) << code << " has " << key << " twice";
    }
}

TEST_P(LocalizationTables, HaveATitleImageTheGameCanRead) {
    const auto lang = static_cast<Langugaes>(GetParam());
    LogCapture log;
    std::shared_ptr<const Texture> title = Resources::LoadPicture(
        std::string(STITCH_ASSETS_DIR) + "/" + LocalizationController::TitlePath(lang));
    ASSERT_TRUE(title) << LocalizationController::CodeOf(lang);
    EXPECT_GT(title->width, title->height) << "a title is a wide strip";
    EXPECT_GE(title->height, 100);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

INSTANTIATE_TEST_SUITE_P(languages, LocalizationTables,
                         ::testing::Range(0, LocalizationController::LANGUAGE_COUNT),
                         [](const ::testing::TestParamInfo<int>& param) {
                             // gtest accepts only letters, digits and underscores in these names,
                             // and each must be unique.
                             return std::string(LocalizationController::CodeOf(
                                 static_cast<Langugaes>(param.param)));
                         });

TEST(LocalizationTables, BackslashNBecomesALineBreakAndBrokenTablesAreRefused) {
    EXPECT_EQ(TextTable::ReplaceNewRow("More\\ngames\\n"), "More\ngames\n");
    // A backslash not followed by n stays as it is, even as the last character.
    EXPECT_EQ(TextTable::ReplaceNewRow("a\\\\b\\"), "a\\\\b\\");

    LogCapture log;
    TextTable table;
    std::string error;
    // JSON decodes the doubled backslash to a backslash and an n, which Parse then makes a line
    // break. The number under B is skipped with one warning that names it, while A and C still
    // load.
    EXPECT_TRUE(table.Parse(R"({"A": "one\\ntwo", "B": 3, "C": "c"})", "test", error));
    EXPECT_EQ(*table.Find("A"), "one\ntwo");
    EXPECT_EQ(table.Find("B"), nullptr);
    ASSERT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_NE(log.Lines().back().text.find("'B'"), std::string::npos);
    EXPECT_EQ(table.Size(), 2u);
    // Empty input, an array, a cut-off object and a bare string are all refused. The table held
    // two texts before the first of them, so a size of 0 shows that a failed parse also drops the
    // old contents.
    for (const char* broken : {"", "[1, 2]", "{\"A\": ", "\"text\""}) {
        EXPECT_FALSE(table.Parse(broken, "broken", error)) << broken;
        EXPECT_EQ(table.Size(), 0u);
        EXPECT_NE(error.find("broken"), std::string::npos);
    }
    EXPECT_FALSE(table.Load(TEXTS + "xx.json", error));
    EXPECT_NE(error.find("xx.json"), std::string::npos);
}

}  // namespace
