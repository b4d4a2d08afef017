// The keyboard's cell cursor: a frame around one cell of the board that the arrow keys move
// (held keys repeat), with the view following it so it never leaves the free area. Space or
// Enter stitches the cell under it with the selected colour; an arrow with Shift held stitches
// the cell it leaves and the one it reaches, so holding Shift draws a line, and the whole
// held-Shift line is one undo step. The cursor appears at the cell in the middle of the view on
// the first arrow, Space or Enter (until then nothing of the board changes), and goes when the
// picture is finished, another one opens or the menu is reached. The keys work while the board
// takes input, with any keyboard layout (they are physical keys), and not during the tutorial.
// One per scene.
#pragma once

#include <array>

#include "aids/BoardMarkAid.h"
#include "engine/input/InputState.h"

class SpriteRenderer;
class UndoController;

class CellCursor : public BoardMarkAid {
public:
    // The frame: a dark outer ring and a light inner one, so it reads on every colour.
    static constexpr float RING = 0.1f;        // each ring's width, in cells
    static constexpr float FOLLOW_MARGIN = 2;  // cells kept between the cursor and the view's edge
    static constexpr Color OUTER{0.13f, 0.10f, 0.12f, 1};
    static constexpr Color INNER{1, 1, 1, 1};
    static constexpr int ORDER = 3;  // over the cells, labels and grid lines

    struct Wiring {
        BoardMarkWiring board;
        UndoController* undoController = nullptr;
    };
    void Wire(const Wiring& wiring);

    bool IsShown() const { return _shown; }
    int X() const { return _x; }
    int Y() const { return _y; }
    // Shows the cursor on cell (x, y) (kept inside the picture) and keeps it in view.
    void ShowAt(int x, int y);
    void Hide();

protected:
    void OnCreated() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void OnFrame() override;

private:
    // One key press of the frame: an arrow moves (with Shift, stitches a line), Space or
    // Enter stitches.
    void OnKey(const KeyEvent& e);
    void Move(int dx, int dy, bool shift);
    void StitchHere();
    void CloseLine();
    void ShowAtViewCentre();
    void Follow();

    UndoController* _undoController = nullptr;

    SceneObject* _object = nullptr;
    std::array<SpriteRenderer*, 8> _bars{};
    bool _shown = false;
    bool _lineOpen = false;
    int _x = 0;
    int _y = 0;
};
