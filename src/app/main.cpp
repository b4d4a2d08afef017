// The stitchbook executable: parses the command line, picks the data and assets folders, builds
// the game scene and runs it.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/headless/HeadlessBackend.h"
#include "game/GameScene.h"

namespace {

std::string DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return std::string(xdg) + "/stitchbook";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::string(home) + "/.local/share/stitchbook";
    }
    return "stitchbook-data";
}

}  // namespace

const char* AppOptions::Usage() {
    return "usage: stitchbook [options]\n"
           "  --data-dir DIR    folder for the save files (default: ~/.local/share/stitchbook)\n"
           "  --assets DIR      folder with the game's pictures and sounds\n"
           "  --seconds S       run the game model for S seconds, then save and quit (default 1)\n"
           "  --help            this list\n";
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
            if (!value(options.dataDir)) return std::nullopt;
        } else if (arg == "--assets") {
            if (!value(options.assetsDir)) return std::nullopt;
        } else if (arg == "--seconds") {
            if (!value(text)) return std::nullopt;
            char* end = nullptr;
            options.seconds = std::strtod(text.c_str(), &end);
            if (end == text.c_str() || *end != '\0' || !(options.seconds >= 0)) {
                error = "--seconds needs a number of seconds, not '" + text + "'";
                return std::nullopt;
            }
        } else {
            error = "unknown option '" + arg + "'";
            return std::nullopt;
        }
    }
    return options;
}

int main(int argc, char** argv) {
    std::string error;
    std::optional<AppOptions> options =
        AppOptions::Parse(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::fprintf(stderr, "stitchbook: %s\n%s", error.c_str(), AppOptions::Usage());
        return 2;
    }
    if (options->help) {
        std::fputs(AppOptions::Usage(), stdout);
        return 0;
    }
    std::string dataDir = options->dataDir.empty() ? DefaultDataDir() : options->dataDir;
    std::string assetsDir = options->assetsDir.empty() ? STITCH_ASSETS_DIR : options->assetsDir;
    Log::Info("Data folder: " + dataDir);
    Log::Info("Assets folder: " + assetsDir);

    Scene scene;
    HeadlessBackend backend(scene, dataDir, assetsDir);
    GameScene game(scene);
    backend.RunFor(options->seconds);
    return 0;
}
