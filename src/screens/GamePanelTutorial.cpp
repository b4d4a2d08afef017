// The game screen's part in the tutorial (GamePanel): revealing the controls one by one, the
// pulse that points at a tool or the zoom buttons, and bringing a pulsing icon back to rest.
#include "screens/GamePanel.h"

#include "engine/AnimationCurve.h"
#include "engine/Scene.h"
#include "engine/ui/UiImage.h"
#include "input/ButtonMinus.h"
#include "input/ButtonPlus.h"
#include "screens/GamePanelLook.h"
#include "uikit/AnimationController.h"
#include "uikit/MyButton.h"

using namespace game_panel_look;

// The tutorial's pulse: grows and brightens on ease-in, shrinks and dims on ease-out, for as long
// as _isToolsAnim stays set (tested before every cycle).
Sequence GamePanel::ToolAnim(Ref<UiImage> tool) {
    // Both curves are copied once before the loop; without an animation controller the default
    // curves stand in, so the pulse runs either way.
    const AnimationCurve easeIn =
        _w.animationController ? _w.animationController->EaseIn() : AnimationCurve::EaseIn();
    const AnimationCurve easeOut =
        _w.animationController ? _w.animationController->EaseOut() : AnimationCurve::EaseOut();
    const Vec3 small{1, 1, 1};
    const Vec3 large{1.2f, 1.2f, 1.2f};
    const Color dim{1, 1, 1, 0.5f};
    const Color bright{1, 1, 1, 1};
    // The flag is read only here, so clearing it lets a running pulse finish both phases; an
    // immediate end takes StopSequence. If the image goes in mid-cycle, the setters do nothing
    // until this test ends the loop.
    while (_isToolsAnim && tool) {
        for (int phase = 0; phase < 2; ++phase) {
            float elapsed = 0;
            while (elapsed < PULSE_PHASE) {
                elapsed += GetScene().Time().unscaledDeltaTime;
                const float t = elapsed / PULSE_PHASE;
                // The ratio can pass 1 on a phase's last frame, so the curve's result is clamped.
                // With c at 0.5 in the growing phase, the scale is 1.1 and the alpha 0.75.
                const float c = Clamp01(phase == 0 ? easeIn.Evaluate(t) : easeOut.Evaluate(t));
                SetScale(tool.Get(), phase == 0 ? Lerp(small, large, c) : Lerp(large, small, c));
                SetColor(tool.Get(), phase == 0 ? Lerp(dim, bright, c) : Lerp(bright, dim, c));
                co_await NextFrame{};
            }
        }
    }
}

// Eases an icon from whatever scale and colour it has now to scale 1 and white at toAlpha. The
// icon's pulse has to be stopped first, because both would write the same scale and colour.
Sequence GamePanel::FromToolAnim(Ref<UiImage> tool, float toAlpha) {
    if (!tool || !tool->Rect()) {
        co_return;
    }
    const AnimationCurve easeOut =
        _w.animationController ? _w.animationController->EaseOut() : AnimationCurve::EaseOut();
    const Vec3 startScale = tool->Rect()->LocalScale();
    const Color startColor = tool->GetColor();
    const Color endColor{1, 1, 1, toAlpha};
    float elapsed = 0;
    do {
        elapsed += GetScene().Time().unscaledDeltaTime;
        const float c = Clamp01(easeOut.Evaluate(elapsed / REST_DURATION));
        SetScale(tool.Get(), Lerp(startScale, {1, 1, 1}, c));
        SetColor(tool.Get(), Lerp(startColor, endColor, c));
        co_await NextFrame{};
    } while (elapsed < REST_DURATION && tool);
    // Lands on the exact end values whatever the curve gave last; if the image has gone, both
    // setters do nothing.
    SetScale(tool.Get(), {1, 1, 1});
    SetColor(tool.Get(), endColor);
}

void GamePanel::HelpShowPen() {
    SetActive(_w.buttonPen, true);
}

void GamePanel::HelpShowHand() {
    SetActive(_w.buttonHand, true);
}

void GamePanel::HelpShowLoupes() {
    // The cast picks the SetActive overload for components, which switches the whole object that
    // carries the button.
    SetActive(static_cast<Component*>(_w.buttonPlus), true);
    SetActive(static_cast<Component*>(_w.buttonMinus), true);
}

void GamePanel::HelpShowContentColorsPanel() {
    SetActive(_w.contentColorsPanel, true);
}

void GamePanel::PlayPenToolAnim() {
    StopSequence(_penToolAnim);
    _isToolsAnim = true;
    _penToolAnim = StartSequence(ToolAnim(_w.buttonPenImage));
}

void GamePanel::PlayHandAnim() {
    StopSequence(_handToolAnim);
    _isToolsAnim = true;
    _handToolAnim = StartSequence(ToolAnim(_w.buttonHandImage));
}

// Each zoom icon has its own sequence and handle, while both watch the one _isToolsAnim flag.
void GamePanel::PlayLoupesAnim() {
    StopSequence(_loupePlusAnim);
    StopSequence(_loupeMinusAnim);
    _isToolsAnim = true;
    _loupePlusAnim = StartSequence(ToolAnim(_w.buttonPlusImage));
    _loupeMinusAnim = StartSequence(ToolAnim(_w.buttonMinusImage));
}

void GamePanel::PlayToolsAnim() {
    StopSequence(_penToolAnim);
    StopSequence(_handToolAnim);
    _isToolsAnim = true;
    _penToolAnim = StartSequence(ToolAnim(_w.buttonPenImage));
    _handToolAnim = StartSequence(ToolAnim(_w.buttonHandImage));
}

// Returns when no pulse is flagged, so an icon at rest is not pushed to full alpha. The flag is
// shared: clearing it also lets any other running pulse end after its current cycle.
void GamePanel::StopPenToolAnim2() {
    if (!_isToolsAnim) {
        return;
    }
    StopSequence(_penToolAnim);
    StartSequence(FromToolAnim(_w.buttonPenImage, 1));
    _isToolsAnim = false;
}

void GamePanel::StopHandToolAnim() {
    if (!_isToolsAnim) {
        return;
    }
    StopSequence(_handToolAnim);
    StartSequence(FromToolAnim(_w.buttonHandImage, 1));
    _isToolsAnim = false;
}

// Has no test of the flag, so a repeated call eases both icons to rest again.
void GamePanel::StopLoupesAnim() {
    StopSequence(_loupePlusAnim);
    StopSequence(_loupeMinusAnim);
    StartSequence(FromToolAnim(_w.buttonPlusImage, 1));
    StartSequence(FromToolAnim(_w.buttonMinusImage, 1));
    _isToolsAnim = false;
}

// Rests the pen at half alpha, the pulse's dim level, and leaves _isToolsAnim as it is, so a hand
// pulse started alongside runs on.
void GamePanel::StopPenToolAnim() {
    StopSequence(_penToolAnim);
    StartSequence(FromToolAnim(_w.buttonPenImage, 0.5f));
}
