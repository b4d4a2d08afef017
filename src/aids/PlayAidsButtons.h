// The game screen's buttons for the play aids: find the next cell, undo and redo. It runs their
// clicks, dims undo and redo while there is nothing to take back or do again, makes the find
// button pulse while fewer than ten cells of the picture are left (and only then), and hides
// all three during the tutorial, whose controls appear one by one. Lives on the game screen's
// holder, which is never switched off; the buttons sit under the screen's root and show and
// hide with it.
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Sequence.h"

class ModelController;
class MyButton;
class NextCellGuide;
class RectTransform;
class UiImage;
class UndoController;

class PlayAidsButtons : public Component {
public:
    static constexpr float DIMMED = 0.35f;         // an unavailable button's icon alpha
    static constexpr float PULSE_PERIOD = 1.1f;    // seconds of one pulse
    static constexpr float PULSE_SCALE = 1.22f;    // the icon's largest scale in a pulse

    struct Button {
        MyButton* button = nullptr;
        UiImage* icon = nullptr;
        RectTransform* rect = nullptr;  // shown and hidden
    };
    struct Wiring {
        Button find;
        Button undo;
        Button redo;
        NextCellGuide* guide = nullptr;
        UndoController* undoController = nullptr;
        ModelController* modelController = nullptr;
    };
    void Wire(const Wiring& wiring);

    bool IsPulsing() const { return IsRunning(_pulse); }
    // The three buttons (for tests and the layout report).
    MyButton* FindButton() const { return _w.find.button; }
    MyButton* UndoButton() const { return _w.undo.button; }
    MyButton* RedoButton() const { return _w.redo.button; }

    void OnClickFind();
    void OnClickUndo();
    void OnClickRedo();

protected:
    void OnActivated() override;
    void OnDeactivated() override;
    void OnFrame() override;

private:
    void Refresh();
    Sequence Pulse();

    Wiring _w;
    // What the buttons show now; -1 before the first look.
    int _shown = -1;
    int _canUndo = -1;
    int _canRedo = -1;
    SequenceHandle _pulse;
};
