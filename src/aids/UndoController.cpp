#include "aids/UndoController.h"

#include "board/PixelCross.h"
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
            [this](PixelCross& cell, PixelStatus before, Color color, float grayscale) {
                OnStitch(cell, before, color, grayscale);
            });
    }
}

void UndoController::OnActivated() {
    for (std::string_view event : {Events::LEVEL_SELECTED, Events::CLICK_HELP,
                                   Events::CLICK_CLEAR_YES, Events::CLICK_MENU}) {
        EventManager::AddListener(event, Callback::Of<&UndoController::Forget>(this));
    }
    EventManager::AddListener(Events::POINTER_UP,
                              Callback::Of<&UndoController::OnPointerUp>(this));
}

void UndoController::OnDeactivated() {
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
            acted = (e.mods.shift ? Redo() : Undo()) || acted;
        } else if (e.key == Key::Y) {
            acted = Redo() || acted;
        }
    }
    if (acted) {
        EventManager::TriggerEvent(Events::BUTTON_PRESS);
    }
}

void UndoController::OnPointerUp() { _history.EndStroke(); }

void UndoController::Forget() {
    _history.Clear();
    _wrongLooks.clear();
}

void UndoController::OnStitch(PixelCross& cell, PixelStatus before, Color color,
                              float grayscale) {
    if (_modelController && _modelController->IsTutorial) {
        return;
    }
    StitchHistory::Look was{before};
    if (before == PixelStatus::Warning) {
        auto it = _wrongLooks.find(cell.PixelIndex());
        if (it != _wrongLooks.end()) {
            was = it->second;
        }
    }
    StitchHistory::Look now{cell.Status()};
    if (now.status == PixelStatus::Warning) {
        now.wrong = color;
        now.wrongGrayscale = grayscale;
        _wrongLooks[cell.PixelIndex()] = now;
    } else {
        _wrongLooks.erase(cell.PixelIndex());
    }
    if (was == now) {
        return;  // the same wrong colour again
    }
    _history.Record({cell.PixelX(), cell.PixelY(), was, now});
}

bool UndoController::IsComplete() const {
    return _pixelsController && _pixelsController->PixelCount() > 0 &&
           _pixelsController->PixelCount() <= static_cast<float>(_pixelsController->PixelsReady());
}

bool UndoController::Undo() {
    const std::vector<StitchHistory::Change> step = _history.TakeUndo();
    if (step.empty()) {
        return false;
    }
    const bool wasComplete = IsComplete();
    for (auto it = step.rbegin(); it != step.rend(); ++it) {
        Apply(it->x, it->y, it->before);
    }
    AfterStep(wasComplete);
    return true;
}

bool UndoController::Redo() {
    const std::vector<StitchHistory::Change> step = _history.TakeRedo();
    if (step.empty()) {
        return false;
    }
    const bool wasComplete = IsComplete();
    for (const StitchHistory::Change& change : step) {
        Apply(change.x, change.y, change.after);
    }
    AfterStep(wasComplete);
    return true;
}

void UndoController::AfterStep(bool wasComplete) {
    // Finishing wrote the save files; a picture that is not finished any more is written again
    // at once, so the files never claim a finished picture the board does not show.
    if (wasComplete && !IsComplete() && _modelController && !_modelController->IsTutorial) {
        _modelController->Data().SaveCurrentCollection();
    }
}

void UndoController::Apply(int x, int y, const StitchHistory::Look& look) {
    PixelCross* cell = _pixelsController ? _pixelsController->CellAt(x, y) : nullptr;
    if (cell == nullptr) {
        return;
    }
    if (cell->Status() == PixelStatus::Filled && look.status != PixelStatus::Filled) {
        _pixelsController->UnstitchPixel(x, y);  // back to the unstitched look, counted down
    }
    const Color own = cell->GetColor();
    switch (look.status) {
        case PixelStatus::Empty:
            cell->SetErased();  // a wrong stitch goes; the unstitched look comes back
            _wrongLooks.erase(cell->PixelIndex());
            break;
        case PixelStatus::Warning:
            cell->SetErased();
            cell->FillPixel(look.wrong, look.wrongGrayscale);
            _wrongLooks[cell->PixelIndex()] = look;
            break;
        case PixelStatus::Filled:
            if (cell->Status() != PixelStatus::Filled) {
                // Counted, recorded and maybe finishing the picture, as the first time.
                cell->FillPixel(own, own.r * 0.299f + own.g * 0.587f + own.b * 0.114f);
            }
            _wrongLooks.erase(cell->PixelIndex());
            break;
    }
}
