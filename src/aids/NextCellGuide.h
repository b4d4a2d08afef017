// The "find the next cell" aid: on the game screen's button, or Tab (Ctrl+F too) while the board
// takes input, it chooses the next cell (see NextCellFinder) from the middle of the view, glides
// the camera there, zooming in when the labels are too small to read, puts the keyboard cursor on
// it and flashes it. Nothing happens on a finished picture. It also tells the game screen when
// so few cells are left that its button should pulse. Not during the tutorial. One per scene.
#pragma once

#include <optional>

#include "aids/NextCellFinder.h"
#include "engine/Component.h"
#include "engine/Sequence.h"
#include "engine/render/Sprite.h"

class BoardViewMover;
class CellCursor;
class ColorsPanel;
class InputController;
class ModelController;
class PixelsController;
class SceneObject;
class SpriteRenderer;

class NextCellGuide : public Component {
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
        BoardViewMover* view = nullptr;
        PixelsController* pixelsController = nullptr;
        ColorsPanel* colorsPanel = nullptr;
        CellCursor* cursor = nullptr;
        InputController* inputController = nullptr;
        ModelController* modelController = nullptr;
        SceneObject* parent = nullptr;  // where the flash's object goes, at the board's origin
        SpritePtr square;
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
    bool IsTutorial() const;
    void StopAll();
    Sequence Glide(Vec3 from, float fromZoom, Vec3 to, float toZoom);
    Sequence Flash();

    BoardViewMover* _view = nullptr;
    PixelsController* _pixelsController = nullptr;
    ColorsPanel* _colorsPanel = nullptr;
    CellCursor* _cursor = nullptr;
    InputController* _inputController = nullptr;
    ModelController* _modelController = nullptr;
    SceneObject* _parent = nullptr;
    SpritePtr _square;

    SceneObject* _flashObject = nullptr;
    SpriteRenderer* _flashRenderer = nullptr;
    SequenceHandle _glide;
    SequenceHandle _flash;
};
