/*
 * Turns the program's arguments into an AppOptions, or into one message saying what was wrong.
 * Parse looks each argument up with Find, cuts off as many values as the row's ValueCount says,
 * and lets the row's `apply` check and store them through the Read helpers. Rules between flags
 * wait until the last argument is read: first `goesWith`, then CheckTogether. Parse stops at the
 * first error and returns no options, so a half-filled AppOptions is not seen outside. Usage
 * prints the same table that Parse searches.
 */
#include "app/AppOptions.h"

#include <cstdlib>
#include <cstring>

#include "core/BoardLimits.h"
#include "engine/services/LocalAdService.h"

namespace {

using Values = std::vector<std::string>;

// "C:L", two numbers from 0.
bool ReadLevel(const char* flag, const std::string& text, int& collection, int& index,
               std::string& error) {
    // strtol leaves `end` at the first character it did not read, and each half is judged by that:
    // `end` still at the start means no number was read. "2:15" gives 2 and 15; "2:", ":15" and
    // "2:15x" are refused.
    char* end = nullptr;
    const long c = std::strtol(text.c_str(), &end, 10);
    long l = -1;
    bool ok = end != text.c_str() && *end == ':';
    if (ok) {
        const char* rest = end + 1;
        l = std::strtol(rest, &end, 10);
        ok = end != rest && *end == '\0';
    }
    // strtol clamps a number too large for a long, so the upper limits catch that too and keep the
    // casts below in range. The outputs are written only past this test; a refused text leaves
    // them as they were.
    if (!ok || c < 0 || l < 0 || c > 999 || l > 9999) {
        error =
            std::string(flag) + " needs COLLECTION:LEVEL, two numbers from 0, not '" + text + "'";
        return false;
    }
    collection = static_cast<int>(c);
    index = static_cast<int>(l);
    return true;
}

// A whole number from `low` to `high`.
bool ReadNumber(const char* flag, const std::string& text, int low, int high, int& out,
                std::string& error) {
    // Both ends belong to the range and `low` may be negative: with -50 to 50, "-50" is stored,
    // while "51", "5%" and an empty text are refused. `out` changes only on success.
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str() || *end != '\0' || v < low || v > high) {
        error = std::string(flag) + " needs a number from " + std::to_string(low) + " to " +
                std::to_string(high) + ", not '" + text + "'";
        return false;
    }
    out = static_cast<int>(v);
    return true;
}

// "WxH", each side from 64 to 16384.
bool ReadSize(const std::string& text, AppOptions& o, std::string& error) {
    // Base 10 makes strtol stop at the x even after a leading 0: "800x600" gives 800, then 600
    // from the text behind the x.
    char* end = nullptr;
    const long w = std::strtol(text.c_str(), &end, 10);
    long h = 0;
    bool ok = end != text.c_str() && (*end == 'x' || *end == 'X');
    if (ok) {
        const char* rest = end + 1;
        h = std::strtol(rest, &end, 10);
        ok = end != rest && *end == '\0';
    }
    if (!ok || w < 64 || h < 64 || w > 16384 || h > 16384) {
        error = "--size needs WIDTHxHEIGHT with sides from 64 to 16384, not '" + text + "'";
        return false;
    }
    o.width = static_cast<int>(w);
    o.height = static_cast<int>(h);
    return true;
}

// Shared by the three export flags. Each of their rows has a two-word `argument`, so Parse has
// made sure that v[0] (the level) and v[1] (the file) exist; a row with one word would break that.
bool ReadExport(const char* flag, AppOptions::Export kind, const Values& v, AppOptions& o,
                std::string& error) {
    // exportKind doubles as the mark that an export was already read. A second one is refused even
    // when it is the same kind, while other flags given twice keep the last value.
    if (o.exportKind != AppOptions::Export::None) {
        error = "one export at a time";
        return false;
    }
    if (!ReadLevel(flag, v[0], o.exportCollection, o.exportLevel, error)) {
        return false;
    }
    if (v[1].empty()) {
        error = std::string(flag) + " needs a file to write";
        return false;
    }
    o.exportKind = kind;
    o.exportFile = v[1];
    return true;
}

// The table. Its order is the order of --help and of the manual page.
const std::vector<AppFlag> FLAGS = {
    {"--data-dir", nullptr, "DIR",
     "folder of the saves (default $XDG_DATA_HOME/stitchbook, else ~/.local/share/stitchbook)",
     nullptr,
     [](AppOptions& o, const Values& v, std::string&) {
         o.dataDir = v[0];
         return true;
     }},
    {"--assets", nullptr, "DIR",
     "the game's pictures, sounds and texts (default ../share/stitchbook from the program)",
     nullptr,
     [](AppOptions& o, const Values& v, std::string&) {
         o.assetsDir = v[0];
         return true;
     }},
    {"--size", nullptr, "WxH", "window size in points (default 540x960, portrait)", nullptr,
     [](AppOptions& o, const Values& v, std::string& e) { return ReadSize(v[0], o, e); }},
    {"--lang", nullptr, "CODE", "language instead of the device's (en, ru, ar, ...)", nullptr,
     [](AppOptions& o, const Values& v, std::string& e) {
         if (v[0].empty()) {
             e = "--lang needs a language code such as en or ru";
             return false;
         }
         o.language = v[0];
         return true;
     }},
    {"--script", nullptr, "FILE", "replay the input script FILE at a simulated 60 fps, then quit",
     nullptr,
     [](AppOptions& o, const Values& v, std::string&) {
         o.script = v[0];
         return true;
     }},
    {"--screenshot", nullptr, "PATH", "write the last frame drawn as a PNG to PATH, then quit",
     nullptr,
     [](AppOptions& o, const Values& v, std::string&) {
         o.screenshot = v[0];
         return true;
     }},
    {"--seconds", nullptr, "S", "seconds to run with --headless or a lone --screenshot (1)",
     nullptr,
     [](AppOptions& o, const Values& v, std::string& e) {
         char* end = nullptr;
         const double s = std::strtod(v[0].c_str(), &end);
         // strtod also reads "nan" and "inf". The negated comparison refuses NaN, for which `s >=
         // 0` is false, and the upper limit refuses infinity; testing `s < 0` would let NaN
         // through.
         if (end == v[0].c_str() || *end != '\0' || !(s >= 0) || s > 1e7) {
             e = "--seconds needs a number of seconds, not '" + v[0] + "'";
             return false;
         }
         o.seconds = s;
         return true;
     }},
    {"--open", nullptr, "C:L", "open level L of collection C on start (both from 0)", nullptr,
     [](AppOptions& o, const Values& v, std::string& e) {
         return ReadLevel("--open", v[0], o.openCollection, o.openLevel, e);
     }},
    {"--ads", nullptr, "MODE", "local ads answer ok, slow, fail-init, fail-load or fail-show",
     nullptr,
     [](AppOptions& o, const Values& v, std::string& e) {
         LocalAdService::Mode mode;
         if (!LocalAdService::ParseMode(v[0], mode)) {
             e = "--ads needs ok, slow, fail-init, fail-load or fail-show, not '" + v[0] + "'";
             return false;
         }
         o.ads = v[0];
         return true;
     }},
    {"--report-layout", nullptr, "", "log where the board and its controls are (for test scripts)",
     nullptr,
     [](AppOptions& o, const Values&, std::string&) {
         o.reportLayout = true;
         return true;
     }},
    {"--import", nullptr, "FILE",
     "make a picture of My pictures from a PNG, a JPEG or an .oxs pattern, then quit", nullptr,
     [](AppOptions& o, const Values& v, std::string& e) {
         // An empty importFile means no import to StudioCommands::Wanted, so an empty path would
         // be ignored instead of reported as a mistake.
         if (v[0].empty()) {
             e = "--import needs the path of a PNG or JPEG picture or an .oxs pattern";
             return false;
         }
         o.importFile = v[0];
         return true;
     }},
    // The help's ranges are the importer's, from the largest board.
    {"--cells", nullptr, "N", "with --import: cells on the long side, 10 to 500 (64)", "--import",
     [](AppOptions& o, const Values& v, std::string& e) {
         // The help line is plain text and cannot follow the constant; the build stops here when
         // MAX_SIDE changes, until the text is changed with it.
         static_assert(BoardLimits::MAX_SIDE == 500, "the help above names the largest side");
         return ReadNumber("--cells", v[0], 10, BoardLimits::MAX_SIDE, o.importCells, e);
     }},
    {"--colours", "--colors", "N", "with --import: N colours, 2 to 100 (16)", "--import",
     [](AppOptions& o, const Values& v, std::string& e) {
         static_assert(BoardLimits::MAX_COLORS == 100, "the help above names the most colours");
         return ReadNumber("--colours", v[0], 2, BoardLimits::MAX_COLORS, o.importColours, e);
     }},
    {"--remove-background", nullptr, "", "with --import: a flat border colour becomes transparent",
     "--import",
     [](AppOptions& o, const Values&, std::string&) {
         o.removeBackground = true;
         return true;
     }},
    {"--no-tidy", nullptr, "", "with --import: keep stray stitches (tidied by default)", "--import",
     [](AppOptions& o, const Values&, std::string&) {
         o.tidyStitches = false;
         return true;
     }},
    {"--brightness", nullptr, "N", "with --import: -50 to 50 percent (0)", "--import",
     [](AppOptions& o, const Values& v, std::string& e) {
         // A minus sign does not make the value an option: Parse takes the word after the flag by
         // count, so `--brightness -20` works.
         return ReadNumber("--brightness", v[0], -50, 50, o.brightness, e);
     }},
    {"--contrast", nullptr, "N", "with --import: -50 to 50 percent (0)", "--import",
     [](AppOptions& o, const Values& v, std::string& e) {
         return ReadNumber("--contrast", v[0], -50, 50, o.contrast, e);
     }},
    {"--saturation", nullptr, "N", "with --import: -50 to 50 percent (0)", "--import",
     [](AppOptions& o, const Values& v, std::string& e) {
         return ReadNumber("--saturation", v[0], -50, 50, o.saturation, e);
     }},
    {"--crop", nullptr, "SHAPE", "with --import: original, square or circle (original)", "--import",
     [](AppOptions& o, const Values& v, std::string& e) {
         // These words are compared again in StudioCommands' Import, where a word other than
         // square and circle counts as original; a new shape has to be added in both places.
         if (v[0] != "original" && v[0] != "square" && v[0] != "circle") {
             e = "--crop needs original, square or circle, not '" + v[0] + "'";
             return false;
         }
         o.crop = v[0];
         return true;
     }},
    {"--crop-zoom", nullptr, "Z", "with --import: 1 to 4, the framed part that much smaller (1)",
     "--import",
     [](AppOptions& o, const Values& v, std::string& e) {
         char* end = nullptr;
         const double z = std::strtod(v[0].c_str(), &end);
         if (end == v[0].c_str() || *end != '\0' || !(z >= 1 && z <= 4)) {
             e = "--crop-zoom needs a number from 1 to 4, not '" + v[0] + "'";
             return false;
         }
         o.cropZoom = z;
         return true;
     }},
    {"--crop-centre", "--crop-center", "X,Y",
     "with --import: the framed part's centre, 0 to 1 each (0.5,0.5)", "--import",
     [](AppOptions& o, const Values& v, std::string& e) {
         // Reads two numbers around one comma, as ReadLevel does around its colon: "0.25,1" gives
         // x = 0.25 and y = 1, while "0.25", "0.25," and "0.25,1.5" are refused.
         char* end = nullptr;
         const double x = std::strtod(v[0].c_str(), &end);
         bool ok = end != v[0].c_str() && *end == ',';
         double y = 0;
         if (ok) {
             const char* rest = end + 1;
             y = std::strtod(rest, &end);
             ok = end != rest && *end == '\0' && x >= 0 && x <= 1 && y >= 0 && y <= 1;
         }
         if (!ok) {
             e = "--crop-centre needs X,Y with each from 0 to 1, not '" + v[0] + "'";
             return false;
         }
         o.cropCentreX = x;
         o.cropCentreY = y;
         return true;
     }},
    {"--export-png", nullptr, "C:L FILE",
     "draw level L of collection C as stitched so far, as a PNG, then quit", nullptr,
     [](AppOptions& o, const Values& v, std::string& e) {
         return ReadExport("--export-png", AppOptions::Export::Png, v, o, e);
     }},
    {"--finished", nullptr, "", "with --export-png: every cell stitched, as the finished piece",
     "--export-png",
     [](AppOptions& o, const Values&, std::string&) {
         o.finished = true;
         return true;
     }},
    {"--cell-size", nullptr, "PX", "with --export-png: pixels per cell, 4 to 64 (16)", nullptr,
     [](AppOptions& o, const Values& v, std::string& e) {
         return ReadNumber("--cell-size", v[0], 4, 64, o.cellPixels, e);
     }},
    {"--export-chart", nullptr, "C:L FILE.pdf",
     "write the printable cross-stitch chart of that level, then quit", nullptr,
     [](AppOptions& o, const Values& v, std::string& e) {
         return ReadExport("--export-chart", AppOptions::Export::Chart, v, o, e);
     }},
    {"--export-oxs", nullptr, "C:L FILE.oxs",
     "write that level as a pattern file (open cross-stitch format), then quit", nullptr,
     [](AppOptions& o, const Values& v, std::string& e) {
         return ReadExport("--export-oxs", AppOptions::Export::Pattern, v, o, e);
     }},
    {"--paper", nullptr, "SIZE", "with --export-chart: a4 or letter (a4)", nullptr,
     [](AppOptions& o, const Values& v, std::string& e) {
         if (v[0] != "a4" && v[0] != "letter") {
             e = "--paper needs a4 or letter, not '" + v[0] + "'";
             return false;
         }
         o.paper = v[0];
         return true;
     }},
    {"--style", nullptr, "STYLE",
     "with --export-chart: symbols, colour-symbols or blocks (symbols)", nullptr,
     [](AppOptions& o, const Values& v, std::string& e) {
         // Both spellings are stored as one, because ExportChart compares with "colour-symbols"
         // only and would draw plain symbols for the other.
         if (v[0] == "colour-symbols" || v[0] == "color-symbols") {
             o.chartStyle = "colour-symbols";
         } else if (v[0] == "symbols" || v[0] == "blocks") {
             o.chartStyle = v[0];
         } else {
             e = "--style needs symbols, colour-symbols or blocks, not '" + v[0] + "'";
             return false;
         }
         return true;
     }},
    {"--strands", nullptr, "N", "with --export-chart: strands of thread, 1 to 6 (2)", nullptr,
     [](AppOptions& o, const Values& v, std::string& e) {
         // ExportPattern hands this count to the .oxs writer too, so it is not the chart's alone.
         return ReadNumber("--strands", v[0], 1, 6, o.strands, e);
     }},
    {"--fabric", nullptr, "N",
     "with --export-chart: 11, 14, 16, 18 or 28 (evenweave over two) (14)", nullptr,
     [](AppOptions& o, const Values& v, std::string& e) {
         // ReadNumber refuses text and numbers outside 11 to 28, then the list refuses the counts
         // between. For "15" the first step already stores 15 in o.fabric; nobody sees it, because
         // Parse drops the whole AppOptions on false.
         if (!ReadNumber("--fabric", v[0], 11, 28, o.fabric, e)) {
             return false;
         }
         if (o.fabric != 11 && o.fabric != 14 && o.fabric != 16 && o.fabric != 18 &&
             o.fabric != 28) {
             e = "--fabric needs 11, 14, 16, 18 or 28, not '" + v[0] + "'";
             return false;
         }
         return true;
     }},
    {"--headless", nullptr, "", "the game model only: no window, no sound, no drawing", nullptr,
     [](AppOptions& o, const Values&, std::string&) {
         o.headless = true;
         return true;
     }},
    {"--gallery", nullptr, "", "show the UI gallery: every widget, all 16 languages", nullptr,
     [](AppOptions& o, const Values&, std::string&) {
         o.gallery = true;
         return true;
     }},
    {"--test-pattern", nullptr, "", "show the renderer's test pattern instead of the game", nullptr,
     [](AppOptions& o, const Values&, std::string&) {
         o.testPattern = true;
         return true;
     }},
    {"--help", "-h", "", "this list", nullptr,
     [](AppOptions& o, const Values&, std::string&) {
         // Only noted here: the remaining arguments are still read and checked, so a mistake after
         // --help is reported as an error.
         o.help = true;
         return true;
     }},
};

// Matches a whole argument against name or alias; a joined form such as "--size=800x600" is not
// found. The pointer goes into FLAGS, which lives until the program ends, so Parse can keep it in
// `given`.
const AppFlag* Find(const std::string& arg) {
    for (const AppFlag& flag : FLAGS) {
        if (arg == flag.name || (flag.alias && arg == flag.alias)) {
            return &flag;
        }
    }
    return nullptr;
}

// Rules that join several flags, after every flag was read.
bool CheckTogether(const AppOptions& o, std::string& error) {
    // Without this rule StudioCommands::Run would do the import and drop the export without a
    // word, since it looks at importFile first.
    if (!o.importFile.empty() && o.exportKind != AppOptions::Export::None) {
        error = "--import and an export are separate runs";
        return false;
    }
    if (o.headless && !o.screenshot.empty()) {
        error = "--headless draws nothing: it cannot take --screenshot";
        return false;
    }
    return true;
}

}  // namespace

// Counts the places where a word begins, so a run of spaces counts once: "C:L FILE" gives 2, "DIR"
// gives 1 and "" gives 0. `argument` is therefore more than help text: adding a word to it makes
// Parse take another value. It must not be nullptr.
size_t AppFlag::ValueCount() const {
    size_t words = 0;
    bool inWord = false;
    for (const char* c = argument; *c; ++c) {
        const bool space = *c == ' ';
        words += !space && !inWord ? 1 : 0;
        inWord = !space;
    }
    return words;
}

const std::vector<AppFlag>& AppOptions::Flags() {
    return FLAGS;
}

std::string AppOptions::Usage() {
    constexpr size_t HELP_COLUMN = 26;
    std::string usage = "usage: stitchbook [options]\n";
    for (const AppFlag& flag : FLAGS) {
        std::string line = std::string("  ") + flag.name;
        if (*flag.argument) {
            line += std::string(" ") + flag.argument;
        }
        // Pads the flag to column 26, or adds two spaces when fewer would be left. "  --size WxH"
        // has 12 characters and gets 14 spaces; "  --export-chart C:L FILE.pdf" has 29 and gets
        // two. The test also keeps the unsigned subtraction from wrapping below zero.
        line += line.size() + 2 <= HELP_COLUMN ? std::string(HELP_COLUMN - line.size(), ' ') : "  ";
        line += flag.help;
        if (flag.alias) {
            line += std::string(" (also ") + flag.alias + ")";
        }
        usage += line + "\n";
    }
    return usage;
}

std::optional<AppOptions> AppOptions::Parse(const std::vector<std::string>& args,
                                            std::string& error) {
    AppOptions options;
    // Kept for the `goesWith` test, because the options alone cannot tell a flag given with its
    // default value, such as `--cells 64`, from one not given.
    std::vector<const AppFlag*> given;
    for (size_t i = 0; i < args.size(); ++i) {
        const AppFlag* flag = Find(args[i]);
        if (!flag) {
            error = "unknown option '" + args[i] + "'";
            return std::nullopt;
        }
        const size_t count = flag->ValueCount();
        // `i` is below args.size(), so this unsigned subtraction cannot wrap. `--export-png 0:3`
        // at the end has one word left but needs two, which gives "--export-png needs C:L FILE".
        if (args.size() - i - 1 < count) {
            error = args[i] + " needs " + (count == 1 ? std::string("a value") : flag->argument);
            return std::nullopt;
        }
        const Values values(args.begin() + static_cast<std::ptrdiff_t>(i + 1),
                            args.begin() + static_cast<std::ptrdiff_t>(i + 1 + count));
        // Skips the values, so that the loop's own ++i lands on the next flag. Values are taken
        // whatever they look like, even a word starting with "--".
        i += count;
        if (!flag->apply(options, values, error)) {
            return std::nullopt;
        }
        given.push_back(flag);
    }
    // Runs once all flags are known, so `--cells 80 --import cat.png` passes just as the other
    // order does.
    for (const AppFlag* flag : given) {
        if (!flag->goesWith) {
            continue;
        }
        bool partner = false;
        for (const AppFlag* other : given) {
            // Compares with the table's `name`, not with the word typed, so a partner given by its
            // alias counts too. `goesWith` must therefore hold the main spelling.
            partner = partner || std::strcmp(other->name, flag->goesWith) == 0;
        }
        if (!partner) {
            error = std::string(flag->name) + " goes with " + flag->goesWith;
            return std::nullopt;
        }
    }
    if (!CheckTogether(options, error)) {
        return std::nullopt;
    }
    return options;
}
