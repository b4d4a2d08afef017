// In the game's folders an XPanel (in menu/ and screens/) is the component that behaves on a
// screen, and an XScreen (in game/) builds that screen's objects and wires them.
// A panel the screen state machine shows and hides over the others: it switches the panel's
// root on and off, fades its group and grows its inner box. The menu and the more-games panel
// are the ones the game has; the state machine (screens/) holds them by this base so that it
// needs not know their folder. A panel that moves its own parts as the screens change (the
// menu) overrides the moves, which do nothing here. The scene owns it.
#pragma once

#include "engine/Component.h"

class CanvasGroup;
class RectTransform;

class ScreenPanel : public Component {
public:
    // The panel's group (alpha, pointer input).
    virtual CanvasGroup* Group() const = 0;
    // The box that grows and shrinks (null: the panel only fades).
    virtual RectTransform* InsidePanel() const { return nullptr; }
    // Switch the panel's root on and off.
    virtual void EnablePanel() = 0;
    virtual void DisablePanel() = 0;

    // The panel's own moves: as it comes back into view, as it goes, at a launch, and back to
    // where they start.
    virtual void PlayShowAnim() {}
    virtual void PlayHideAnim() {}
    virtual void PlayLaunchAnim() {}
    virtual void SetStartPositions() {}
};
