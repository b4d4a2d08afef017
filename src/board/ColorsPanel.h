// The palette bar: the strip at the bottom of the game screen that lists the colours of the
// picture on the board. At every layout it builds one entry per palette colour in hue order,
// labels each with a letter of the current label set (Latin by default, Cyrillic for Russian),
// or past the letters with a pair of them (PaletteLabels), and offers the matching label sprite,
// which the board gives every cell of that colour. It keeps the selected entry, which the board
// reads for every stitch, animates the selection, scrolls the strip to an entry chosen by key and
// keeps a selected entry in sight, and can be switched off for the tutorial. Its timed sequences
// run on the
// localization component, which stays active while the game screen comes and goes. One per
// scene; the scene owns it and gives it the entry template, the strip and its content.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/AnimationCurve.h"
#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Sequence.h"
#include "engine/Vec.h"
#include "engine/render/Sprite.h"

class AnimationController;
class Canvas;
class ColorPalette;
class LocalizationController;
class RectTransform;

class ColorsPanel : public Component {
public:
    // Builds one fresh entry under `parent` (the scrolling content).
    using EntryTemplate = std::function<ColorPalette*(RectTransform* parent)>;

    // Anchored positions of the label circle of the selected entry and of every other entry.
    static constexpr Vec3 NUMBER_SELECTED{0, 0, 0};
    static constexpr Vec3 NUMBER_UNSELECTED{40, -40, 0};
    // Seconds of real time of the selection and of the scroll animation.
    static constexpr float DURATION_ANIM = 0.2f;
    static constexpr float DURATION_SCROLL_ANIM = 0.5f;
    // A key choice scrolls the chosen entry to this share of the strip's width.
    static constexpr float SCROLL_TARGET_SHARE = 0.4f;

    // What the scene gives the bar.
    struct Wiring {
        AnimationController* animationController = nullptr;        // the shared easing curves
        LocalizationController* localizationController = nullptr;  // labels, direction, host
        Canvas* canvas = nullptr;  // its scale converts UI units to screen pixels
        EntryTemplate templateColorPalette;
        RectTransform* tContent = nullptr;     // holds the entries side by side; it scrolls
        RectTransform* colorsPanel = nullptr;  // the visible strip
    };
    // Sets the scene values; called by the scene builder before start-up.
    void Wire(Wiring wiring);

    // Builds one entry per colour of `colors` (the palette in hue order) and selects the first.
    // An empty palette leaves no entry selected.
    void SetColors(const std::vector<Color>& colors);
    // Selects `entry` (its click); nothing when it is already selected.
    void SetColorPalette(ColorPalette* entry);
    // Selects the entry at `index` (keyboard) and scrolls to it; nothing for an index without an
    // entry or while the bar is off.
    void SetColorPalette(int index);
    // Replaces the label set (sprites for the cells, texts for the entries) for the next
    // SetColors (not valid then). Both must be equally long and not empty; another set is refused
    // with an error.
    void SetNumbers(std::vector<SpritePtr> numbers, std::vector<std::string> numbersChar);
    // Recomputes Height from the strip and the canvas scale (after a screen change).
    void CheckSize();
    // Switches the bar off with no entry selected (the tutorial picture).
    void SetTutorial();
    // Switches every entry off (no pointer reactions, no click) / on again.
    void DisablePalette();
    void EnablePalette();

    // Told after every change of the entries (`rebuilt`: a new palette, its cells labelled) or
    // of the selection (an entry chosen, the tutorial's cleared selection): the player aids
    // follow it. Empty for none.
    std::function<void(bool rebuilt)> onPaletteChanged;
    // Gives the cell label sprites of two-letter labels (past the label set's letters), in the
    // order asked, when a palette first needs them. Empty: those cells show no label.
    std::function<std::vector<SpritePtr>(const std::vector<std::string>& labels)> labelSprites;

    // The strip's height in screen pixels.
    float Height() const;
    // The selected entry, or null.
    ColorPalette* CurrentColorPalette() const { return _currentColorPalette.Get(); }
    // The selected entry's colour and luminance; white and 1 without one.
    Color SelectedColor() const;
    float SelectedColorGrayscale() const;
    Vec3 PositionNumberSelected() const { return NUMBER_SELECTED; }
    Vec3 PositionNumberUnselected() const { return NUMBER_UNSELECTED; }
    const AnimationCurve& EaseIn() const;
    const AnimationCurve& EaseOut() const;
    AnimationController* GetAnimationController() const { return _animationController; }

    bool IsEnabled() const { return _isEnabled; }
    // The entries of the last SetColors, in palette order (destroyed ones read as null).
    size_t EntryCount() const { return _colorPalettes.size(); }
    ColorPalette* Entry(size_t index) const;
    // The label sprite of palette position `position` in the current label set (the board gives
    // it to the cells of that colour); null without a label set.
    SpritePtr LabelSprite(size_t position) const;
    // The label sprites of palette positions 0 .. count - 1 (letters, then pairs of them, drawn
    // when a palette first needs them), kept for LabelSprite; the board calls it at a layout.
    const std::vector<SpritePtr>& LabelSprites(size_t count);
    const std::vector<std::string>& NumbersChar() const { return _numbersChar; }
    const std::vector<SpritePtr>& Numbers() const { return _numbers; }

protected:
    void OnCreated() override;
    // Shows the parts of the entries on or near the visible strip and hides the others'; does
    // nothing while neither the strip, its scroll nor its entries changed.
    void OnFrame() override;

private:
    // The component the bar's sequences run on.
    Component* Host();
    void Select(ColorPalette* entry);
    // Whether any part of `entry` shows on the visible strip.
    bool IsInView(const ColorPalette& entry) const;
    // Scrolls the strip so `entry` stands at SCROLL_TARGET_SHARE of it (nothing when the entries
    // fit); glides while the bar's host runs, jumps otherwise or when `glide` is false.
    void ScrollToEntry(const ColorPalette& entry, bool glide = true);
    void PlaceContent();
    // Shows the drawn parts of the entries on or near the visible strip and hides the others'
    // (see ColorPalette::ShowParts); nothing while the strip stands as it stood last time.
    // `scrolled`: called before the strip's own scrolling of the frame, which may move it on.
    void ShowEntriesNearSight(bool scrolled);
    Sequence PlaceContentNextFrame();
    Sequence SelectColorAnim(Ref<ColorPalette> previous, Ref<ColorPalette> current);
    Sequence ScrollToAnim(float x);

    AnimationController* _animationController = nullptr;
    LocalizationController* _localizationController = nullptr;
    Canvas* _canvas = nullptr;
    EntryTemplate _templateColorPalette;
    RectTransform* _tContent = nullptr;
    RectTransform* _colorsPanel = nullptr;
    bool _isEnabled = true;
    std::vector<std::string> _numbersChar;
    std::vector<SpritePtr> _numbers;
    std::vector<SpritePtr> _labels;  // by palette position, from the last LabelSprites
    std::vector<Ref<ColorPalette>> _colorPalettes;
    Ref<ColorPalette> _previousColorPalette;
    Ref<ColorPalette> _currentColorPalette;
    SequenceHandle _selectColorAnim;
    SequenceHandle _scrollToAnim;
    SequenceHandle _placeContent;
    float _height = 0;
    // What the last OnFrame showed the entries' parts for: the content's left edge seen from
    // the strip, the strip's and the content's widths; remembered until the next
    // SetColors (not valid then).
    float _shownFrom = 0;
    float _shownStrip = 0;
    float _shownContent = 0;
    float _shownLast = 0;   // the last entry's place
    float _shownMoved = 0;  // how far the content moved between the last two
    bool _shownValid = false;
    // Curves used when the scene gives no animation controller.
    AnimationCurve _ownEaseIn = AnimationCurve::EaseIn();
    AnimationCurve _ownEaseOut = AnimationCurve::EaseOut();
};
