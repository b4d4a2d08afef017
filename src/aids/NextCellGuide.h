// The "find the next cell" aid: on the game screen's button, or Tab (Ctrl+F too) while the board
// takes input, it chooses the next cell (see NextCellFinder) from the middle of the view, glides
// the camera there, zooming in when the labels are too small to read, puts the keyboard cursor on
// it and flashes it. Nothing happens on a finished picture. It also tells the game screen when
// so few cells are left that its button should pulse. Not during the tutorial. One per scene.
#pragma once

#include <optional>

#include "aids/NextCellFinder.h"
#include "aids/BoardMarkAid.h"
#include "engine/Sequence.h"

class CellCursor;
class ColorsPanel;
class SpriteRenderer;

class NextCellGuide : public BoardMarkAid {
public:
    static constexpr float GLIDE_DURATION = 0.45f;
    // A view zoomed out further than the labels show comes in to this half-height (within the
    // camera's limits).
    static constexpr float GUIDE_ZOOM = 8;
    static constexpr float FLASH_DURATION = 0.9f;  // three blinks
    static constexpr int FLASH_BLINKS = 3;
    static constexpr float FLASH_SIZE = 1.6f;  // in cells
    static constexpr int ORDER = 5;            // over the cursor
    // The button pulses while fewer cells than this are left.
    static constexpr int PULSE_BELOW = 10;

    struct Wiring {
        BoardMarkWiring board;
        ColorsPanel* colorsPanel = nullptr;
        CellCursor* cursor = nullptr;
    };
    void Wire(const Wiring& wiring);

    // The cell the guide would go to now.
    std::optional<NextCellFinder::Cell> NextCell() const;
    // Goes to the next cell; false when there is none (or no picture).
    bool FindNext();
    // Cells of the picture not stitched right yet; 0 without a picture.
    int CellsLeft() const;
    // Whether the button should pulse now.
    bool ShouldPulse() const;
    bool IsGliding() const { return IsRunning(_glide); }
    bool IsFlashing() const { return IsRunning(_flash); }

protected:
    void OnCreated() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void OnFrame() override;

private:
    // Makes the colour of cell (x, y) the chosen one, when it is not already.
    void SelectColourOf(int x, int y);
    void StopAll();
    Sequence Glide(Vec3 from, float fromZoom, Vec3 to, float toZoom);
    Sequence Flash();

    Wiring _w;

    SceneObject* _flashObject = nullptr;
    SpriteRenderer* _flashRenderer = nullptr;
    SequenceHandle _glide;
    SequenceHandle _flash;
};
