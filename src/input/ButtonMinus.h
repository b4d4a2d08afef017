// The zoom-out button of the game screen: each step of a press or hold raises "CLICK_MINUS",
// which pointer input turns into a zoom step out. The scene owns it.
#pragma once

#include "input/ButtonLoupe.h"

class ButtonMinus final : public ButtonLoupe {
protected:
    // Raises "CLICK_MINUS".
    void OnClick() override;
};
