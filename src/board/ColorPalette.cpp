/*
 * Runs one entry of the colour panel: its swatch, its number or symbol, the badge counting what is
 * left, and its response to the pointer. Wire hands over the UI parts and Init the panel with its
 * easing curves; the setters then push state into whichever parts are present. A click passes the
 * entry itself to the panel, while hovering and pressing only animate the scale of the parent
 * transform. The label and the symbol together decide whether the key hint shows, so changing
 * either one refreshes it.
 */
#include "board/ColorPalette.h"

#include <algorithm>
#include <cmath>

#include "board/ColorsPanel.h"
#include "core/EventManager.h"
#include "core/Events.h"
#include "engine/AnimationCurve.h"
#include "engine/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"

void ColorPalette::Wire(Wiring wiring) {
    _value = wiring.value;
    _button = wiring.button;
    _numberText = wiring.numberText;
    _numberCircle = wiring.numberCircle;
    _transform = wiring.transform;
    _parent = wiring.parent;
    _countBadge = wiring.countBadge;
    _countFace = wiring.countFace;
    _countText = wiring.countText;
    _checkImage = wiring.checkImage;
    _symbolImage = wiring.symbolImage;
    _keyHint = wiring.keyHint;
    _keyHintText = wiring.keyHintText;
}

// Without a symbol the number text already shows the label, so the hint appears only once a symbol
// has taken its place.
void ColorPalette::ShowKeyHint() {
    if (_keyHintText) {
        _keyHintText->SetText(_label);
    }
    if (_keyHint) {
        // The labels are the keys that pick the entries; an entry past the keys has none.
        _keyHint->Object().SetActive(_symbol != nullptr && !_label.empty());
    }
}

// Keeps the addresses of the panel's curves, not copies, so they must outlive the entry's
// animations. A null panel leaves the earlier curves in place.
void ColorPalette::Init(ColorsPanel* colorsPanel) {
    _colorsPanel = colorsPanel;
    if (colorsPanel) {
        _easeIn = &colorsPanel->EaseIn();
        _easeOut = &colorsPanel->EaseOut();
    }
}

void ColorPalette::SetColor(Color color, const std::string& label) {
    _color = color;
    // Brightness by weights that add up to 1: white gives 1, and (1, 0.5, 0) gives 0.5925.
    _grayscale = 0.299f * color.r + 0.587f * color.g + 0.114f * color.b;
    _label = label;
    if (_value) {
        _value->SetColor(color);
    }
    if (_numberText) {
        _numberText->SetText(label);
    }
    ShowKeyHint();
}

// Without a panel the number circle falls back to the fixed positions of ColorsPanel; only x and y
// are used.
void ColorPalette::SetSelect(bool value) {
    ColorsPanel* panel = _colorsPanel.Get();
    if (_numberCircle == nullptr) {
        return;
    }
    Vec3 at = value ? (panel ? panel->PositionNumberSelected() : ColorsPanel::NUMBER_SELECTED)
                    : (panel ? panel->PositionNumberUnselected() : ColorsPanel::NUMBER_UNSELECTED);
    _numberCircle->SetAnchoredPosition({at.x, at.y});
}

void ColorPalette::PlaceCountBadge(bool ltr) {
    if (_countBadge == nullptr) {
        return;
    }
    // The same corner inset on either side.
    const float side = ltr ? 0.0f : 1.0f;
    const Vec2 at = _countBadge->AnchoredPosition();
    _countBadge->SetAnchors({side, 1}, {side, 1});
    _countBadge->SetPivot({side, 1});
    // The sign is set from the absolute value, so repeated calls do not flip it: an inset of 6
    // becomes -6 for right to left and 6 again on the way back. The key hint takes the opposite
    // corner with the opposite sign.
    _countBadge->SetAnchoredPosition({ltr ? std::fabs(at.x) : -std::fabs(at.x), at.y});
    if (_keyHint) {
        const float other = 1 - side;
        const Vec2 key = _keyHint->AnchoredPosition();
        _keyHint->SetAnchors({other, 1}, {other, 1});
        _keyHint->SetPivot({other, 1});
        _keyHint->SetAnchoredPosition({ltr ? -std::fabs(key.x) : std::fabs(key.x), key.y});
    }
}

// A negative count hides the badge, 0 shows the check in place of the text, and more shows the
// number. An unchanged count returns at once, even if `check` is a different sprite.
void ColorPalette::SetCount(int left, const SpritePtr& check) {
    if (left == _count) {
        return;
    }
    const bool wasShown = _count >= 0;
    const bool wasDone = _count == 0;
    _count = left;
    if (_countBadge && (left >= 0) != wasShown) {
        _countBadge->Object().SetActive(left >= 0);
    }
    if (left < 0) {
        return;
    }
    const bool done = left == 0;
    // !wasShown matters after hiding: going 0, -1, 5, the step to -1 returns early with the check
    // still on, and at 5 both done and wasDone are false, so only !wasShown switches it off.
    if (_checkImage && (done != wasDone || !wasShown)) {
        _checkImage->SetSprite(check);
        _checkImage->Object().SetActive(done);
    }
    if (_countFace && (done != wasDone || !wasShown)) {
        _countFace->SetColor(done ? COUNT_DONE_FACE : COUNT_FACE);
    }
    if (_countText) {
        _countText->SetText(done ? std::string() : CountText(left));
    }
}

std::string ColorPalette::CountText(int left) {
    // Thousands are cut, not rounded, to keep the badge short: 9999 stays as it is and 12800
    // becomes 12k. The overload without arguments gives the full number.
    return left < 10000 ? std::to_string(left) : std::to_string(left / 1000) + "k";
}

std::string ColorPalette::CountText() const {
    return _count > 0 ? std::to_string(_count) : std::string();
}

// Symbol and number exclude each other: a null symbol brings the number back.
void ColorPalette::SetSymbol(const SpritePtr& symbol) {
    if (symbol == _symbol) {
        return;
    }
    _symbol = symbol;
    if (_symbolImage) {
        _symbolImage->SetSprite(symbol);
        _symbolImage->Object().SetActive(symbol != nullptr);
    }
    if (_numberText) {
        _numberText->Object().SetActive(symbol == nullptr);
    }
    ShowKeyHint();
}

float ColorPalette::CurrentPositionX() const {
    return _transform ? _transform->AnchoredPosition().x - _transform->Size().x : 0.0f;
}

void ColorPalette::ShowParts(bool shown) {
    if (_parent && _parent->Object().ActiveSelf() != shown) {
        _parent->Object().SetActive(shown);
    }
}

Vec3 ColorPalette::CurrentScale() const {
    return _parent ? _parent->LocalScale() : Vec3{1, 1, 1};
}

void ColorPalette::OnActivated() {
    _isPressed = false;
    if (_button) {
        _button->onClick.Add<&ColorPalette::OnClick>(this);
    }
}

void ColorPalette::OnDeactivated() {
    // If the entry goes inactive during a press, a flag left set would make it ignore hovering and
    // the next press.
    _isPressed = false;
    if (_button) {
        _button->onClick.Remove<&ColorPalette::OnClick>(this);
    }
}

void ColorPalette::OnClick() {
    if (ColorsPanel* panel = _colorsPanel.Get()) {
        panel->SetColorPalette(this);
    }
}

void ColorPalette::OnPointerEnter(const PointerEvent&) {
    // While pressed, entering and leaving are ignored, so the pressed scale holds until the
    // release.
    if (!_isPressed) {
        StartScale(_maxScale, _easeIn);
    }
}

void ColorPalette::OnPointerExit(const PointerEvent&) {
    if (!_isPressed) {
        StartScale(_defaultScale, _easeOut);
    }
}

void ColorPalette::OnPointerDown(const PointerEvent&) {
    if (_isPressed) {
        return;
    }
    _isPressed = true;
    StartScale(_minScale, _easeOut);
    EventManager::TriggerEvent(Events::BUTTON_PRESS);
}

void ColorPalette::OnPointerUp(const PointerEvent&) {
    _isPressed = false;
    StartScale(_defaultScale, _easeOut);
}

void ColorPalette::StartScale(Vec3 target, const AnimationCurve* curve) {
    // The running animation is stopped first, or two sequences would write the same scale. An
    // inactive entry starts none and keeps its current scale.
    StopSequence(_animScale);
    if (_parent && Object().ActiveInHierarchy()) {
        _animScale = StartSequence(ScaleAnim(target, curve));
    }
}

Sequence ColorPalette::ScaleAnim(Vec3 target, const AnimationCurve* curve) {
    // Starts from the scale of the moment, so an interrupted animation goes on without a jump.
    // StartScale has already checked _parent.
    _startScale = _parent->LocalScale();
    float elapsed = 0;
    while (elapsed < DURATION) {
        // Unscaled time keeps the animation going when game time is slowed or paused.
        elapsed += Time().unscaledDeltaTime;
        float t = std::clamp(elapsed / DURATION, 0.0f, 1.0f);
        float s = std::clamp(curve ? curve->Evaluate(t) : t, 0.0f, 1.0f);
        _parent->SetLocalScale(_startScale + (target - _startScale) * s);
        co_await NextFrame{};
    }
    // Lands exactly on the target even if the curve does not end at 1.
    _parent->SetLocalScale(target);
}
