#include "menu/MenuPanel.h"

#include "engine/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

void MenuPanel::Wire(const Wiring& wiring) {
    _tPanel = wiring.tPanel;
    _canvasGroup = wiring.canvasGroup;
}

void MenuPanel::EnablePanel() {
    if (_tPanel) {
        _tPanel->Object().SetActive(true);
    }
}

void MenuPanel::DisablePanel() {
    if (_tPanel) {
        _tPanel->Object().SetActive(false);
    }
}

void MenuPanel::SetStartPositions() {}

void MenuPanel::PlayLaunchAnim() {}

void MenuPanel::PlayShowAnim() {}

void MenuPanel::PlayHideAnim() {}
