// Keeps the player aids' settings for the running game: reads "aids.json" when the game starts,
// answers what is switched on and where each picture was left, and writes the file again
// whenever a switch changes or a view is remembered. A switch change raises "AIDS_CHANGED" so
// the board, the palette and the settings screen can follow it. One per scene, on the model.
#pragma once

#include <optional>
#include <string>

#include "aids/AidsSettings.h"
#include "engine/Component.h"

class AidsController : public Component {
public:
    const AidsSettings& Settings() const { return _settings; }
    bool Highlight() const { return _settings.highlight; }
    bool Symbols() const { return _settings.symbols; }
    bool FillTool() const { return _settings.fill; }

    // Turns a switch on or off, writes the file and raises "AIDS_CHANGED" (nothing when the
    // switch already stands so).
    void SetHighlight(bool on);
    void SetSymbols(bool on);
    void SetFillTool(bool on);

    // Where the picture `key` was left, if it was remembered.
    std::optional<PictureView> ViewOf(const std::string& key) const;
    // Remembers where the picture `key` is left and writes the file (nothing when unchanged).
    void RememberView(const std::string& key, const PictureView& view);

protected:
    void OnCreated() override;

private:
    void Write();

    AidsSettings _settings;
};
