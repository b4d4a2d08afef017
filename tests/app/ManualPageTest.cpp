/*
 * Checks the manual page built from the flag table: its title line, the entries in table order,
 * and the escaping of text for roff.
 */
#include <gtest/gtest.h>

#include "app/AppOptions.h"
#include "app/ManualPage.h"

TEST(InstallManual, install_manual_ThePageListsEveryFlagOfTheTableWithItsHelp) {
    const std::string page = ManualPage::Roff("1.2.3", "2027-01-05");
    // A backward search from position 0 can match only at the very start, so this means "begins
    // with".
    EXPECT_EQ(page.rfind(".TH STITCHBOOK 6 \"2027-01-05\" \"Stitchbook 1.2.3\"", 0), 0u);
    size_t last = 0;
    for (const AppFlag& flag : AppOptions::Flags()) {
        const std::string entry = ".TP\n\\fB" + ManualPage::Escape(flag.name) + "\\fR";
        const size_t at = page.find(entry);
        ASSERT_NE(at, std::string::npos) << flag.name;
        EXPECT_GT(at, last) << flag.name << " out of the table's order";
        last = at;
        // Searching from the entry onwards keeps the same words earlier on the page from counting.
        EXPECT_NE(page.find(ManualPage::Escape(flag.help), at), std::string::npos) << flag.name;
    }
}

TEST(InstallManual, install_manual_TextIsEscapedForRoff) {
    const std::pair<const char*, const char*> cases[] = {
        {"--data-dir", "\\-\\-data\\-dir"}, {"a\\b", "a\\eb"},
        {".hidden", "\\&.hidden"},          {"'quoted", "\\&'quoted"},
        {"plain text", "plain text"},
    };
    for (const auto& [text, roff] : cases) {
        EXPECT_EQ(ManualPage::Escape(text), roff) << text;
    }
}
