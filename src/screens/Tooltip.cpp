/*
 * Places a ready-made card under the button this component sits on, and switches it on and off as
 * the pointer comes and goes. Wire has to supply the card and the layer first, since Show and Hide
 * do nothing without them. The card's own active flag is the only record of whether it is shown.
 */
#include "screens/Tooltip.h"

#include <algorithm>

#include "engine/SceneObject.h"
#include "engine/ui/RectTransform.h"

void Tooltip::Wire(RectTransform* card, RectTransform* layer, float gap) {
    _card = card;
    _layer = layer;
    _gap = gap;
}

void Tooltip::OnCreated() {
    Hide();
}

void Tooltip::OnDeactivated() {
    Hide();  // a button that goes (its panel closes) takes its name along
}

void Tooltip::OnPointerEnter(const PointerEvent&) {
    Show();
}

void Tooltip::OnPointerExit(const PointerEvent&) {
    Hide();
}

bool Tooltip::IsShown() const {
    const RectTransform* card = _card.Get();
    return card && card->Object().ActiveSelf();
}

void Tooltip::Show() {
    RectTransform* card = _card.Get();
    RectTransform* layer = _layer.Get();
    RectTransform* button = RectTransform::Find(Object());
    if (!card || !layer || !button) {
        return;
    }
    // Under the button's lower edge, centred on it, inside the layer.
    const UiRect at = button->ScreenRect();
    Vec2 local;
    if (!layer->ScreenPointToLocal({at.x + at.width * 0.5f, at.y}, local)) {
        return;
    }
    const UiRect area = layer->Rect();
    const Vec2 size = card->Size();
    card->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    card->SetPivot({0.5f, 1});
    const float middleX = area.x + area.width * 0.5f;
    const float middleY = area.y + area.height * 0.5f;
    // How far the card's middle may stray from the layer's: a layer 800 wide, a card of 200 and a
    // gap of 10 give 400 - 100 - 10 = 290 either way. A card too wide gives 0, which centres it
    // and keeps clamp's bounds in order.
    const float half = std::max(0.0f, area.width * 0.5f - size.x * 0.5f - _gap);
    card->SetAnchoredPosition(
        {std::clamp(local.x - middleX, -half, half), local.y - middleY - _gap});
    SceneObject& object = card->Object();
    if (SceneObject* parent = object.Parent()) {
        object.SetSiblingIndex(parent->ChildCount() - 1);  // over everything on the layer
    }
    object.SetActive(true);
}

void Tooltip::Hide() {
    if (RectTransform* card = _card.Get()) {
        card->Object().SetActive(false);
    }
}
