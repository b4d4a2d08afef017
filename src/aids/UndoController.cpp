/*
 * Feeds the board's changes into a stroke history and plays steps from it back onto the board.
 * Watchers set in OnCreated do the recording, and POINTER_UP closes the stroke in progress. Undo
 * and Redo, called from outside or from the key presses in OnFrame, both go through Step, which
 * takes a stroke from the history, applies it and saves if the picture stopped being complete.
 * Wire has to run before OnCreated, or no watcher is set and nothing is recorded.
 */
#include "aids/UndoController.h"

#include "board/PixelsController.h"
#include "core/EventManager.h"
#include "core/Events.h"
#include "core/ModelController.h"
#include "engine/Scene.h"
#include "input/InputController.h"

void UndoController::Wire(const Wiring& wiring) {
    _pixelsController = wiring.pixelsController;
    _modelController = wiring.modelController;
    _inputController = wiring.inputController;
}

void UndoController::OnCreated() {
    if (_pixelsController) {
        _pixelsController->SetStitchWatcher(
            [this](int, const Board::Change& change) { OnStitch(change); });
        _pixelsController->SetStrokeWatcher(
            [this](const Board::Stroke& stroke) { OnStroke(stroke); });
    }
}

void UndoController::OnActivated() {
    for (std::string_view event : {Events::LEVEL_SELECTED, Events::CLICK_HELP,
                                   Events::CLICK_CLEAR_YES, Events::CLICK_MENU}) {
        EventManager::AddListener(event, Callback::Of<&UndoController::Forget>(this));
    }
    EventManager::AddListener(Events::POINTER_UP, Callback::Of<&UndoController::OnPointerUp>(this));
}

void UndoController::OnDeactivated() {
    // This list has to match the one in OnActivated, or a listener stays registered after
    // deactivation.
    for (std::string_view event : {Events::LEVEL_SELECTED, Events::CLICK_HELP,
                                   Events::CLICK_CLEAR_YES, Events::CLICK_MENU}) {
        EventManager::RemoveListener(event, Callback::Of<&UndoController::Forget>(this));
    }
    EventManager::RemoveListener(Events::POINTER_UP,
                                 Callback::Of<&UndoController::OnPointerUp>(this));
}

void UndoController::OnFrame() {
    if (!_inputController || !_inputController->Enabled()) {
        return;
    }
    // Each press with the modifiers it came with, in order: Control let go within the frame
    // still made Control+Z.
    bool acted = false;
    for (const KeyEvent& e : GetScene().GetInput().keyEvents) {
        if (!e.mods.ctrl) {
            continue;
        }
        if (e.key == Key::Z) {
            // The step is called before acted is tested. The other way round, || would skip the
            // second of two presses in one frame.
            acted = (e.mods.shift ? Redo() : Undo()) || acted;
        } else if (e.key == Key::Y) {
            acted = Redo() || acted;
        }
    }
    // One event for the frame, however many steps were made, and none when there was nothing to
    // undo or redo.
    if (acted) {
        EventManager::TriggerEvent(Events::BUTTON_PRESS);
    }
}

void UndoController::OnPointerUp() {
    _history.EndStroke();
}

void UndoController::Forget() {
    _history.Clear();
}

bool UndoController::Recording() const {
    // Without a model controller there is no tutorial to detect, so strokes are recorded.
    return !(_modelController && _modelController->IsTutorial);
}

void UndoController::OnStitch(const Board::Change& change) {
    if (Recording()) {
        _history.Record(change);
    }
}

void UndoController::OnStroke(const Board::Stroke& stroke) {
    if (Recording()) {
        _history.RecordStroke(stroke);
    }
}

bool UndoController::IsComplete() const {
    return _pixelsController && _pixelsController->GetBoard().IsComplete();
}

bool UndoController::Undo() {
    return Step(true);
}

bool UndoController::Redo() {
    return Step(false);
}

bool UndoController::Step(bool undo) {
    const Board::Stroke step = undo ? _history.TakeUndo() : _history.TakeRedo();
    // An empty stroke means the history has no step in that direction, so callers get false and no
    // button event follows.
    if (step.empty() || _pixelsController == nullptr) {
        return false;
    }
    // Has to be read before ApplyStroke changes the board, as the save below depends on going from
    // complete to incomplete. A redo that finishes the picture does not save here.
    const bool wasComplete = IsComplete();
    _pixelsController->ApplyStroke(step, undo);
    // Finishing wrote the save files; a picture that is not finished any more is written again
    // at once, so the files never claim a finished picture the board does not show.
    if (wasComplete && !IsComplete() && _modelController && !_modelController->IsTutorial) {
        _modelController->Data().SaveCurrentCollection();
    }
    return true;
}
