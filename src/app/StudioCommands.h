// The command line's picture work, run instead of the game: --import turns a PNG or JPEG into a
// picture of the "My pictures" collection, --export-png draws a level in its stitched look from
// the save, --export-chart writes its printable chart. Each prints what it did or why it could
// not, and returns the process's exit code (0 done, 1 refused or failed).
#pragma once

#include <string>

struct AppOptions;

class StudioCommands {
public:
    // How long --import waits for a game on the same data folder to end before it refuses.
    static constexpr double LOCK_WAIT_SECONDS = 2.0;

    // True when `options` ask for one of the commands.
    static bool Wanted(const AppOptions& options);
    // Whether level `level` of collection `collection` exists, the collection after the
    // built-in ones being My pictures in `dataDir`; `error` says what exists when not.
    static bool HasLevel(const std::string& assetsDir, const std::string& dataDir, int collection,
                         int level, std::string& error);
    // Runs the command; `assetsDir` is the game's assets folder.
    static int Run(const AppOptions& options, const std::string& assetsDir);
};
