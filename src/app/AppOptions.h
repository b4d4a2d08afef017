// The command line of the stitchbook executable: what the player or a test asked for.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct AppOptions {
    std::string dataDir;    // empty: the platform's per-user data folder
    std::string assetsDir;  // empty: the assets the game was built with
    double seconds = 1.0;   // how long the model runs while the game has no window yet
    bool help = false;

    // Parses `args` (without the program name); nothing and a message on bad usage.
    static std::optional<AppOptions> Parse(const std::vector<std::string>& args, std::string& error);
    static const char* Usage();
};
