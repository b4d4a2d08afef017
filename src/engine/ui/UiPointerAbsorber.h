// Takes presses, releases and clicks and does nothing with them, so they stop here instead of
// bubbling to an element behind. A dialog's card carries one: a tap on the card or its text must
// not reach the tint around it, whose click closes the dialog. Add it to the card's object (which
// needs a hit target, an image); the card's buttons still get their own presses first.
#pragma once

#include "engine/Component.h"
#include "engine/ui/PointerHandlers.h"

class UiPointerAbsorber final : public Component,
                                public IPointerDown,
                                public IPointerUp,
                                public IPointerClick {
public:
    void OnPointerDown(const PointerEvent& event) override { (void)event; }
    void OnPointerUp(const PointerEvent& event) override { (void)event; }
    void OnPointerClick(const PointerEvent& event) override { (void)event; }
};
