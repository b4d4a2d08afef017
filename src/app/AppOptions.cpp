#include "app/AppOptions.h"

#include <cstdlib>

#include "engine/services/LocalAdService.h"

const char* AppOptions::Usage() {
    return "usage: stitchbook [options]\n"
           "  --data-dir DIR     folder for the save files (default ~/.local/share/stitchbook)\n"
           "  --assets DIR       folder with the game's pictures and sounds\n"
           "  --size WxH         window size in points (default 540x960, portrait)\n"
           "  --lang CODE        language instead of the device's (en, ru, ar, ...)\n"
           "  --script FILE      replay the input script FILE at a simulated 60 fps, then quit\n"
           "  --screenshot PATH  write the last frame drawn as a PNG to PATH, then quit\n"
           "  --seconds S        seconds to run with --headless or a lone --screenshot (1)\n"
           "  --open C:L         open level L of collection C on start (both from 0)\n"
           "  --ads MODE         local ads answer ok, slow, fail-init, fail-load or fail-show\n"
           "  --report-layout    log where the board and its controls are (for test scripts)\n"
           "  --import FILE      make a picture of My pictures from a PNG or JPEG, then quit\n"
           "  --cells N          with --import: cells on the long side, 10 to 128 (64)\n"
           "  --colours N        with --import: N colours, 2 to 24 (16)\n"
           "  --remove-background  with --import: a flat border colour becomes transparent\n"
           "  --no-tidy          with --import: keep stray stitches (tidied by default)\n"
           "  --brightness N, --contrast N, --saturation N  with --import: -50 to 50 percent (0)\n"
           "  --crop SHAPE       with --import: original, square or circle (original)\n"
           "  --crop-zoom Z      with --import: 1 to 4, the framed part that much smaller (1)\n"
           "  --crop-centre X,Y  with --import: the framed part's centre, 0 to 1 each (0.5,0.5)\n"
           "  --export-png C:L FILE    draw level L of collection C as stitched so far, as a PNG\n"
           "  --cell-size PX     with --export-png: pixels per cell, 4 to 64 (16)\n"
           "  --export-chart C:L FILE.pdf  write the printable cross-stitch chart of that level\n"
           "  --paper SIZE       with --export-chart: a4 or letter (a4)\n"
           "  --headless         the game model only: no window, no sound, no drawing\n"
           "  --gallery          show the UI gallery: every widget, all 16 languages\n"
           "  --test-pattern     show the renderer's test pattern instead of the game\n"
           "  --help             this list (also -h)\n";
}

std::optional<AppOptions> AppOptions::Parse(const std::vector<std::string>& args,
                                            std::string& error) {
    AppOptions options;
    bool cellsGiven = false;  // an import setting, which needs --import
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = arg + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string text;
        // "C:L", two numbers from 0.
        auto level = [&](const std::string& flag, int& collection, int& index) {
            char* end = nullptr;
            long c = std::strtol(text.c_str(), &end, 10);
            long l = -1;
            bool ok = end != text.c_str() && *end == ':';
            if (ok) {
                const char* rest = end + 1;
                l = std::strtol(rest, &end, 10);
                ok = end != rest && *end == '\0';
            }
            if (!ok || c < 0 || l < 0 || c > 999 || l > 9999) {
                error = flag + " needs COLLECTION:LEVEL, two numbers from 0, not '" + text + "'";
                return false;
            }
            collection = static_cast<int>(c);
            index = static_cast<int>(l);
            return true;
        };
        auto number = [&](const std::string& flag, int low, int high, int& out) {
            char* end = nullptr;
            const long v = std::strtol(text.c_str(), &end, 10);
            if (end == text.c_str() || *end != '\0' || v < low || v > high) {
                error = flag + " needs a number from " + std::to_string(low) + " to " +
                        std::to_string(high) + ", not '" + text + "'";
                return false;
            }
            out = static_cast<int>(v);
            return true;
        };
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--data-dir") {
            if (!value(options.dataDir))
                return std::nullopt;
        } else if (arg == "--assets") {
            if (!value(options.assetsDir))
                return std::nullopt;
        } else if (arg == "--seconds") {
            if (!value(text))
                return std::nullopt;
            char* end = nullptr;
            options.seconds = std::strtod(text.c_str(), &end);
            if (end == text.c_str() || *end != '\0' || !(options.seconds >= 0) ||
                options.seconds > 1e7) {
                error = "--seconds needs a number of seconds, not '" + text + "'";
                return std::nullopt;
            }
        } else if (arg == "--script") {
            if (!value(options.script))
                return std::nullopt;
        } else if (arg == "--screenshot") {
            if (!value(options.screenshot))
                return std::nullopt;
        } else if (arg == "--ads") {
            if (!value(options.ads))
                return std::nullopt;
            LocalAdService::Mode mode;
            if (!LocalAdService::ParseMode(options.ads, mode)) {
                error = "--ads needs ok, slow, fail-init, fail-load or fail-show, not '" +
                        options.ads + "'";
                return std::nullopt;
            }
        } else if (arg == "--lang") {
            if (!value(options.language))
                return std::nullopt;
            if (options.language.empty()) {
                error = "--lang needs a language code such as en or ru";
                return std::nullopt;
            }
        } else if (arg == "--size") {
            if (!value(text))
                return std::nullopt;
            char* end = nullptr;
            long w = std::strtol(text.c_str(), &end, 10);
            long h = 0;
            bool ok = end != text.c_str() && (*end == 'x' || *end == 'X');
            if (ok) {
                const char* rest = end + 1;
                h = std::strtol(rest, &end, 10);
                ok = end != rest && *end == '\0';
            }
            if (!ok || w < 64 || h < 64 || w > 16384 || h > 16384) {
                error = "--size needs WIDTHxHEIGHT with sides from 64 to 16384, not '" + text + "'";
                return std::nullopt;
            }
            options.width = static_cast<int>(w);
            options.height = static_cast<int>(h);
        } else if (arg == "--open") {
            if (!value(text) || !level(arg, options.openCollection, options.openLevel))
                return std::nullopt;
        } else if (arg == "--import") {
            if (!value(options.importFile))
                return std::nullopt;
            if (options.importFile.empty()) {
                error = "--import needs the path of a PNG or JPEG picture";
                return std::nullopt;
            }
        } else if (arg == "--cells") {
            if (!value(text) || !number(arg, 10, 128, options.importCells))
                return std::nullopt;
            cellsGiven = true;
        } else if (arg == "--colours" || arg == "--colors") {
            if (!value(text) || !number(arg, 2, 24, options.importColours))
                return std::nullopt;
            cellsGiven = true;
        } else if (arg == "--remove-background") {
            options.removeBackground = true;
            cellsGiven = true;
        } else if (arg == "--no-tidy") {
            options.tidyStitches = false;
            cellsGiven = true;
        } else if (arg == "--brightness" || arg == "--contrast" || arg == "--saturation") {
            int& percent = arg == "--brightness" ? options.brightness
                           : arg == "--contrast" ? options.contrast
                                                 : options.saturation;
            if (!value(text) || !number(arg, -50, 50, percent))
                return std::nullopt;
            cellsGiven = true;
        } else if (arg == "--crop") {
            if (!value(options.crop))
                return std::nullopt;
            if (options.crop != "original" && options.crop != "square" &&
                options.crop != "circle") {
                error = "--crop needs original, square or circle, not '" + options.crop + "'";
                return std::nullopt;
            }
            cellsGiven = true;
        } else if (arg == "--crop-zoom" || arg == "--crop-centre" || arg == "--crop-center") {
            if (!value(text))
                return std::nullopt;
            char* end = nullptr;
            const double first = std::strtod(text.c_str(), &end);
            bool ok = end != text.c_str();
            if (arg == "--crop-zoom") {
                ok = ok && *end == '\0' && first >= 1 && first <= 4;
                options.cropZoom = first;
            } else {
                ok = ok && *end == ',';
                const char* rest = end + 1;
                const double second = ok ? std::strtod(rest, &end) : 0;
                ok = ok && end != rest && *end == '\0' && first >= 0 && first <= 1 &&
                     second >= 0 && second <= 1;
                options.cropCentreX = first;
                options.cropCentreY = second;
            }
            if (!ok) {
                error = arg + (arg == "--crop-zoom" ? " needs a number from 1 to 4, not '"
                                                    : " needs X,Y with each from 0 to 1, not '") +
                        text + "'";
                return std::nullopt;
            }
            cellsGiven = true;
        } else if (arg == "--export-png" || arg == "--export-chart") {
            if (options.exportKind != Export::None) {
                error = "one export at a time";
                return std::nullopt;
            }
            if (!value(text) ||
                !level(arg, options.exportCollection, options.exportLevel) ||
                !value(options.exportFile))
                return std::nullopt;
            options.exportKind = arg == "--export-png" ? Export::Png : Export::Chart;
            if (options.exportFile.empty()) {
                error = arg + " needs a file to write";
                return std::nullopt;
            }
        } else if (arg == "--cell-size") {
            if (!value(text) || !number(arg, 4, 64, options.cellPixels))
                return std::nullopt;
        } else if (arg == "--paper") {
            if (!value(options.paper))
                return std::nullopt;
            if (options.paper != "a4" && options.paper != "letter") {
                error = "--paper needs a4 or letter, not '" + options.paper + "'";
                return std::nullopt;
            }
        } else if (arg == "--report-layout") {
            options.reportLayout = true;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--gallery") {
            options.gallery = true;
        } else if (arg == "--test-pattern") {
            options.testPattern = true;
        } else {
            error = "unknown option '" + arg + "'";
            return std::nullopt;
        }
    }
    if (cellsGiven && options.importFile.empty()) {
        error = "--cells, --colours, --remove-background, --no-tidy and the adjustments go with "
                "--import";
        return std::nullopt;
    }
    if (!options.importFile.empty() && options.exportKind != Export::None) {
        error = "--import and an export are separate runs";
        return std::nullopt;
    }
    if (options.headless && !options.screenshot.empty()) {
        error = "--headless draws nothing: it cannot take --screenshot";
        return std::nullopt;
    }
    return options;
}
