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
           "  --headless         the game model only: no window, no sound, no drawing\n"
           "  --gallery          show the UI gallery: every widget, all 16 languages\n"
           "  --test-pattern     show the renderer's test pattern instead of the game\n"
           "  --help             this list (also -h)\n";
}

std::optional<AppOptions> AppOptions::Parse(const std::vector<std::string>& args,
                                            std::string& error) {
    AppOptions options;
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
            if (!value(text))
                return std::nullopt;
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
                error = "--open needs COLLECTION:LEVEL, two numbers from 0, not '" + text + "'";
                return std::nullopt;
            }
            options.openCollection = static_cast<int>(c);
            options.openLevel = static_cast<int>(l);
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
    if (options.headless && !options.screenshot.empty()) {
        error = "--headless draws nothing: it cannot take --screenshot";
        return std::nullopt;
    }
    return options;
}
