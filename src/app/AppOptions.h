// The command line of the stitchbook executable: what the player or a test asked for.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct AppOptions {
    std::string dataDir;    // empty: the platform's per-user data folder
    std::string assetsDir;  // empty: the assets the game was built with
    double seconds = 1.0;   // --headless and --screenshot without a script: how long to run
    bool help = false;
    std::string script;        // replay this input script on a simulated 60 fps clock
    std::string screenshot;    // write the last frame as a PNG here
    std::string language;      // override the device language ("ru", "ar", ...)
    bool headless = false;     // the game model only: no window, no sound
    bool gallery = false;      // show the gallery of screens instead of the game
    bool testPattern = false;  // show the renderer's test pattern instead of the game
    int openCollection = -1;   // --open C:L: open level L of collection C on start
    int openLevel = -1;
    std::string ads = "ok";  // how the local advertising service answers (--ads)
    bool reportLayout = false;  // log the board's and the controls' screen places (test aid)
    int width = 540;  // window size in points
    int height = 960;
    // Picture work instead of the game (StudioCommands).
    std::string importFile;        // --import FILE: make a picture of "My pictures" from it
    int importCells = 64;          // --cells N: its long side (10..128)
    int importColours = 16;        // --colours N: this many colours (2..24)
    bool removeBackground = false; // --remove-background
    bool tidyStitches = true;      // off with --no-tidy
    int brightness = 0;            // --brightness, --contrast, --saturation N (-50..50 %)
    int contrast = 0;
    int saturation = 0;
    std::string crop = "original"; // --crop original|square|circle
    double cropZoom = 1;           // --crop-zoom Z (1..4)
    double cropCentreX = 0.5;      // --crop-centre X,Y (0..1 each)
    double cropCentreY = 0.5;
    enum class Export { None, Png, Chart };
    Export exportKind = Export::None;  // --export-png / --export-chart C:L FILE
    int exportCollection = -1;
    int exportLevel = -1;
    std::string exportFile;
    int cellPixels = 16;         // --cell-size PX: pixels per cell of --export-png (4..64)
    std::string paper = "a4";    // --paper a4|letter for --export-chart

    // Parses `args` (without the program name); nothing and a message on bad usage.
    static std::optional<AppOptions> Parse(const std::vector<std::string>& args,
                                           std::string& error);
    static const char* Usage();
};
