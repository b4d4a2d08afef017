// One entry of the palette bar: a button that shows one colour of the picture with its label in
// a small circle, grows a little under the pointer, shrinks while pressed, and selects its
// colour when clicked. The label circle sits in the entry's corner and slides to the middle when
// the entry is selected (the bar animates that). Entries are made by the palette bar from its
// entry template at every layout and destroyed at the next; the scene owns them.
#pragma once

#include <string>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Sequence.h"
#include "engine/Vec.h"
#include "engine/ui/PointerHandlers.h"

class AnimationCurve;
class ColorsPanel;
class RectTransform;
class UiButton;
class UiImage;
class UiText;

class ColorPalette final : public Component,
                           public IPointerEnter,
                           public IPointerExit,
                           public IPointerDown,
                           public IPointerUp {
public:
    // Length of every scale animation, seconds of real time.
    static constexpr float DURATION = 0.2f;
    static constexpr float MIN_SCALE = 0.85f;  // pressed
    static constexpr float MAX_SCALE = 1.07f;  // pointer over the entry

    // The template's parts.
    struct Wiring {
        UiImage* value = nullptr;               // shows the colour
        UiButton* button = nullptr;             // the entry's click
        UiText* numberText = nullptr;           // the label
        RectTransform* numberCircle = nullptr;  // the circle that holds the label
        RectTransform* transform = nullptr;     // the entry's own rectangle
        RectTransform* parent = nullptr;        // the part the press animations scale
    };
    // Sets the scene values; called by the entry template.
    void Wire(Wiring wiring);

    // Remembers the owning bar and takes its shared ease-in and ease-out curves.
    void Init(ColorsPanel* colorsPanel);
    // Shows `color` with `label`; sets Color and Grayscale.
    void SetColor(Color color, const std::string& label);
    // Puts the label circle at once where a selected (or unselected) entry has it.
    void SetSelect(bool value);

    // The entry's colour; (1, 1, 1, 1) until set.
    Color GetColor() const { return _color; }
    // Luminance 0.299 r + 0.587 g + 0.114 b of the colour.
    float Grayscale() const { return _grayscale; }
    RectTransform* NumberCircle() const { return _numberCircle; }
    RectTransform* Transform() const { return _transform; }
    // The entry's anchored x minus its width, where the bar scrolls to for a key choice.
    float CurrentPositionX() const;
    const std::string& Label() const { return _label; }
    bool IsPressed() const { return _isPressed; }
    // The scale of the pressed part.
    Vec3 CurrentScale() const;

    void OnPointerEnter(const PointerEvent& event) override;
    void OnPointerExit(const PointerEvent& event) override;
    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;

protected:
    void OnActivated() override;
    void OnDeactivated() override;

private:
    void OnClick();
    void StartScale(Vec3 target, const AnimationCurve* curve);
    Sequence ScaleAnim(Vec3 target, const AnimationCurve* curve);

    UiImage* _value = nullptr;
    UiButton* _button = nullptr;
    UiText* _numberText = nullptr;
    RectTransform* _numberCircle = nullptr;
    RectTransform* _transform = nullptr;
    RectTransform* _parent = nullptr;
    bool _isPressed = false;
    Ref<ColorsPanel> _colorsPanel;
    SequenceHandle _animScale;
    Vec3 _startScale{1, 1, 1};
    Vec3 _minScale{MIN_SCALE, MIN_SCALE, MIN_SCALE};
    Vec3 _maxScale{MAX_SCALE, MAX_SCALE, MAX_SCALE};
    Vec3 _defaultScale{1, 1, 1};
    const AnimationCurve* _easeIn = nullptr;
    const AnimationCurve* _easeOut = nullptr;
    Color _color{1, 1, 1, 1};
    float _grayscale = 1;
    std::string _label;
};
