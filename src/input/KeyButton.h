// A screen button as the keyboard sees it: the component whose enabled flag says whether the
// button takes input, and its click list, which a key press invokes directly (no press look,
// no release sound). The tool keys and the back key hold their buttons this way, so any button
// type with an `onClick` list can stand behind a key. The scene owns the button; this only
// points at it.
#pragma once

#include "engine/Component.h"
#include "engine/ui/UiEvent.h"

struct KeyButton {
    Component* button = nullptr;
    UiEvent* onClick = nullptr;

    // The key view of `button` (null gives an unset one); `B` has a public `onClick` list.
    template <class B>
    static KeyButton Of(B* button) {
        return button ? KeyButton{button, &button->onClick} : KeyButton{};
    }

    // A button was given.
    bool IsSet() const { return button != nullptr && onClick != nullptr; }
    // A button was given and its component is enabled.
    bool IsEnabled() const { return IsSet() && button->Enabled(); }
    // Runs the click handlers, if a button was given.
    void Click() const {
        if (onClick) {
            onClick->Invoke();
        }
    }
};
