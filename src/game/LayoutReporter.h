// Writes where the game screen put the board and its controls into the log, so the end-to-end
// tests that play the real binary know where to tap (`stitchbook --report-layout`). Each time the
// board's view or the palette bar changes and then stands still for a few frames, it writes one
// block, in screen pixels with the origin at the bottom-left corner (as input scripts use them):
//
//   Layout: screen W H
//   Layout: board W H X Y STEP     picture size in cells, centre of cell (0, 0), pixels per cell
//   Layout: row Y I I - I ...      the palette entry each cell of row Y wants ("-": no cell)
//   Layout: colour I RRGGBB X Y W H   palette entry I (hue order) and its colour
//   Layout: progress X Y W H
//   Layout: menu X Y W H           while the menu shows: the viewport of its tile grid
//   Layout: tile C L X Y W H LOCKED P   a level tile: collection, level, 1 when locked, percent
//   Layout: more X Y W H           the more-games tile
//   Layout: tab C X Y W H SELECTED  a collections drawer tab, while the drawer is open
//   Layout: button NAME X Y W H    the menu's buttons (collections, options; help, settings
//                                  and exit while the options panel is open), the game screen's
//                                  (hand, pen, plus, minus, back, clear, find, undo, redo,
//                                  share), the
//                                  full-screen advertisement's close (ad-close) and each open
//                                  dialog's
//                                  (settings-back, settings-switch, settings-highlight,
//                                  settings-symbols, settings-privacy, exit-yes, exit-no,
//                                  help-next, help-previous, help-skip, help-sound, clear-yes,
//                                  clear-no)
//   Layout: end
#pragma once

#include <sstream>
#include <string>

#include "engine/Component.h"

class Camera;
class ColorsPanel;
class CanvasController;
class GamePanel;
class MenuPanel;
class MyButton;
class AidsSettingsRows;
class ExportDialog;
class FullScreenAd;
class PlayAidsButtons;
class SettingsPanel;
class PixelsController;
class RectTransform;

class LayoutReporter final : public Component {
public:
    // Frames the view must stand still before a block is written.
    static constexpr int STILL_FRAMES = 6;

    struct Wiring {
        Camera* camera = nullptr;
        PixelsController* pixelsController = nullptr;
        ColorsPanel* colorsPanel = nullptr;
        RectTransform* progressBar = nullptr;
        MenuPanel* menuPanel = nullptr;
        GamePanel* gamePanel = nullptr;
        SettingsPanel* settingsPanel = nullptr;
        AidsSettingsRows* aidsRows = nullptr;  // the aids' switches in the settings dialog
        CanvasController* canvasController = nullptr;
        MyButton* exitYes = nullptr;
        MyButton* exitNo = nullptr;
        PlayAidsButtons* aidsButtons = nullptr;  // find, undo and redo on the game screen
        FullScreenAd* fullScreenAd = nullptr;    // its close button, once it can close
        ExportDialog* exportDialog = nullptr;    // the share button on the game screen
    };
    void Wire(const Wiring& wiring) { _w = wiring; }

protected:
    void OnFrame() override;

private:
    // Everything a block says, one line after another.
    std::string Describe() const;
    // The menu's lines, while the menu shows.
    void DescribeMenu(std::ostringstream& out) const;
    // The buttons of the game screen and of each dialog that shows.
    void DescribeButtons(std::ostringstream& out) const;

    Wiring _w;
    std::string _written;  // the last block written
    std::string _seen;     // the block as it stood last frame
    int _stillFor = 0;
};
