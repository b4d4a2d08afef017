/*
 * Passes button clicks to the guide and the undo controller, and polls both each frame to keep the
 * buttons' looks up to date. Refresh() compares what it reads with the values it last applied;
 * those start at -1, which equals neither 0 nor 1, so its first call sets the visibility and both
 * alphas. The pulse is a sequence that Refresh() starts and stops.
 */
#include "aids/PlayAidsButtons.h"

#include <cmath>

#include "aids/NextCellGuide.h"
#include "aids/UndoController.h"
#include "core/ModelController.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "uikit/MyButton.h"

namespace {

void SetIconAlpha(UiImage* icon, bool available) {
    if (icon) {
        Color c = icon->GetColor();
        c.a = available ? 1.0f : PlayAidsButtons::DIMMED;
        icon->SetColor(c);
    }
}

void SetIconScale(UiImage* icon, float scale) {
    if (icon && icon->Rect()) {
        icon->Rect()->SetLocalScale({scale, scale, 1});
    }
}

}  // namespace

void PlayAidsButtons::Wire(const Wiring& wiring) { _w = wiring; }

void PlayAidsButtons::OnActivated() {
    if (_w.find.button) {
        _w.find.button->onClick.Add<&PlayAidsButtons::OnClickFind>(this);
    }
    if (_w.undo.button) {
        _w.undo.button->onClick.Add<&PlayAidsButtons::OnClickUndo>(this);
    }
    if (_w.redo.button) {
        _w.redo.button->onClick.Add<&PlayAidsButtons::OnClickRedo>(this);
    }
}

// Mirrors OnActivated(), so switching the component off and on again does not leave a click bound
// twice.
void PlayAidsButtons::OnDeactivated() {
    if (_w.find.button) {
        _w.find.button->onClick.Remove<&PlayAidsButtons::OnClickFind>(this);
    }
    if (_w.undo.button) {
        _w.undo.button->onClick.Remove<&PlayAidsButtons::OnClickUndo>(this);
    }
    if (_w.redo.button) {
        _w.redo.button->onClick.Remove<&PlayAidsButtons::OnClickRedo>(this);
    }
}

void PlayAidsButtons::OnClickFind() {
    if (_w.guide) {
        _w.guide->FindNext();
    }
}

void PlayAidsButtons::OnClickUndo() {
    if (_w.undoController) {
        _w.undoController->Undo();
    }
}

void PlayAidsButtons::OnClickRedo() {
    if (_w.undoController) {
        _w.undoController->Redo();
    }
}

void PlayAidsButtons::OnFrame() { Refresh(); }

void PlayAidsButtons::Refresh() {
    // Each look is set only when it changes, so a still screen stays still.
    const int shown = _w.modelController && _w.modelController->IsTutorial ? 0 : 1;
    if (shown != _shown) {
        _shown = shown;
        for (const Button* b : {&_w.find, &_w.undo, &_w.redo}) {
            if (b->rect) {
                b->rect->Object().SetActive(shown == 1);
            }
        }
    }
    const int canUndo = _w.undoController && _w.undoController->CanUndo() ? 1 : 0;
    if (canUndo != _canUndo) {
        _canUndo = canUndo;
        // Only the icon's alpha changes here; the button itself is not switched off.
        SetIconAlpha(_w.undo.icon, canUndo == 1);
    }
    const int canRedo = _w.undoController && _w.undoController->CanRedo() ? 1 : 0;
    if (canRedo != _canRedo) {
        _canRedo = canRedo;
        SetIconAlpha(_w.redo.icon, canRedo == 1);
    }
    const bool pulse = shown == 1 && _w.guide && _w.guide->ShouldPulse();
    if (pulse && !IsRunning(_pulse)) {
        _pulse = StartSequence(Pulse());
    } else if (!pulse && IsRunning(_pulse)) {
        StopSequence(_pulse);
        // The sequence can be stopped in mid-pulse, so the icon's scale is put back here.
        SetIconScale(_w.find.icon, 1);
    }
}

// Has no end of its own and runs until it is stopped. Each pulse starts and ends at rest: scale 1
// at 0 seconds, 1.11 at 0.275, 1.22 at 0.55 and 1 again at 1.1.
Sequence PlayAidsButtons::Pulse() {
    float elapsed = 0;
    while (true) {
        const float wave = 0.5f - 0.5f * std::cos(elapsed / PULSE_PERIOD * 6.2831853f);
        SetIconScale(_w.find.icon, 1 + (PULSE_SCALE - 1) * wave);
        co_await NextFrame{};
        elapsed += Time().unscaledDeltaTime;
    }
}
