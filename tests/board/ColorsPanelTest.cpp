// The palette bar on a real board and UI: entries and labels for a palette (also longer than the
// label set), choosing by pointer and by key with what each raises, the selection slide, the
// scroll to a chosen entry, the tutorial's disabled bar, the Cyrillic set, right-to-left order
// and the strip's height on screen.
#include <gtest/gtest.h>

#include "board/BoardFixture.h"
#include "engine/ui/RectTransform.h"

namespace {

using namespace board_test;

// A picture of `n` colours of increasing hue, one pixel each.
std::shared_ptr<Texture> Rainbow(int n) {
    std::string row;
    std::map<char, Color> palette;
    for (int k = 0; k < n; ++k) {
        // Each colour gets its own key, counting up from '0'. With n = 40 the last key is '0' + 39
        // = 'W', so the run never meets '.', the mark for a clear pixel. Green climbs by 5 a step
        // and reaches 195 at k = 39; past k = 51 it would leave the 0 to 255 range.
        char c = static_cast<char>('0' + k);
        row += c;
        // Hue rises from red towards yellow with k.
        palette[c] = Rgb(255, k * 5, 0);
    }
    // A single row with each colour used once, so cell k is the one cell of colour k. The
    // forty-colour test relies on this.
    return Picture({row}, palette);
}

// The middle of a rectangle in screen coordinates, which is where the tests put a finger.
Vec2 Centre(RectTransform* rect) {
    UiRect r = rect->ScreenRect();
    return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
}

// A chosen entry's circle rests at (0, 0) and an unchosen one at (40, -40). The comparison is
// exact, so after a switch run enough steps for the slide to end before calling this.
void ExpectSelected(const ColorsPanel& panel, size_t selected) {
    for (size_t k = 0; k < panel.EntryCount(); ++k) {
        Vec2 at = panel.Entry(k)->NumberCircle()->AnchoredPosition();
        Vec2 want = k == selected ? Vec2{0, 0} : Vec2{40, -40};
        EXPECT_EQ(at, want) << "entry " << k;
    }
}

TEST(ColorsPanelTest, OneLabelledEntryPerColourAndLabelsOnTheCells) {
    // The palette follows the cells from left to right, not the key order of the map: R is 0, G is
    // 1 and B is 2, although the map sorts B first.
    BoardFixture f({.levels = {Picture({"RGBG"}, {{'R', RED}, {'G', GREEN}, {'B', BLUE}})}});
    f.OpenLevel(0);
    ASSERT_EQ(f.colorsPanel->EntryCount(), 3u);
    const std::vector<std::string> labels = {"A", "B", "C"};
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(f.colorsPanel->Entry(k)->Label(), labels[k]);
        EXPECT_FLOAT_EQ(f.colorsPanel->Entry(k)->Grayscale(),
                        0.299f * f.board->PaletteColors()[k].r +
                            0.587f * f.board->PaletteColors()[k].g +
                            0.114f * f.board->PaletteColors()[k].b);
    }
    // Green is the second colour: both green cells show the second sprite.
    EXPECT_EQ(f.board->CellAt(1, 0)->Number()->GetSprite(), f.art->NumbersEN()[1]);
    EXPECT_EQ(f.board->CellAt(3, 0)->Number()->GetSprite(), f.art->NumbersEN()[1]);
    EXPECT_EQ(f.board->CellAt(2, 0)->Number()->GetSprite(), f.art->NumbersEN()[2]);
    // Opening a level selects the first entry without any call from the test.
    EXPECT_EQ(f.colorsPanel->CurrentColorPalette(), f.colorsPanel->Entry(0));
    EXPECT_EQ(f.colorsPanel->SelectedColor(), RED);
    ExpectSelected(*f.colorsPanel, 0);
}

TEST(ColorsPanelTest, AFortyColourPaletteReusesLabelsFromTheStart) {
    BoardFixture f({.levels = {Rainbow(40)}});
    f.OpenLevel(0);
    ASSERT_EQ(f.colorsPanel->EntryCount(), 40u);
    const std::vector<std::string>& latin = LocalizationController::NumbersCharEN();
    for (size_t k = 0; k < 40; ++k) {
        // Labels repeat after 33, so entry 32 has the last one and entry 33 takes 33 % 33 = 0. The
        // cell's sprite must wrap at the same point, or the bar and the board would disagree.
        EXPECT_EQ(f.colorsPanel->Entry(k)->Label(), latin[k % 33]) << k;
        const auto& cells = f.board->GetBoard().CellListOf(static_cast<int>(k));
        // Has to stop the test on failure, because cells[0] is read next.
        ASSERT_EQ(cells.size(), 1u);
        EXPECT_EQ(f.board->Pixels()[static_cast<size_t>(cells[0])]->Number()->GetSprite(),
                  f.art->NumbersEN()[k % 33])
            << k;
    }
    // Written out as letters so that the wrap is also checked without the modulus: 39 % 33 = 6,
    // the seventh label.
    EXPECT_EQ(f.colorsPanel->Entry(33)->Label(), "A");
    EXPECT_EQ(f.colorsPanel->Entry(39)->Label(), "G");
}

TEST(ColorsPanelTest, TheNextPictureListsOnlyItsOwnCellsUnderEachColour) {
    BoardFixture f({.levels = {Picture({"RGBG"}, {{'R', RED}, {'G', GREEN}, {'B', BLUE}}),
                               Picture({"GG", "RG"}, {{'R', RED}, {'G', GREEN}})}});
    // The return type is spelled out because a deduced one would copy the vector. The board and
    // the index are looked up on each call, so the same lambda serves whichever level is open.
    const auto cellsOf = [&f](Color c) -> const std::vector<int32_t>& {
        const Board& board = f.board->GetBoard();
        return board.CellListOf(board.PaletteIndexOf(c));
    };
    f.OpenLevel(0);
    f.OpenLevel(1);
    EXPECT_TRUE(cellsOf(BLUE).empty()) << "blue is not on this picture";
    EXPECT_EQ(cellsOf(RED).size(), 1u);
    ASSERT_EQ(cellsOf(GREEN).size(), 3u);
    for (int32_t cell : cellsOf(GREEN)) {
        EXPECT_EQ(f.board->Pixels()[static_cast<size_t>(cell)]->GetColor(), GREEN);
        EXPECT_EQ(f.board->Pixels()[static_cast<size_t>(cell)]->Number()->GetSprite(),
                  f.colorsPanel->LabelSprite(
                      static_cast<size_t>(f.board->GetBoard().PaletteIndexOf(GREEN))));
    }
    // Going back must give the first picture's own counts. Lists that piled up across levels would
    // hold 2 + 3 + 2 = 7 green cells here instead of 2.
    f.OpenLevel(0);
    EXPECT_EQ(cellsOf(BLUE).size(), 1u);
    EXPECT_EQ(cellsOf(GREEN).size(), 2u);
}

TEST(ColorsPanelTest, ChoosingTheCurrentEntryByPointerRaisesNothingByKeyItRaisesBoth) {
    BoardFixture f({.levels = {Rainbow(3)}});
    f.OpenLevel(0);
    // Drops what opening the level raised, so that only the choice itself is compared.
    f.journal->raised.clear();
    f.colorsPanel->SetColorPalette(f.colorsPanel->Entry(0));
    EXPECT_TRUE(f.journal->raised.empty());

    // The literal 0 picks the int overload, since an exact match beats a conversion to a null
    // pointer. This is the path a key takes.
    f.colorsPanel->SetColorPalette(0);
    EXPECT_EQ(f.journal->raised, (std::vector<std::string>{"BUTTON_PRESS", "CLICK_COLOR_PALETTE"}));
    f.Steps(20);
    ExpectSelected(*f.colorsPanel, 0);
}

TEST(ColorsPanelTest, KeysWithoutAnEntryOrOnADisabledBarDoNothing) {
    BoardFixture f({.levels = {Rainbow(3)}});
    f.OpenLevel(0);
    f.journal->raised.clear();
    // With three entries the valid indices are 0 to 2, so 3 is the first one past the end.
    for (int index : {3, -1, 100}) {
        f.colorsPanel->SetColorPalette(index);
    }
    f.colorsPanel->DisablePalette();
    // Index 1 is valid, so only the disabled bar can be the reason it is ignored.
    f.colorsPanel->SetColorPalette(1);
    EXPECT_TRUE(f.journal->raised.empty());
    EXPECT_EQ(f.colorsPanel->CurrentColorPalette(), f.colorsPanel->Entry(0));
}

TEST(ColorsPanelTest, SwitchingTwiceWithinTheSlideLeavesOneCircleSelected) {
    BoardFixture f({.levels = {Rainbow(4)}});
    f.OpenLevel(0);
    f.Step();
    f.colorsPanel->SetColorPalette(1);
    // Three frames of 0.02 s are 0.06 s, meant to be shorter than the slide so that the next
    // choice interrupts it. A longer pause would turn this into a test of separate switches.
    f.Steps(3, 0.02f);
    f.colorsPanel->SetColorPalette(2);
    f.Steps(3, 0.02f);
    f.colorsPanel->SetColorPalette(3);
    // Mid-slide: the newest entry's circle is on its way.
    Vec2 mid = f.colorsPanel->Entry(3)->NumberCircle()->AnchoredPosition();
    // No frame has run since entry 3 was chosen, so this fails if choosing snaps the circle into
    // place.
    EXPECT_NE(mid, (Vec2{0, 0}));
    f.Steps(15, 0.02f);
    ExpectSelected(*f.colorsPanel, 3);
    EXPECT_EQ(f.colorsPanel->SelectedColor(), f.board->PaletteColors()[3]);
}

TEST(ColorsPanelTest, AKeyChoiceScrollsALongStripToTheEntry) {
    BoardFixture f({.levels = {Rainbow(16)}});
    f.OpenLevel(0);
    f.Step();
    RectTransform* content = f.paletteParts.content;
    const float strip = f.paletteParts.strip->Size().x;
    const float width = content->Size().x;
    // The scroll range is width - strip; if the content fitted, there would be nothing to scroll
    // and the limits below would mean nothing.
    ASSERT_GT(width, strip);

    f.colorsPanel->SetColorPalette(15);
    f.Steps(5, 0.05f);
    EXPECT_GT(content->AnchoredPosition().x, -(width - strip));  // still on its way
    f.Steps(10, 0.05f);
    // Scrolling moves the content left, so x is negative and stops where the content's right end
    // meets the strip's. A content of 1600 in a strip of 1000 would stop at -600.
    EXPECT_EQ(content->AnchoredPosition().x, -(width - strip));

    // Entry 1 lies near the start, so the content returns to exactly 0 and does not overshoot.
    f.colorsPanel->SetColorPalette(1);
    f.Steps(15, 0.05f);
    EXPECT_EQ(content->AnchoredPosition().x, 0);
}

TEST(ColorsPanelTest, APointerClickChoosesAnEntryWithAPressAndARelease) {
    BoardFixture f({.levels = {Rainbow(3)}});
    f.OpenLevel(0);
    f.Step();
    ColorPalette* second = f.colorsPanel->Entry(1);
    // Taken before the press changes the entry's scale, and reused so that press and release land
    // on the same point.
    Vec2 at = Centre(second->Transform());
    f.journal->raised.clear();
    f.backend.FingerDown(1, at);
    f.Steps(6, 0.05f);
    EXPECT_EQ(second->CurrentScale(),
              (Vec3{ColorPalette::MIN_SCALE, ColorPalette::MIN_SCALE, ColorPalette::MIN_SCALE}));
    f.backend.FingerUp(1, at);
    f.Steps(6, 0.05f);
    EXPECT_EQ(second->CurrentScale(), (Vec3{1, 1, 1}));
    EXPECT_EQ(f.journal->raised, (std::vector<std::string>{"BUTTON_PRESS", "CLICK_COLOR_PALETTE"}));
    EXPECT_EQ(f.colorsPanel->CurrentColorPalette(), second);
    ExpectSelected(*f.colorsPanel, 1);

    // A switched-off bar takes no clicks.
    f.colorsPanel->DisablePalette();
    ColorPalette* third = f.colorsPanel->Entry(2);
    f.backend.FingerDown(2, Centre(third->Transform()));
    f.Step();
    f.backend.FingerUp(2, Centre(third->Transform()));
    f.Steps(2);
    EXPECT_EQ(f.colorsPanel->CurrentColorPalette(), second);

    // Switched on again, it takes them as before.
    f.colorsPanel->EnablePalette();
    f.journal->raised.clear();
    f.backend.FingerDown(3, Centre(third->Transform()));
    f.Step();
    f.backend.FingerUp(3, Centre(third->Transform()));
    f.Steps(6, 0.05f);
    EXPECT_EQ(f.colorsPanel->CurrentColorPalette(), third);
    EXPECT_EQ(f.journal->raised, (std::vector<std::string>{"BUTTON_PRESS", "CLICK_COLOR_PALETTE"}));
    ExpectSelected(*f.colorsPanel, 2);
}

TEST(ColorsPanelTest, TheTutorialStartsWithADisabledBarAndNoSelection) {
    BoardFixture f({.tutorial = Rainbow(3)});
    f.OpenTutorial();
    EXPECT_FALSE(f.colorsPanel->IsEnabled());
    EXPECT_EQ(f.colorsPanel->CurrentColorPalette(), nullptr);
    EXPECT_EQ(f.colorsPanel->Entry(0)->NumberCircle()->AnchoredPosition(), (Vec2{40, -40}));
    // Must come before the choice, because a disabled bar ignores keys.
    f.colorsPanel->EnablePalette();
    f.colorsPanel->SetColorPalette(2);
    EXPECT_EQ(f.colorsPanel->CurrentColorPalette(), f.colorsPanel->Entry(2));
}

TEST(ColorsPanelTest, TheCyrillicSetLabelsTheNextPalette) {
    BoardFixture f({.levels = {Rainbow(3)}});
    // Set before the level opens, so that its entries and cells are built with this set.
    f.colorsPanel->SetNumbers(f.art->NumbersRU(), LocalizationController::NumbersCharRU());
    f.OpenLevel(0);
    // These expected letters are Cyrillic, though they look like Latin A and B. Retyped in Latin
    // they would not match.
    EXPECT_EQ(f.colorsPanel->Entry(0)->Label(), "А");
    EXPECT_EQ(f.colorsPanel->Entry(2)->Label(), "В");
    EXPECT_EQ(f.board->Pixels()[0]->Number()->GetSprite(),
              f.art->NumbersRU()[0]);  // the cell of the first colour

    // A set whose sprites and labels do not pair up is refused.
    f.log.Clear();
    // One sprite against two labels. The call must change nothing, so the Cyrillic labels stay.
    f.colorsPanel->SetNumbers({f.art->NumbersEN()[0]}, {"A", "B"});
    EXPECT_EQ(f.log.Count(LogLevel::Error), 1);
    EXPECT_EQ(f.colorsPanel->NumbersChar(), LocalizationController::NumbersCharRU());
}

TEST(ColorsPanelTest, RightToLeftPutsTheFirstEntryAtTheRightEnd) {
    // Three entries leave room in the strip and sixteen overflow it; the first entry must sit at
    // the right end in both cases.
    for (int colours : {3, 16}) {
        BoardFixture f({.levels = {Rainbow(colours)}, .language = Langugaes::ar});
        f.OpenLevel(0);
        f.Steps(2);
        RectTransform* first = f.colorsPanel->Entry(0)->Transform();
        UiRect strip = f.paletteParts.strip->ScreenRect();
        UiRect entry = first->ScreenRect();
        EXPECT_NEAR(entry.x + entry.width, strip.x + strip.width - 24, 0.01f) << colours;
        // The sibling order is reversed too: with 3 colours the first entry is sibling 2, with 16
        // it is sibling 15.
        EXPECT_EQ(first->Object().SiblingIndex(), static_cast<size_t>(colours - 1));
    }
}

TEST(ColorsPanelTest, HeightIsTheStripInScreenPixels) {
    BoardFixture f({.levels = {Rainbow(3)}});
    f.colorsPanel->CheckSize();
    EXPECT_FLOAT_EQ(f.colorsPanel->Height(), 200);
    f.backend.SetScreenSize(540, 960);  // the canvas scales by one half
    // Measured again after the resize: 200 * 0.5 = 100.
    f.colorsPanel->CheckSize();
    EXPECT_FLOAT_EQ(f.colorsPanel->Height(), 100);
}

}  // namespace
