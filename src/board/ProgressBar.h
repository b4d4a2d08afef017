// The progress bar of the game screen: how much of the picture on the board is stitched, as a bar
// that fills from one side with a star at its start, and the percentage as text (a dark and a
// light copy layered by the scene) that pops each time it changes. It reads the board's counts on
// every "PIXELS_LEFT_CHANGED" and once directly at every layout. Its scene object is shown for
// levels and hidden during the tutorial; it tells the catalogue as it appears and goes, so that
// the catalogue can tell the two apart. One per
// scene, in the game screen's top bar; the scene owns it and gives it its parts.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Sequence.h"
#include "engine/Vec.h"

class LocalizationController;
class ModelController;
class PixelsController;
class RectTransform;
class UiImage;
class UiText;

class ProgressBar : public Component {
public:
    // Each of the pop's two phases, seconds of real time.
    static constexpr float DURATION_ANIM = 0.13f;
    static constexpr float MAX_SIZE = 1.22f;

    // What the scene gives the bar.
    struct Wiring {
        LocalizationController* localizationController = nullptr;  // the text direction
        PixelsController* pixelsController = nullptr;              // PixelsReady and PixelCount
        ModelController* modelController = nullptr;  // told whether the progress is on show
        UiImage* progressFill = nullptr;  // filled horizontally; its fill is the progress
        RectTransform* imageStar = nullptr;
        UiText* textDark = nullptr;
        UiText* textLight = nullptr;
    };
    // Sets the scene values; called by the scene builder before start-up.
    void Wire(Wiring wiring);

    // Shows the board's current progress and pops the text when the bar is on screen.
    void OnPixelsLeftChanged();

    // The progress shown, 0 .. 1, and in percent with one decimal.
    float Value() const { return _value; }
    float ValuePercent() const { return _valuePercent; }
    // The percentage text both copies show ("33.3%").
    const std::string& Text() const { return _text; }
    bool IsPopping() const { return IsRunning(_progressChangeAnim); }

    // The text of a share `ready` of `count` cells: one decimal, halfway cases to even, and 100
    // only for a finished picture (an unfinished one tops out at 99.9).
    static float PercentOf(int ready, float count);

protected:
    void OnCreated() override;
    void OnActivated() override;
    void OnFirstFrame() override;
    void OnDeactivated() override;

private:
    void SetTextScale(Vec3 scale);
    Sequence ProgressChangeAnim();

    LocalizationController* _localizationController = nullptr;
    PixelsController* _pixelsController = nullptr;
    Ref<ModelController> _modelController;
    UiImage* _progressFill = nullptr;
    RectTransform* _imageStar = nullptr;
    UiText* _textDark = nullptr;
    UiText* _textLight = nullptr;
    float _value = 0;
    float _valuePercent = 0;
    float _elapsedTimeAnim = 0;
    float _durationAnim = DURATION_ANIM;
    RectTransform* _tTextDark = nullptr;
    RectTransform* _tTextLight = nullptr;
    Vec3 _startSize{1, 1, 1};
    Vec3 _maxSize{MAX_SIZE, MAX_SIZE, MAX_SIZE};
    Vec3 _defaultSize{1, 1, 1};
    SequenceHandle _progressChangeAnim;
    std::string _text = "0%";
};
