/*
 * Turns each change of the board's counts into a fill, a percentage text and a short pop of that
 * text. Wire stores the scene's parts, OnCreated derives the text rectangles from them, and
 * OnFirstFrame mirrors the layout for the reading direction. While the component is active,
 * PIXELS_LEFT_CHANGED leads to OnPixelsLeftChanged, which updates the display and restarts
 * ProgressChangeAnim, whose state lives in member fields. Parts that were not wired are skipped.
 */
#include "board/ProgressBar.h"

#include <algorithm>
#include <cmath>

#include "board/PixelsController.h"
#include "core/EventManager.h"
#include "core/ModelController.h"
#include "core/Events.h"
#include "engine/SceneObject.h"
#include "engine/ui/NumberFormat.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "localization/LocalizationController.h"

void ProgressBar::Wire(Wiring wiring) {
    _localizationController = wiring.localizationController;
    _pixelsController = wiring.pixelsController;
    _modelController = wiring.modelController;
    _progressFill = wiring.progressFill;
    _imageStar = wiring.imageStar;
    _textDark = wiring.textDark;
    _textLight = wiring.textLight;
}

void ProgressBar::OnCreated() {
    _tTextDark = _textDark ? _textDark->Rect() : nullptr;
    _tTextLight = _textLight ? _textLight->Rect() : nullptr;
}

void ProgressBar::OnActivated() {
    if (_modelController) {
        _modelController->SetProgressShown(true);
    }
    EventManager::AddListener(Events::PIXELS_LEFT_CHANGED,
                              Callback::Of<&ProgressBar::OnPixelsLeftChanged>(this));
}

void ProgressBar::OnDeactivated() {
    if (_modelController) {
        _modelController->SetProgressShown(false);
    }
    // Removal matches by callback, so this must build the same one as OnActivated; otherwise the
    // bus would keep a callback to this object.
    EventManager::RemoveListener(Events::PIXELS_LEFT_CHANGED,
                                 Callback::Of<&ProgressBar::OnPixelsLeftChanged>(this));
}

void ProgressBar::OnFirstFrame() {
    const bool ltr = _localizationController == nullptr || _localizationController->IsLTR();
    if (_progressFill) {
        _progressFill->SetFillOrigin(ltr ? UiImage::FillOrigin::Left : UiImage::FillOrigin::Right);
        if (RectTransform* fill = _progressFill->Rect()) {
            fill->SetAnchoredPosition({ltr ? 7.5f : -7.5f, 4.611f});
        }
    }
    if (_imageStar) {
        Vec2 anchor{ltr ? 0.0f : 1.0f, 0.5f};
        _imageStar->SetAnchors(anchor, anchor);
        _imageStar->SetAnchoredPosition({ltr ? 17.0f : -17.0f, 4});
    }
}

float ProgressBar::PercentOf(int ready, float count) {
    // Written as a negation so that a NaN count is caught as well as zero and negative ones.
    if (!(count > 0)) {
        return 0;  // a picture without cells
    }
    // For 1 of 3 cells, 0.3333 becomes 333.3, rounds to 333 and yields 33.3.
    float value = static_cast<float>(ready) / count;
    // Nearest tenth of a percent, a halfway value going to the even one (the default rounding).
    float percent = std::nearbyint(value * 1000.0f) / 10.0f;
    if (static_cast<float>(ready) < count && percent >= 100.0f) {
        // 1,999 of 2,000 cells would round to 100 %; the player must not see a finished bar
        // while a cell is still open.
        percent = 99.9f;
    }
    return percent;
}

void ProgressBar::OnPixelsLeftChanged() {
    const int ready = _pixelsController ? _pixelsController->PixelsReady() : 0;
    const float count = _pixelsController ? _pixelsController->PixelCount() : 0.0f;
    // The fill takes the board's own fraction, so the 99.9 cap in PercentOf affects the percentage
    // but not the bar.
    _value = _pixelsController ? _pixelsController->Progress() : 0.0f;
    if (_progressFill) {
        _progressFill->SetFillAmount(_value);
    }
    _valuePercent = PercentOf(ready, count);
    _text = FormatShortNumber(_valuePercent) + "%";
    if (_textDark) {
        _textDark->SetText(_text);
    }
    if (_textLight) {
        _textLight->SetText(_text);
    }
    if (Object().ActiveInHierarchy()) {
        // Two running pops would both advance _elapsedTimeAnim and fight over the scale, so the
        // old one ends first.
        StopSequence(_progressChangeAnim);
        _progressChangeAnim = StartSequence(ProgressChangeAnim());
    }
}

void ProgressBar::SetTextScale(Vec3 scale) {
    if (_tTextDark) {
        _tTextDark->SetLocalScale(scale);
    }
    if (_tTextLight) {
        _tTextLight->SetLocalScale(scale);
    }
}

Sequence ProgressBar::ProgressChangeAnim() {
    // Starting from the current scale lets a pop that interrupts another continue without a jump.
    _startSize = _tTextDark ? _tTextDark->LocalScale() : _defaultSize;
    _elapsedTimeAnim = 0;
    while (_elapsedTimeAnim < _durationAnim) {
        _elapsedTimeAnim += Time().unscaledDeltaTime;
        // The clamp stops overshoot: at 60 frames a second the eighth step reaches 0.133 of 0.13
        // seconds, and t stays 1.
        float t = std::clamp(_elapsedTimeAnim / _durationAnim, 0.0f, 1.0f);
        SetTextScale(_startSize + (_maxSize - _startSize) * t);
        co_await NextFrame{};
    }
    _elapsedTimeAnim = 0;
    while (_elapsedTimeAnim < _durationAnim) {
        _elapsedTimeAnim += Time().unscaledDeltaTime;
        float t = std::clamp(_elapsedTimeAnim / _durationAnim, 0.0f, 1.0f);
        SetTextScale(_maxSize + (_defaultSize - _maxSize) * t);
        co_await NextFrame{};
    }
    // Lands on the resting size exactly, even with a zero duration that skips both loops.
    SetTextScale(_defaultSize);
}
