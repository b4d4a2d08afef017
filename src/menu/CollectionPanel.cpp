/*
 * Hooks one tab up to its scene parts and passes a tap on its button to the menu as a request for
 * the tab's collection. The click handler is added on activation and removed on deactivation, so
 * the pair must stay matched. The selected state has no field of its own: it is written to, and
 * read back from, the canvas group's opacity.
 */
#include "menu/CollectionPanel.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiButton.h"
#include "menu/MenuPanel.h"
#include "uikit/AnimationController.h"

void CollectionPanel::Wire(const Wiring& w) {
    _index = w.index;
    _animationController = Ref<AnimationController>(w.animationController);
    _menuPanel = Ref<MenuPanel>(w.menuPanel);
    _tPanel = Ref<RectTransform>(w.tPanel);
    _canvasGroup = Ref<CanvasGroup>(w.canvasGroup);
    _button = Ref<UiButton>(w.button);
    SetScaledRect(w.tPanel);
}

void CollectionPanel::OnCreated() {
    if (AnimationController* curves = _animationController.Get()) {
        SetCurves(curves->EaseIn(), curves->EaseOut());
    }
}

void CollectionPanel::OnActivated() {
    ResetPointer(true);
    if (UiButton* button = _button.Get()) {
        button->onClick.Add<&CollectionPanel::OnClick>(this);
    }
}

void CollectionPanel::OnDeactivated() {
    ResetPointer(false);
    if (UiButton* button = _button.Get()) {
        button->onClick.Remove<&CollectionPanel::OnClick>(this);
    }
}

void CollectionPanel::SetSelect(bool value) {
    if (CanvasGroup* group = _canvasGroup.Get()) {
        group->SetAlpha(value ? ALPHA_SELECTED : ALPHA_NOT_SELECTED);
    }
}

bool CollectionPanel::IsSelected() const {
    // An opacity between the faded and the full value reads as not selected.
    return _canvasGroup && _canvasGroup->Alpha() >= ALPHA_SELECTED;
}

void CollectionPanel::OnClick() {
    if (MenuPanel* menu = _menuPanel.Get()) {
        menu->SelectCollection(_index);
    }
}
