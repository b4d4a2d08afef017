// A button's name in words, shown beside an icon-only button while the pointer rests on it (the
// menu's options and collections buttons): a small dark card under the button, on a layer above
// the whole screen so nothing covers it, kept inside the screen. It sits on the button's object
// and hears the pointer enter and leave; a keyboard focus can show and hide it the same way. The
// scene owns it; the card is built by the screen and only shown and placed here.
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/PointerHandlers.h"

class RectTransform;

class Tooltip final : public Component, public IPointerEnter, public IPointerExit {
public:
    // `card`: the label's card, a child of `layer` (a rectangle over the whole screen); `gap`:
    // canvas units between the button's lower edge and the card.
    void Wire(RectTransform* card, RectTransform* layer, float gap);

    // Shows the card under the button, or hides it.
    void Show();
    void Hide();
    bool IsShown() const;
    RectTransform* Card() const { return _card.Get(); }

    void OnPointerEnter(const PointerEvent& event) override;
    void OnPointerExit(const PointerEvent& event) override;

protected:
    void OnCreated() override;
    void OnDeactivated() override;

private:
    Ref<RectTransform> _card;
    Ref<RectTransform> _layer;
    float _gap = 0;
};
