// The highlight, symbol and fill-tool switches of the settings dialog, in the whole game scene:
// opening the dialog shows the switches as the aids settings stand, a tap slides the knob, clicks
// and changes the switch at once (written to the aids file, the open picture's board following),
// and a later start shows what was chosen.
#include <gtest/gtest.h>

#include <fstream>

#include "aids/AidsController.h"
#include "aids/AidsSettingsRows.h"
#include "aids/BoardAids.h"
#include "board/GridMesh.h"
#include "board/PixelCross.h"
#include "board/PixelsController.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiFixture.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiText.h"
#include "localization/LocalizationController.h"
#include "screens/ScreensLaunch.h"

namespace {

using Row = AidsSettingsRows::Row;

class AidsSwitchesTest : public ::testing::Test, public ScreensLaunch {
protected:
    AidsSettingsRows& Rows() { return *G().game.aidsSettingsRows; }
    AidsController& Aids() { return *G().game.aidsController; }
    void OpenSettings() {
        Raise(Events::CLICK_SETTINGS);
        Settle();
        screenEvents->raised.clear();
    }
    std::string AidsFile() {
        std::ifstream in(AidsSettings::FilePath(data.Path()), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // One switch: it starts as `startsOn`; after a tap the aids file holds `key`.
    void Check(Row row, bool startsOn, const char* key) {
        Launch(false);
        Settle();
        OpenSettings();
        ASSERT_EQ(Rows().Toggle(row)->Value(), startsOn ? 1.0f : 0.0f);
        Tap(Rows().Button(row));
        const bool now = row == AidsSettingsRows::HIGHLIGHT ? Aids().Highlight()
                         : row == AidsSettingsRows::FILL    ? Aids().FillTool()
                                                            : Aids().Symbols();
        EXPECT_EQ(now, !startsOn);
        EXPECT_EQ(screenEvents->raised,
                  (std::vector<std::string>{startsOn ? "TOGGLE_OFF" : "TOGGLE_ON"}));
        EXPECT_NE(AidsFile().find(key), std::string::npos) << AidsFile();
        const float moving = Rows().Toggle(row)->Value();
        EXPECT_GT(moving, 0);
        EXPECT_LT(moving, 1);
        G().backend.RunFor(0.25, DT);
        EXPECT_EQ(Rows().Toggle(row)->Value(), startsOn ? 0.0f : 1.0f);

        // The next start reads the file and shows the switch where it was left.
        Launch(false);
        Settle();
        OpenSettings();
        EXPECT_EQ(Rows().Toggle(row)->Value(), startsOn ? 0.0f : 1.0f);
    }
};

class HighlightSwitch : public AidsSwitchesTest {};
class SymbolSwitch : public AidsSwitchesTest {};

TEST_F(HighlightSwitch, highlight_switch_ChangesTheSettingAtOnceSlidesAndIsReadAtTheNextStart) {
    Check(AidsSettingsRows::HIGHLIGHT, true, "\"highlight\": false");
}

TEST_F(SymbolSwitch, symbol_switch_ChangesTheSettingAtOnceSlidesAndIsReadAtTheNextStart) {
    Check(AidsSettingsRows::SYMBOLS, false, "\"symbols\": true");
}

class FillToolSwitch : public AidsSwitchesTest {};

TEST_F(FillToolSwitch, fill_tool_switch_ChangesTheSettingAtOnceSlidesAndIsReadAtTheNextStart) {
    Check(AidsSettingsRows::FILL, true, "\"fill\": false");
}

TEST_F(SymbolSwitch, symbol_switch_TheOpenPicturesBoardFollowsTheSwitchesAtOnce) {
    Launch(false);
    Settle();
    G().game.OpenLevel(0, 0);
    Settle();
    ASSERT_GT(G().game.pixelsController->PixelCount(), 0);
    PixelCross* cell = G().game.pixelsController->Pixels()[0];
    ASSERT_NE(cell, nullptr);
    const SpritePtr letter = cell->Number()->GetSprite();
    Aids().SetSymbols(true);
    EXPECT_NE(cell->Number()->GetSprite(), letter);
    EXPECT_TRUE(G().game.gridMesh->IsHighContrast());
    Aids().SetSymbols(false);
    EXPECT_EQ(cell->Number()->GetSprite(), letter);
    Aids().SetHighlight(false);
    EXPECT_EQ(cell->PixelImage()->GetColor(), cell->Grayscale());
}

// The reading direction is read once, at the rows' first frame: in Arabic both switches stand
// at the left, mirrored so that their on side is on the left, and the labels at the right.
TEST(HighlightSymbolRows, highlight_symbol_rows_RightToLeftMirrorsBothSwitches) {
    for (bool rtl : {false, true}) {
        SCOPED_TRACE(rtl);
        UiFixture f;
        auto* localization =
            f.scene.CreateObject("Localization")->AddComponent<LocalizationController>();
        localization->SetLanguage(rtl ? Langugaes::ar : Langugaes::en);
        RectTransform* holder = f.Box("Holder", 0, 0, 1000, 2000);
        AidsSettingsRows::Wiring w;
        w.localizationController = localization;
        std::vector<RectTransform*> rows, labels, toggles;
        for (size_t i = 0; i < AidsSettingsRows::ROW_COUNT; ++i) {
            RectTransform* row =
                f.Box("Row", 100, 900 - 200 * static_cast<float>(i), 800, 150, holder);
            RectTransform* label = f.Box("Label", 0, 0, 300, 100, row);
            RectTransform* toggle = f.Box("Switch", 0, 0, 150, 80, row);
            w.rows[i].text = label->Object().AddComponent<UiText>();
            w.rows[i].tToggle = toggle;
            w.rows[i].toggle = toggle->Object().AddComponent<UiSlider>();
            rows.push_back(row);
            labels.push_back(label);
            toggles.push_back(toggle);
        }
        holder->Object().AddComponent<AidsSettingsRows>()->Wire(w);
        f.Step();
        for (size_t i = 0; i < AidsSettingsRows::ROW_COUNT; ++i) {
            const float middle = rows[i]->ScreenRect().Center().x;
            EXPECT_EQ(toggles[i]->LocalScale().x, rtl ? -1 : 1);
            EXPECT_EQ(toggles[i]->ScreenRect().Center().x < middle, rtl);
            EXPECT_EQ(labels[i]->ScreenRect().Center().x < middle, !rtl);
            EXPECT_EQ(w.rows[i].text->Style().align, rtl ? TextAlign::Right : TextAlign::Left);
        }
    }
}

}  // namespace
