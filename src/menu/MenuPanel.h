// The main menu: the title bar, the scrolling grid of level tiles of the current collection, the
// collections drawer and the options panel. The screen state machine switches its root on and
// off and starts its launch, show and hide animations; the component itself stays active for the
// whole run. (The tile grid, drawer and animations are being built; this holds the operations the
// screen state machine calls.)
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

class CanvasGroup;
class RectTransform;

class MenuPanel : public Component {
public:
    struct Wiring {
        RectTransform* tPanel = nullptr;  // the menu's visible root, switched on and off
        CanvasGroup* canvasGroup = nullptr;
    };

    // Called by game/ before start-up.
    void Wire(const Wiring& wiring);

    // The menu's group: its alpha and whether it takes pointer input.
    CanvasGroup* Group() const { return _canvasGroup.Get(); }
    // Switch the menu's root on and off (the screen state machine).
    void EnablePanel();
    void DisablePanel();
    // Places the menu in its launch layout (the screen state machine's first frame).
    void SetStartPositions();
    // The menu's launch animation, on a start that is not the first.
    void PlayLaunchAnim();
    // The menu slides in (back from a game) and out (a picture opens).
    void PlayShowAnim();
    void PlayHideAnim();

private:
    Ref<RectTransform> _tPanel;
    Ref<CanvasGroup> _canvasGroup;
};
