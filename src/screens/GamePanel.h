// The game screen: top bar with the menu and clear buttons, the tools, the zoom buttons, the
// palette bar and the clear dialog. This is its least form so far: the board tells it the
// progress, which decides whether the clear button shows.
#pragma once

#include "engine/Component.h"

class GamePanel : public Component {
public:
    // Shows the clear button when `progress` is at least 1 (the picture is complete).
    void SetRestartButton(float progress) { _restartProgress = progress; }
    // The last progress the board reported (for tests).
    float RestartProgress() const { return _restartProgress; }

protected:
    float _restartProgress = 0;
};
