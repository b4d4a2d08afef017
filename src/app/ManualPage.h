// The manual page stitchbook(6), in roff: what the game is, then every flag of the command-line
// table (AppOptions::Flags) with the same words `--help` prints, the files it keeps and the
// environment it reads. tools/make-manual writes it at build time, so the page and `--help`
// cannot disagree.
#pragma once

#include <string>

class ManualPage {
public:
    // The whole page; `version` and `date` ("2027-01-05") go into its header line.
    static std::string Roff(const std::string& version, const std::string& date);
    // `text` as roff running text: backslashes and minus signs escaped, and a leading dot or
    // quote kept from reading as a request.
    static std::string Escape(const std::string& text);
};
