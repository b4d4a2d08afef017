// The command line of the stitchbook executable: what the player or a test asked for. Every flag
// is one row of a table (Flags()) with its name, what follows it, its help line and the function
// that reads it; the parser, `--help` and the manual page all read that table, so none of them
// can know a flag the others do not.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct AppFlag;

struct AppOptions {
    std::string dataDir;  // empty: the platform's per-user data folder
    std::string
        assetsDir;         // empty: found beside the program, else the source tree's (AssetsFolder)
    double seconds = 1.0;  // --headless and --screenshot without a script: how long to run
    bool help = false;
    std::string script;        // replay this input script on a simulated 60 fps clock
    std::string screenshot;    // write the last frame as a PNG here
    std::string language;      // override the device language ("ru", "ar", ...)
    bool headless = false;     // the game model only: no window, no sound
    bool gallery = false;      // show the gallery of screens instead of the game
    bool testPattern = false;  // show the renderer's test pattern instead of the game
    int openCollection = -1;   // --open C:L: open level L of collection C on start
    int openLevel = -1;
    std::string ads = "ok";     // how the local advertising service answers (--ads)
    bool reportLayout = false;  // log the board's and the controls' screen places (test aid)
    int width = 540;            // window size in points
    int height = 960;
    // Picture work instead of the game (StudioCommands).
    std::string importFile;         // --import FILE: make a picture of "My pictures" from it
    int importCells = 64;           // --cells N: its long side (10..500)
    int importColours = 16;         // --colours N: this many colours (2..100)
    bool removeBackground = false;  // --remove-background
    bool tidyStitches = true;       // off with --no-tidy
    int brightness = 0;             // --brightness, --contrast, --saturation N (-50..50 %)
    int contrast = 0;
    int saturation = 0;
    std::string crop = "original";  // --crop original|square|circle
    double cropZoom = 1;            // --crop-zoom Z (1..4)
    double cropCentreX = 0.5;       // --crop-centre X,Y (0..1 each)
    double cropCentreY = 0.5;
    enum class Export { None, Png, Chart, Pattern };
    Export exportKind = Export::None;  // --export-png / --export-chart / --export-oxs C:L FILE
    int exportCollection = -1;
    int exportLevel = -1;
    std::string exportFile;
    int cellPixels = 16;                 // --cell-size PX: pixels per cell of --export-png (4..64)
    bool finished = false;               // --finished: --export-png shows every cell stitched
    std::string paper = "a4";            // --paper a4|letter for --export-chart
    std::string chartStyle = "symbols";  // --style symbols|colour-symbols|blocks for the chart
    int strands = 2;  // --strands N: strands the chart's key and skeins count (1..6)
    int fabric = 14;  // --fabric N: the chart's fabric count (11, 14, 16, 18, 28)

    // Parses `args` (without the program name); nothing and a message on bad usage.
    static std::optional<AppOptions> Parse(const std::vector<std::string>& args,
                                           std::string& error);
    // The `--help` text: a usage line, then one line per flag of Flags(), in its order.
    static std::string Usage();
    // Every flag the game knows, in the order --help and the manual page list them.
    static const std::vector<AppFlag>& Flags();
};

// One row of the flag table. To add a flag: give AppOptions its field, add a row to the table in
// AppOptions.cpp (where it should show in --help), and, when it only makes sense beside another
// flag, name that one in `goesWith`; rules that join several flags go in AppOptions.cpp's
// CheckTogether.
struct AppFlag {
    const char* name;      // "--size"
    const char* alias;     // another spelling ("-h", "--colors"), or nullptr
    const char* argument;  // the values that follow it, one word each ("C:L FILE"); "" for none
    const char* help;      // its line in --help and the manual page
    const char* goesWith;  // a flag this one is refused without, or nullptr
    // Reads the flag's values (as many as `argument` has words) into `options`; false with
    // `error` set when they are unusable.
    bool (*apply)(AppOptions& options, const std::vector<std::string>& values, std::string& error);

    // How many values follow the flag: the words of `argument`.
    size_t ValueCount() const;
};
