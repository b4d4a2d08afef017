/*
 * Drives a slider with a simulated finger and checks its value, the rectangles of its fill and
 * handle, and the change calls it makes. A finger event is queued on the backend and followed by a
 * step before the result is read. The slider spans 100 to 500 on screen, so a pointer at x stands
 * for (x - 100) / 400.
 */
#include <gtest/gtest.h>

#include "engine/ui/ScrollView.h"
#include "engine/ui/UiFixture.h"
#include "engine/ui/UiSlider.h"

namespace {
// A 400 x 40 slider at (100, 100) with a fill and a handle.
struct SliderBox : UiFixture {
    // The members below are initialised from this one, so it must stay declared before them.
    RectTransform* rect = Box("Slider", 100, 100, 400, 40);
    UiSlider* slider = rect->Object().AddComponent<UiSlider>();
    RectTransform* fill = RectTransform::Create(&rect->Object(), "Fill");
    RectTransform* handle = RectTransform::Create(&rect->Object(), "Handle");
    std::vector<float> changes;

    SliderBox() {
        fill->SetAnchors({0, 0}, {0, 1});
        fill->SetSizeDelta({0, 0});
        slider->SetFillRect(fill);
        slider->SetHandleRect(handle);
        slider->onValueChanged.AddListener([this](float v) { changes.push_back(v); });
        Step();
    }
};
}  // namespace

TEST(UiSlider, PressJumpsToThePointerAndDragFollowsIt) {
    SliderBox f;
    f.backend.FingerDown(1, {200, 120});
    f.Step();
    EXPECT_FLOAT_EQ(f.slider->Value(), 0.25f);
    EXPECT_FLOAT_EQ(f.fill->ScreenRect().width, 100);
    EXPECT_FLOAT_EQ(f.handle->ScreenRect().Center().x, 200);
    f.backend.FingerMove(1, {400, 300});  // off the slider vertically: the drag is still its own
    f.Step();
    EXPECT_FLOAT_EQ(f.slider->Value(), 0.75f);
    // Beyond the right end at 500, so the value stops at 1.
    f.backend.FingerMove(1, {900, 120});
    f.Step();
    f.backend.FingerUp(1, {900, 120});
    f.Step();
    EXPECT_FLOAT_EQ(f.slider->Value(), 1);
    // One call per new value; the release at the same place adds none.
    EXPECT_EQ(f.changes, (std::vector<float>{0.25f, 0.75f, 1}));

    f.slider->SetValueWithoutNotify(0.5f);
    f.slider->SetValue(0.5f);
    EXPECT_EQ(f.changes.size(), 3u) << "no change, no call";
    EXPECT_FLOAT_EQ(f.fill->ScreenRect().width, 200);
}

TEST(UiSlider, ReversedGrowsFromTheRightAndNonInteractableIgnoresThePointer) {
    SliderBox f;
    f.slider->SetReversed(true);
    // Counted from the right, the press at 0.25 becomes 0.75, and the fill covers 200 to 500.
    f.Tap({200, 120});
    EXPECT_FLOAT_EQ(f.slider->Value(), 0.75f);
    EXPECT_FLOAT_EQ(f.fill->ScreenRect().x, 200);
    EXPECT_FLOAT_EQ(f.fill->ScreenRect().width, 300);

    f.slider->SetInteractable(false);
    // Would give 0.125 if the slider still listened.
    f.Tap({450, 120});
    EXPECT_FLOAT_EQ(f.slider->Value(), 0.75f);
}

TEST(UiSlider, InsideAScrollViewTheSliderKeepsItsDrag) {
    UiFixture f;
    RectTransform* view = f.Box("View", 0, 0, 1000, 1000);
    auto* scroll = view->Object().AddComponent<ScrollView>();
    scroll->SetHorizontal(true);
    RectTransform* content = f.Box("Content", 0, 0, 2000, 1000, view);
    scroll->SetContent(content);
    RectTransform* sliderRect = f.Box("Slider", 100, 100, 400, 40, content);
    auto* slider = sliderRect->Object().AddComponent<UiSlider>();
    f.Step();
    f.backend.FingerDown(1, {200, 120});
    f.Step();
    // A sideways drag, which the scroll view could also take, as its content is twice its width.
    f.backend.FingerMove(1, {300, 120});
    f.Step();
    f.backend.FingerUp(1, {300, 120});
    f.Step();
    EXPECT_FLOAT_EQ(slider->Value(), 0.5f);
    EXPECT_FLOAT_EQ(content->AnchoredPosition().x, 0) << "the list did not move";
}
