// The player aids' own settings: the highlight, symbol and fill-tool switches and, for each
// picture, the view and colour it was left with. They live in "aids.json" in the data folder, apart
// from the save files (whose layout is fixed), and are replaced atomically like them. The file is
// read as hostile input: a missing, unreadable or malformed file, or a malformed part of one, gives
// the defaults for what could not be read and a warning naming the file; nothing in it can make the
// game read or write anywhere else.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

class FileStore;

// Where a picture was left: the camera's zoom (its orthographic size) and position in world
// units, and the palette colour that was selected (as 0xRRGGBBAA; none when nothing was).
struct PictureView {
    float zoom = 0;
    float x = 0;
    float y = 0;
    std::optional<uint32_t> color;

    bool operator==(const PictureView&) const = default;
};

struct AidsSettings {
    static constexpr const char* FILE_NAME = "aids.json";
    // Larger files are not ours; more views than this are dropped (the first ones are kept).
    static constexpr size_t MAX_BYTES = 4u << 20;
    static constexpr size_t MAX_VIEWS = 20000;
    static constexpr size_t MAX_KEY_LENGTH = 512;

    // The selected colour's unstitched cells stand out and the others dim a little.
    bool highlight = true;
    // Palette entries and cells show a symbol per colour and the grid is drawn in high contrast.
    bool symbols = false;
    // The fill tool stands beside the pen and the hand (never in the tutorial).
    bool fill = true;
    // By picture key (a picture's collection folder and file, e.g. "animals/cat.png").
    std::map<std::string, PictureView> views;

    bool operator==(const AidsSettings&) const = default;

    // The settings in `text`; what cannot be used is left at its default, with one warning
    // per problem (naming `source`).
    static AidsSettings Parse(std::string_view text, std::string_view source);
    // The JSON text Parse reads back to the same settings.
    std::string ToText() const;

    // The path of the file in `dataPath`.
    static std::string FilePath(const std::string& dataPath);
    // Reads the file from `dataPath`: the defaults, quietly, when there is none yet; the defaults
    // and a warning when it cannot be read or is too large.
    static AidsSettings Load(FileStore& files, const std::string& dataPath);
    // Replaces the file atomically; false, with an error logged, when it cannot be written (the
    // previous file is then untouched).
    bool Save(FileStore& files, const std::string& dataPath) const;
};
