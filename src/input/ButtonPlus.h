// The zoom-in button of the game screen: each step of a press or hold raises "CLICK_PLUS",
// which pointer input turns into a zoom step in. The scene owns it.
#pragma once

#include "input/ButtonLoupe.h"

class ButtonPlus final : public ButtonLoupe {
protected:
    // Raises "CLICK_PLUS".
    void OnClick() override;
};
