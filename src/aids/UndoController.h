// Undo and redo on the board: keeps the history of the open picture's strokes (see
// StitchHistory) and takes them back or does them again, from the game screen's buttons or
// with Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y while the board takes input. A step is handed back to the
// board whole (PixelsController::ApplyStroke), so the count, the progress bar, the save record
// and the clear button follow; taking back the stitch that finished the picture also writes the
// save files again, since finishing wrote them. The celebration that finishing played, and the
// camera's zoom-out, stay as they were. The history lives while the picture is open: opening a
// picture, the tutorial, clearing the picture and going back to the menu forget it. Nothing is
// recorded during the tutorial. One per scene, on the model.
#pragma once

#include "aids/StitchHistory.h"
#include "engine/Component.h"

class InputController;
class ModelController;
class PixelsController;

class UndoController : public Component {
public:
    struct Wiring {
        PixelsController* pixelsController = nullptr;
        ModelController* modelController = nullptr;
        InputController* inputController = nullptr;  // keys work only while it takes input
    };
    void Wire(const Wiring& wiring);

    bool CanUndo() const { return _history.CanUndo(); }
    bool CanRedo() const { return _history.CanRedo(); }
    // Takes the last step back / does the last undone step again; false when there is none.
    bool Undo();
    bool Redo();
    // The stroke in progress is over (the pointer is up, a key stitch is done).
    void EndStroke() { _history.EndStroke(); }
    const StitchHistory& History() const { return _history; }

protected:
    void OnCreated() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void OnFrame() override;

private:
    void OnStitch(const Board::Change& change);
    void OnStroke(const Board::Stroke& stroke);
    void OnPointerUp();
    void Forget();
    // Nothing is recorded during the tutorial.
    bool Recording() const;
    // Takes one step back or does it again through the board; completion before and after
    // decides whether the save files are written again.
    bool Step(bool undo);
    bool IsComplete() const;

    PixelsController* _pixelsController = nullptr;
    ModelController* _modelController = nullptr;
    InputController* _inputController = nullptr;
    StitchHistory _history;
};
