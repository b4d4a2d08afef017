#include "board/ColorsPanel.h"

#include <algorithm>
#include <cmath>

#include "board/ColorPalette.h"
#include "board/PaletteLabels.h"
#include "core/EventManager.h"
#include "core/Events.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "localization/LocalizationController.h"
#include "uikit/AnimationController.h"

void ColorsPanel::Wire(Wiring wiring) {
    _animationController = wiring.animationController;
    _localizationController = wiring.localizationController;
    _canvas = wiring.canvas;
    _templateColorPalette = std::move(wiring.templateColorPalette);
    _tContent = wiring.tContent;
    _colorsPanel = wiring.colorsPanel;
}

void ColorsPanel::OnCreated() {
    // The Latin set is the default, taken only when no set was given yet: the localization may
    // have given its set before this creation (it is then the one that stays) or give it after.
    if (_numbersChar.empty()) {
        _numbersChar = LocalizationController::NumbersCharEN();
        if (_localizationController) {
            _numbers = _localizationController->NumbersEN();
        }
    }
    if (_numbers.size() != _numbersChar.size()) {
        Log::Warning(
            FormatText("The palette has {0} label sprites for {1} labels; cells show no labels",
                       {std::to_string(_numbers.size()), std::to_string(_numbersChar.size())}));
        _numbers.assign(_numbersChar.size(), nullptr);
    }
    CheckSize();
}

const AnimationCurve& ColorsPanel::EaseIn() const {
    return _animationController ? _animationController->EaseIn() : _ownEaseIn;
}

const AnimationCurve& ColorsPanel::EaseOut() const {
    return _animationController ? _animationController->EaseOut() : _ownEaseOut;
}

Component* ColorsPanel::Host() {
    if (_localizationController && _localizationController->Object().ActiveInHierarchy()) {
        return _localizationController;
    }
    return this;
}

Color ColorsPanel::SelectedColor() const {
    ColorPalette* current = _currentColorPalette.Get();
    return current ? current->GetColor() : Color{1, 1, 1, 1};
}

float ColorsPanel::SelectedColorGrayscale() const {
    ColorPalette* current = _currentColorPalette.Get();
    return current ? current->Grayscale() : 1.0f;
}

ColorPalette* ColorsPanel::Entry(size_t index) const {
    return index < _colorPalettes.size() ? _colorPalettes[index].Get() : nullptr;
}

SpritePtr ColorsPanel::LabelSprite(size_t position) const {
    if (position < _labels.size()) {
        return _labels[position];
    }
    return position < _numbers.size() ? _numbers[position] : nullptr;
}

const std::vector<SpritePtr>& ColorsPanel::LabelSprites(size_t count) {
    const size_t n = _numbers.size();
    _labels.assign(_numbers.begin(),
                   _numbers.begin() + static_cast<std::ptrdiff_t>(std::min(n, count)));
    // The labels past the letters are pairs of them; their sprites are drawn when first needed.
    if (n > 0 && count > n) {
        std::vector<SpritePtr> pairSprites;
        if (labelSprites) {
            std::vector<std::string> pairs;
            for (size_t k = n; k < count; ++k) {
                pairs.push_back(PaletteLabels::Label(k, _numbersChar));
            }
            pairSprites = labelSprites(pairs);
        }
        pairSprites.resize(count - n);  // without a painter those cells show no label
        _labels.insert(_labels.end(), pairSprites.begin(), pairSprites.end());
    }
    _labels.resize(count);  // without a label set the cells show none
    return _labels;
}

void ColorsPanel::SetNumbers(std::vector<SpritePtr> numbers, std::vector<std::string> numbersChar) {
    if (numbers.empty() || numbers.size() != numbersChar.size()) {
        Log::Error(
            FormatText("A label set needs as many sprites as labels ({0} and {1}); the "
                       "palette keeps its labels",
                       {std::to_string(numbers.size()), std::to_string(numbersChar.size())}));
        return;
    }
    _numbers = std::move(numbers);
    _numbersChar = std::move(numbersChar);
}

void ColorsPanel::SetColors(const std::vector<Color>& colors) {
    // The old entries go at the end of the frame; nothing may keep pointing at them, even when
    // the new palette is empty.
    _previousColorPalette.Reset();
    _currentColorPalette.Reset();
    _isEnabled = true;
    StopSequence(_selectColorAnim);
    StopSequence(_scrollToAnim);
    StopSequence(_placeContent);

    if (_tContent) {
        SceneObject& content = _tContent->Object();
        for (size_t i = 0; i < content.ChildCount(); ++i) {
            SceneObject* old = content.Child(i);
            if (!old->IsDestroyPending()) {
                // Off at once, so this frame's layout already leaves their places to the new ones.
                old->SetActive(false);
                GetScene().Destroy(old);
            }
        }
    }

    _colorPalettes.clear();
    _shownValid = false;
    _colorPalettes.reserve(colors.size());
    for (size_t k = 0; k < colors.size(); ++k) {
        ColorPalette* entry =
            _templateColorPalette && _tContent ? _templateColorPalette(_tContent) : nullptr;
        if (entry == nullptr) {
            Log::Error("The palette bar has no entry template; the picture has no palette");
            _colorPalettes.clear();
            break;
        }
        _colorPalettes.emplace_back(entry);
        entry->Init(this);
        entry->SetColor(colors[k], PaletteLabels::Label(k, _numbersChar));
        if (k == 0) {
            _currentColorPalette = entry;
            entry->SetSelect(true);
        } else {
            entry->SetSelect(false);
        }
    }

    Component* host = Host();
    if (host->Object().ActiveInHierarchy()) {
        _placeContent = host->StartSequence(PlaceContentNextFrame());
    } else {
        PlaceContent();
    }
    if (onPaletteChanged) {
        onPaletteChanged(true);
    }
}

Sequence ColorsPanel::PlaceContentNextFrame() {
    co_await NextFrame{};
    PlaceContent();
}

void ColorsPanel::PlaceContent() {
    if (_tContent == nullptr) {
        return;
    }
    bool ltr = _localizationController == nullptr || _localizationController->IsLTR();
    for (const Ref<ColorPalette>& entry : _colorPalettes) {
        if (ColorPalette* e = entry.Get()) {
            e->PlaceCountBadge(ltr);
        }
    }
    if (!ltr) {
        // The widths below must include the new entries even when no layout pass has run since
        // they were made.
        if (UiSystem* ui = UiSystem::ForScene(GetScene())) {
            ui->UpdateLayout();
        }
    }
    if (ltr) {
        Vec2 at = _tContent->AnchoredPosition();
        _tContent->SetAnchoredPosition({0, at.y});
        // A colour chosen before the entries had their places (a resumed picture) stays in
        // sight.
        ColorPalette* current = _currentColorPalette.Get();
        if (current && current != Entry(0)) {
            if (UiSystem* ui = UiSystem::ForScene(GetScene())) {
                ui->UpdateLayout();
            }
            if (!IsInView(*current)) {
                ScrollToEntry(*current, false);
            }
        }
        ShowEntriesNearSight(false);
        return;
    }
    // The content's right end on the strip's right end: for content longer than the strip this
    // shows its right end; a short palette hugs the right edge instead of hanging off the left.
    float strip = _colorsPanel ? _colorsPanel->Size().x : 0.0f;
    float content = _tContent->Size().x;
    _tContent->SetAnchoredPosition({strip - content, 0});
    // The first entry stands at the right end of the strip.
    SceneObject& object = _tContent->Object();
    std::vector<SceneObject*> children;
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        children.push_back(object.Child(i));
    }
    for (size_t i = 0; i < children.size(); ++i) {
        children[i]->SetSiblingIndex(children.size() - 1 - i);
    }
    ShowEntriesNearSight(false);
}

void ColorsPanel::Select(ColorPalette* entry) {
    if (ColorPalette* previous = _previousColorPalette.Get()) {
        previous->SetSelect(false);  // snaps an entry whose deselection was cut short
    }
    Ref<ColorPalette> old = _currentColorPalette;
    StopSequence(_selectColorAnim);
    Component* host = Host();
    if (host->Object().ActiveInHierarchy()) {
        _selectColorAnim = host->StartSequence(SelectColorAnim(old, Ref<ColorPalette>(entry)));
    } else {
        entry->SetSelect(true);
        if (ColorPalette* o = old.Get()) {
            o->SetSelect(false);
        }
    }
    _previousColorPalette = old;
    _currentColorPalette = entry;
    if (onPaletteChanged) {
        onPaletteChanged(false);
    }
}

void ColorsPanel::SetColorPalette(ColorPalette* entry) {
    if (entry == nullptr || entry == _currentColorPalette.Get()) {
        return;
    }
    EventManager::TriggerEvent(Events::CLICK_COLOR_PALETTE);
    Select(entry);
    // A choice made elsewhere than on the strip (a resumed picture, a controller) may lie
    // outside it; an entry the pointer could reach is left where it is.
    if (!IsInView(*entry)) {
        ScrollToEntry(*entry);
    }
}

void ColorsPanel::OnFrame() {
    ShowEntriesNearSight(true);
}

void ColorsPanel::ShowEntriesNearSight(bool scrolled) {
    if (_tContent == nullptr || _colorsPanel == nullptr) {
        return;
    }
    const float from = -_tContent->AnchoredPosition().x;  // content x at the strip's left edge
    const float strip = _colorsPanel->Size().x;
    const float content = _tContent->Size().x;
    // The last entry's place tells whether the layout has placed new entries since.
    const ColorPalette* last = _colorPalettes.empty() ? nullptr : _colorPalettes.back().Get();
    const float lastAt = last && last->Transform() ? last->Transform()->AnchoredPosition().x : 0.0f;
    const bool still = from == _shownFrom && strip == _shownStrip && content == _shownContent &&
                       lastAt == _shownLast;
    if (_shownValid && still && _shownMoved == 0) {
        return;
    }
    // The strip's own scrolling (a drag, a fling, the wheel) moves the content after this ran
    // in a frame: a strip's width of margin on either side, more while it moves fast, keeps
    // every entry it brings into sight shown.
    const bool sameLayout =
        _shownValid && strip == _shownStrip && content == _shownContent && lastAt == _shownLast;
    _shownMoved = scrolled && sameLayout ? std::fabs(from - _shownFrom) : 0;
    _shownValid = true;
    _shownFrom = from;
    _shownStrip = strip;
    _shownContent = content;
    _shownLast = lastAt;
    const float margin = strip + 2 * _shownMoved;
    const float left = from - margin;
    const float right = from + strip + margin;
    for (const Ref<ColorPalette>& ref : _colorPalettes) {
        ColorPalette* entry = ref.Get();
        const RectTransform* rect = entry ? entry->Transform() : nullptr;
        if (rect == nullptr) {
            continue;
        }
        const float width = rect->Size().x;
        const float at = rect->AnchoredPosition().x - rect->Pivot().x * width;
        entry->ShowParts(at + width > left && at < right);
    }
}

bool ColorsPanel::IsInView(const ColorPalette& entry) const {
    const RectTransform* rect = entry.Transform();
    if (_tContent == nullptr || _colorsPanel == nullptr || rect == nullptr) {
        return true;
    }
    const float width = rect->Size().x;
    const float left = rect->AnchoredPosition().x - rect->Pivot().x * width;
    const float shown = -_tContent->AnchoredPosition().x;  // content x at the strip's left edge
    return left + width > shown && left < shown + _colorsPanel->Size().x;
}

void ColorsPanel::ScrollToEntry(const ColorPalette& entry, bool glide) {
    if (_tContent == nullptr || _colorsPanel == nullptr) {
        return;
    }
    const float strip = _colorsPanel->Size().x;
    const float content = _tContent->Size().x;
    if (!(content > strip)) {
        return;
    }
    float target = entry.CurrentPositionX() - SCROLL_TARGET_SHARE * strip;
    float x = -std::clamp(target, 0.0f, content - strip);
    StopSequence(_scrollToAnim);
    Component* host = Host();
    if (glide && host->Object().ActiveInHierarchy()) {
        _scrollToAnim = host->StartSequence(ScrollToAnim(x));
    } else {
        _tContent->SetAnchoredPosition({x, _tContent->AnchoredPosition().y});
        ShowEntriesNearSight(false);
    }
}

void ColorsPanel::SetColorPalette(int index) {
    if (!_isEnabled || index < 0 || _colorPalettes.empty() ||
        static_cast<size_t>(index) >= _colorPalettes.size()) {
        return;
    }
    ColorPalette* entry = _colorPalettes[static_cast<size_t>(index)].Get();
    if (entry == nullptr) {
        return;
    }
    EventManager::TriggerEvent(Events::BUTTON_PRESS);
    EventManager::TriggerEvent(Events::CLICK_COLOR_PALETTE);
    if (entry == _currentColorPalette.Get()) {
        return;
    }
    Select(entry);
    ScrollToEntry(*entry);
}

Sequence ColorsPanel::SelectColorAnim(Ref<ColorPalette> previous, Ref<ColorPalette> current) {
    auto circleOf = [](const Ref<ColorPalette>& entry) -> RectTransform* {
        ColorPalette* e = entry.Get();
        return e ? e->NumberCircle() : nullptr;
    };
    const Vec2 selected{NUMBER_SELECTED.x, NUMBER_SELECTED.y};
    const Vec2 unselected{NUMBER_UNSELECTED.x, NUMBER_UNSELECTED.y};
    RectTransform* newCircle = circleOf(current);
    RectTransform* oldCircle = circleOf(previous);
    const Vec2 newStart = newCircle ? newCircle->AnchoredPosition() : selected;
    const Vec2 oldStart = oldCircle ? oldCircle->AnchoredPosition() : unselected;
    float elapsed = 0;
    while (elapsed < DURATION_ANIM) {
        elapsed += Time().unscaledDeltaTime;
        float t = std::clamp(elapsed / DURATION_ANIM, 0.0f, 1.0f);
        if (RectTransform* c = circleOf(current)) {
            c->SetAnchoredPosition(newStart + (selected - newStart) * t);
        }
        if (RectTransform* c = circleOf(previous)) {
            c->SetAnchoredPosition(oldStart + (unselected - oldStart) * t);
        }
        co_await NextFrame{};
    }
    if (RectTransform* c = circleOf(current)) {
        c->SetAnchoredPosition(selected);
    }
    if (RectTransform* c = circleOf(previous)) {
        c->SetAnchoredPosition(unselected);
    }
}

Sequence ColorsPanel::ScrollToAnim(float x) {
    const Vec2 start = _tContent->AnchoredPosition();
    const Vec2 end{x, start.y};
    float elapsed = 0;
    while (elapsed < DURATION_SCROLL_ANIM) {
        elapsed += Time().unscaledDeltaTime;
        float e = std::clamp(EaseOut().Evaluate(elapsed / DURATION_SCROLL_ANIM), 0.0f, 1.0f);
        _tContent->SetAnchoredPosition(start + (end - start) * e);
        ShowEntriesNearSight(false);
        co_await NextFrame{};
    }
    _tContent->SetAnchoredPosition(end);
    ShowEntriesNearSight(false);
}

float ColorsPanel::Height() const {
    // Read fresh: the canvas scale follows the screen at once, and handlers of a resize that
    // run before the UI scaling is adapted would otherwise leave a stale height behind.
    if (_colorsPanel && _canvas) {
        return _colorsPanel->SizeDelta().y * _canvas->ScaleFactor();
    }
    return _height;
}

void ColorsPanel::CheckSize() {
    float scale = _canvas ? _canvas->ScaleFactor() : 1.0f;
    _height = _colorsPanel ? _colorsPanel->SizeDelta().y * scale : 0.0f;
}

void ColorsPanel::SetTutorial() {
    DisablePalette();
    if (ColorPalette* first = Entry(0)) {
        first->SetSelect(false);
    }
    _currentColorPalette.Reset();
    if (onPaletteChanged) {
        onPaletteChanged(false);
    }
}

void ColorsPanel::DisablePalette() {
    _isEnabled = false;
    for (const Ref<ColorPalette>& entry : _colorPalettes) {
        if (ColorPalette* e = entry.Get()) {
            e->SetEnabled(false);
        }
    }
}

void ColorsPanel::EnablePalette() {
    _isEnabled = true;
    for (const Ref<ColorPalette>& entry : _colorPalettes) {
        if (ColorPalette* e = entry.Get()) {
            e->SetEnabled(true);
        }
    }
}
