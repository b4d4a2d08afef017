// The back key (Escape, which is also how the device's back button arrives): does the back
// action of whatever screen or dialog is shown. On the menu it opens the exit dialog, on a
// dialog or panel it closes it, on the game screen it goes back to the menu, in the tutorial it
// skips it; during a screen transition and while a chosen picture waits for its advertisement
// it does nothing. Always active, unlike the board's keys. The scene owns it.
#pragma once

#include <functional>

#include "engine/Component.h"
#include "input/KeyButton.h"

class CanvasController;

class KeyboardInputController : public Component {
public:
    // What the scene gives the back key.
    struct Wiring {
        CanvasController* canvasController = nullptr;
        KeyButton noButtonExit{};   // the exit dialog's no button
        KeyButton buttonClearNo{};  // the clear dialog's no button
        // A dialog of the game screen's own that takes the back key first: true when it was
        // open (and is closed now).
        std::function<bool()> dialogBack{};
        // True while the back key must wait, as the pointer does (a chosen picture waits for
        // its advertisement).
        std::function<bool()> holdBack{};
    };
    // Sets the scene values; called by game/ before start-up.
    void Wire(const Wiring& wiring);

protected:
    void OnFrame() override;

private:
    void OnBack();

    Wiring _w;
};
