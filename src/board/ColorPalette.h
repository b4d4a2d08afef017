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
#include "engine/render/Sprite.h"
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
    // The count badge's face while cells are left, and once the colour is finished.
    static constexpr Color COUNT_FACE{1, 1, 1, 0.92f};
    static constexpr Color COUNT_DONE_FACE{0.42f, 0.62f, 0.52f, 1};

    // The template's parts.
    struct Wiring {
        UiImage* value = nullptr;               // shows the colour
        UiButton* button = nullptr;             // the entry's click
        UiText* numberText = nullptr;           // the label
        RectTransform* numberCircle = nullptr;  // the circle that holds the label
        RectTransform* transform = nullptr;     // the entry's own rectangle
        RectTransform* parent = nullptr;        // the part the press animations scale
        // The player aids' parts (each may be missing): the badge with the number of cells
        // left, its text and the check mark of a finished colour, and the symbol shown in the
        // label circle instead of the letter.
        RectTransform* countBadge = nullptr;
        UiImage* countFace = nullptr;
        UiText* countText = nullptr;
        UiImage* checkImage = nullptr;
        UiImage* symbolImage = nullptr;
        // The key hint: the label small in the other top corner while a symbol shows.
        RectTransform* keyHint = nullptr;
        UiText* keyHintText = nullptr;
    };
    // Sets the scene values; called by the entry template.
    void Wire(Wiring wiring);

    // Remembers the owning bar and takes its shared ease-in and ease-out curves.
    void Init(ColorsPanel* colorsPanel);
    // Shows `color` with `label`; sets Color and Grayscale.
    void SetColor(Color color, const std::string& label);
    // Puts the label circle at once where a selected (or unselected) entry has it.
    void SetSelect(bool value);
    // Shows how many cells of the colour are left: the number, or `check` once none is (the
    // entry stays selectable). A negative count hides the badge.
    void SetCount(int left, const SpritePtr& check);
    // Puts the count badge in the swatch's top corner at the reading direction's start: the
    // left one, or the right one for a right-to-left language; the key hint takes the other.
    void PlaceCountBadge(bool ltr);
    // The badge's text for `left` cells: the number up to 9999, whole thousands after that
    // ("16k"), so it never outgrows the badge.
    static std::string CountText(int left);
    // Shows `symbol` in the label circle instead of the letter, and the letter small in a
    // corner as the key that picks the colour; null shows the letter again.
    void SetSymbol(const SpritePtr& symbol);
    // The count shown (-1: none) and the symbol shown (null: the letter).
    int Count() const { return _count; }
    const SpritePtr& Symbol() const { return _symbol; }
    // The badge's text as shown ("" when the check mark shows).
    std::string CountText() const;
    RectTransform* CountBadge() const { return _countBadge; }
    // The key hint's rectangle (shown with a symbol) and its text.
    RectTransform* KeyHint() const { return _keyHint; }
    UiText* KeyHintText() const { return _keyHintText; }

    // The entry's colour; (1, 1, 1, 1) until set.
    Color GetColor() const { return _color; }
    // Luminance 0.299 r + 0.587 g + 0.114 b of the colour.
    float Grayscale() const { return _grayscale; }
    RectTransform* NumberCircle() const { return _numberCircle; }
    // Shows or hides the entry's drawn parts while the entry itself keeps its place in the
    // strip's layout; the bar hides the parts of entries far outside the visible strip, so a
    // still frame walks one rectangle for each of them instead of the whole entry.
    void ShowParts(bool shown);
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
    // Shows the key hint while a symbol replaces the letter.
    void ShowKeyHint();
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
    RectTransform* _countBadge = nullptr;
    UiImage* _countFace = nullptr;
    UiText* _countText = nullptr;
    UiImage* _checkImage = nullptr;
    UiImage* _symbolImage = nullptr;
    RectTransform* _keyHint = nullptr;
    UiText* _keyHintText = nullptr;
    int _count = -1;
    SpritePtr _symbol;
};
