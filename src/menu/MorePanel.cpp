#include "menu/MorePanel.h"

#include "engine/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

void MorePanel::Wire(const Wiring& wiring) {
    _tPanel = wiring.tPanel;
    _insidePanel = wiring.insidePanel;
    _canvasGroup = wiring.canvasGroup;
}

void MorePanel::EnablePanel() {
    if (_tPanel) {
        _tPanel->Object().SetActive(true);
    }
}

void MorePanel::DisablePanel() {
    if (_tPanel) {
        _tPanel->Object().SetActive(false);
    }
}
