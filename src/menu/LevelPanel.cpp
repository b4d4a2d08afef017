/*
 * Draws one level's tile: the fitted picture, the progress, the lock, the mark for an unusable
 * picture and the busy dots. SetLevelPanel gives the tile its menu, index and content, and a tap
 * sends the index and lock state back to the menu. The picture's visibility depends on both the
 * sprite and the unavailable flag, so SetSprite and SetUnavailable each test the two. The busy
 * sequence polls the menu and ends by itself when the wait does.
 */
#include "menu/LevelPanel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "menu/MenuPanel.h"
#include "uikit/AnimationController.h"

void LevelPanel::Wire(const Wiring& w) {
    _tPanel = Ref<RectTransform>(w.tPanel);
    _progressText = Ref<UiText>(w.progressText);
    _progressText2 = Ref<UiText>(w.progressText2);
    _button = Ref<UiButton>(w.button);
    _image = Ref<UiImage>(w.image);
    _maskProgress = Ref<UiImage>(w.maskProgress);
    _lock = Ref<UiImage>(w.lock);
    _unavailableMark = Ref<UiText>(w.unavailable);
    _lockedText = Ref<UiText>(w.lockedText);
    _busy = Ref<RectTransform>(w.busy);
    // The busy row starts hidden; BusyMark alone switches it on.
    if (RectTransform* busy = _busy.Get()) {
        busy->Object().SetActive(false);
    }
    SetScaledRect(w.tPanel);
}

void LevelPanel::OnActivated() {
    ResetPointer(true);
    if (UiButton* button = _button.Get()) {
        button->onClick.Add<&LevelPanel::OnClick>(this);
    }
}

void LevelPanel::OnDeactivated() {
    ResetPointer(false);
    if (UiButton* button = _button.Get()) {
        button->onClick.Remove<&LevelPanel::OnClick>(this);
    }
}

void LevelPanel::SetLevelPanel(MenuPanel* menuPanel, int index, SpritePtr sprite,
                               float progressAmount) {
    if (menuPanel) {
        if (AnimationController* curves = menuPanel->GetAnimationController()) {
            SetCurves(curves->EaseIn(), curves->EaseOut());
        }
    }
    // SetLock takes its tints from this menu, so call it after SetLevelPanel or the picture keeps
    // its colour.
    _menuPanel = Ref<MenuPanel>(menuPanel);
    _indexLevel = index;
    SetSprite(std::move(sprite));
    SetProgress(progressAmount);
}

void LevelPanel::SetSprite(SpritePtr sprite) {
    if (UiImage* image = _image.Get()) {
        // The fit and the visibility test both need the sprite, so they come before it is moved
        // into the image.
        if (sprite) {
            FitImage(*sprite);
        }
        // No picture yet (its thumbnail is on its way): nothing rather than a blank square.
        image->Object().SetActive(sprite != nullptr && !_unavailable);
        image->SetSprite(std::move(sprite));
    }
}

bool LevelPanel::ShowsPicture() const {
    const UiImage* image = _image.Get();
    return image && image->GetSprite() && image->Object().ActiveSelf();
}

void LevelPanel::FitImage(const Sprite& sprite) {
    RectTransform* rect = _image->Rect();
    RectTransform* frame = rect ? rect->ParentRect() : nullptr;
    if (!rect || !frame || sprite.width <= 0 || sprite.height <= 0) {
        return;
    }
    // Largest box of the picture's aspect inside the frame, centred; anchors, so it follows the
    // frame's size.
    const Vec2 f = frame->Size();
    if (f.x <= 0 || f.y <= 0) {
        return;
    }
    // Worked example: a 400 by 200 picture has an aspect of 2. In a 100 by 100 frame it keeps the
    // full width and h becomes (100 / 2) / 100 = 0.5, so the anchors run from 0.25 to 0.75
    // vertically.
    const float aspect = static_cast<float>(sprite.width) / static_cast<float>(sprite.height);
    float w = 1, h = 1;
    if (aspect > f.x / f.y) {
        h = (f.x / aspect) / f.y;
    } else {
        w = (f.y * aspect) / f.x;
    }
    rect->SetAnchors({0.5f - w * 0.5f, 0.5f - h * 0.5f}, {0.5f + w * 0.5f, 0.5f + h * 0.5f});
    rect->SetAnchoredPosition({0, 0});
    // With no size of its own, the rectangle is exactly the box between its anchors.
    rect->SetSizeDelta({0, 0});
}

// Rounds to a whole percent but keeps 0 and 100 for the true ends: 0.996 rounds to 100 and is
// shown as 99, 0.003 rounds to 0 and is shown as 1, and 0.125 gives 12.
int LevelPanel::Percent(float progressAmount) {
    const float clamped = std::fmax(0.0f, std::fmin(1.0f, progressAmount));
    int p = static_cast<int>(std::nearbyint(clamped * 100.0f));  // halves to even
    if (p >= 100 && clamped < 1.0f) {
        p = 99;
    }
    if (p == 0 && clamped > 0.0f) {
        p = 1;  // a begun picture never reads as untouched
    }
    return p;
}

void LevelPanel::SetProgress(float progressAmount) {
    _progressAmount = progressAmount;
    if (UiImage* mask = _maskProgress.Get()) {
        // The mask is given the amount as it came; the clamping and the 1 and 99 limits apply to
        // the text alone.
        mask->SetFillAmount(progressAmount);
    }
    const std::string text = std::to_string(Percent(progressAmount)) + "%";
    if (UiText* t = _progressText.Get()) {
        t->SetText(text);
    }
    if (UiText* t = _progressText2.Get()) {
        t->SetText(text);
    }
}

const std::string& LevelPanel::ProgressText() const {
    // The method returns a reference, so the empty text must outlive the call.
    static const std::string none;
    return _progressText ? _progressText->Text() : none;
}

void LevelPanel::SetLock(bool isLocked) {
    if (UiImage* image = _image.Get(); image && _menuPanel) {
        image->SetColor(isLocked ? _menuPanel->ColorDisabledPanel()
                                 : _menuPanel->ColorEnabledPanel());
    }
    if (UiImage* lock = _lock.Get()) {
        lock->Object().SetActive(isLocked);
    }
}

bool LevelPanel::IsLocked() const {
    // The lock image's active state is the record of the lock; a tile without that image reads as
    // unlocked.
    return _lock && _lock->Object().ActiveSelf();
}

void LevelPanel::SetUnavailable(bool unavailable) {
    _unavailable = unavailable;
    if (UiText* mark = _unavailableMark.Get()) {
        mark->Object().SetActive(unavailable);
    }
    if (UiImage* image = _image.Get()) {
        image->Object().SetActive(!unavailable && image->GetSprite() != nullptr);
    }
    // The dash replaces the percentage, and SetProgress would write over it, so mark the tile
    // after setting its progress. Clearing the mark does not bring the percentage back;
    // SetProgress does.
    if (UiText* t = _progressText.Get(); t && unavailable) {
        t->SetText("-");
    }
    if (UiText* t = _progressText2.Get(); t && unavailable) {
        t->SetText("-");
    }
}

void LevelPanel::ShowBusy() {
    // Stops an earlier run, so that a single sequence drives the dots.
    StopSequence(_busyMark);
    _busyMark = StartSequence(BusyMark());
}

bool LevelPanel::IsBusyShown() const {
    const RectTransform* busy = _busy.Get();
    return busy && busy->Object().ActiveSelf();
}

Sequence LevelPanel::BusyMark() {
    // True only while the menu waits for this very tile's level; a wait for another level, or a
    // menu that is gone, ends the mark.
    const auto waiting = [this]() {
        const MenuPanel* menu = _menuPanel.Get();
        return menu && menu->IsWaitingForLevel() && menu->WaitingLevel() == _indexLevel;
    };
    const double start = Time().realtimeSinceStartup;
    // Holds the mark back for a short delay, so a choice that resolves quickly shows no dots at
    // all.
    while (waiting() && Time().realtimeSinceStartup - start < BUSY_DELAY) {
        co_await NextFrame{};
    }
    RectTransform* busy = _busy.Get();
    if (busy == nullptr) {
        co_return;
    }
    busy->Object().SetActive(waiting());
    while (waiting()) {
        // Each dot in turn brightens and fades, as a "working on it" mark does.
        const double t = (Time().realtimeSinceStartup - start) / BUSY_PULSE;
        SceneObject& row = busy->Object();
        const size_t dots = row.ChildCount();
        for (size_t i = 0; i < dots; ++i) {
            // Time is counted in pulses, and each dot runs half a pulse behind the one before, in
            // a cycle of three. At t = 3.5 the first dot has phase 0.5 and full opacity, the
            // second has phase 0 and the third 2.5, both resting at 0.35. A negative phase,
            // possible early on, counts as unlit.
            const double phase = std::fmod(t - static_cast<double>(i) * 0.5, 3.0);
            const float lit = phase >= 0 && phase < 1 ? static_cast<float>(std::sin(phase * 3.14159265)) : 0.0f;
            if (UiImage* dot = row.Child(i)->GetComponent<UiImage>()) {
                Color c = dot->GetColor();
                c.a = 0.35f + 0.65f * std::clamp(lit, 0.0f, 1.0f);
                dot->SetColor(c);
            }
        }
        co_await NextFrame{};
    }
    busy->Object().SetActive(false);
}

void LevelPanel::OnClick() {
    // The tile stays tappable when its picture is unusable, so the refusal happens here, before
    // the menu is asked.
    if (_unavailable) {
        Log::Warning(FormatText("Level {0} cannot be opened: its picture is unusable",
                                {std::to_string(_indexLevel)}));
        return;
    }
    if (MenuPanel* menu = _menuPanel.Get()) {
        menu->SelectLevel(_indexLevel, IsLocked());
    }
}
