// The more-games panel: a dialog over the menu listing further games, each opening its store
// page. The screen state machine switches its root on and off and grows its inner box; the
// component itself stays active for the whole run. (The entries are being built; this holds the
// operations the screen state machine calls.)
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

class CanvasGroup;
class RectTransform;

class MorePanel : public Component {
public:
    struct Wiring {
        RectTransform* tPanel = nullptr;       // the panel's root (tint and box), switched on and off
        RectTransform* insidePanel = nullptr;  // the box that grows and shrinks
        CanvasGroup* canvasGroup = nullptr;
    };

    // Called by game/ before start-up.
    void Wire(const Wiring& wiring);

    // The panel's group (alpha, pointer input) and its growing box, for the screen state machine.
    CanvasGroup* Group() const { return _canvasGroup.Get(); }
    RectTransform* InsidePanel() const { return _insidePanel.Get(); }
    // Switch the panel's root on and off (the screen state machine).
    void EnablePanel();
    void DisablePanel();

private:
    Ref<RectTransform> _tPanel;
    Ref<RectTransform> _insidePanel;
    Ref<CanvasGroup> _canvasGroup;
};
