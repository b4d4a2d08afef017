// The palette bar of a large pattern: a hundred colours get a hundred different labels (the
// letters, then pairs of them in both label sets), the strip brings the selected colour into
// sight however it was chosen (by key, from outside the strip, before the entries had their
// places), and typing both letters of a two-letter label picks its colour in the whole game.
#include <gtest/gtest.h>

#include <set>

#include "aids/AidsGame.h"
#include "board/BoardFixture.h"
#include "board/PaletteLabels.h"
#include "engine/ui/RectTransform.h"

namespace {

constexpr int SIDE = 10;  // a 10 x 10 picture, every cell its own colour

// Colour k of the hundred: hue rising with k, so palette position k holds colour k.
Color Hue(int k) {
    return Color::FromBytes(255, static_cast<uint8_t>(k * 2), 0, 255);
}

Texture Hundred() {
    Texture t;
    t.name = "hundred";
    t.width = SIDE;
    t.height = SIDE;
    for (int k = 0; k < SIDE * SIDE; ++k) {
        t.pixels.push_back(Hue(k));
    }
    return t;
}

// Whether some of `entry` shows inside the strip, on screen.
bool Shown(RectTransform* entry, RectTransform* strip) {
    const UiRect e = entry->ScreenRect();
    const UiRect s = strip->ScreenRect();
    return e.x + e.width > s.x + 1 && e.x < s.x + s.width - 1;
}

// Wholly inside the strip.
bool Whole(RectTransform* entry, RectTransform* strip) {
    const UiRect e = entry->ScreenRect();
    const UiRect s = strip->ScreenRect();
    return e.x >= s.x - 0.5f && e.x + e.width <= s.x + s.width + 0.5f;
}

}  // namespace

TEST(BigBoardPalette, big_board_AHundredColoursHaveAHundredDifferentLabelsInBothSets) {
    for (Langugaes lang : {Langugaes::en, Langugaes::ru}) {
        board_test::BoardFixture f(
            {.levels = {std::make_shared<Texture>(Hundred())}, .language = lang});
        f.OpenLevel(0);
        ASSERT_EQ(f.colorsPanel->EntryCount(), 100u);
        std::set<std::string> labels;
        std::set<const Sprite*> sprites;
        for (size_t k = 0; k < 100; ++k) {
            const std::string& label = f.colorsPanel->Entry(k)->Label();
            EXPECT_TRUE(labels.insert(label).second) << "twice: " << label;
            const auto& cells = f.board->GetBoard().CellListOf(static_cast<int>(k));
            ASSERT_EQ(cells.size(), 1u);
            const PixelCross* cell = f.board->Pixels()[static_cast<size_t>(cells[0])];
            ASSERT_NE(cell->Number()->GetSprite(), nullptr) << label;
            sprites.insert(cell->Number()->GetSprite().get());
        }
        EXPECT_EQ(sprites.size(), 100u) << "every cell shows its own colour's label";
        const std::vector<std::string>& letters = f.colorsPanel->NumbersChar();
        EXPECT_EQ(f.colorsPanel->Entry(letters.size())->Label(), letters[0] + letters[0]);
        EXPECT_EQ(f.colorsPanel->Entry(99)->Label(), PaletteLabels::Label(99, letters));
    }
    EXPECT_EQ(PaletteLabels::Label(99, LocalizationController::NumbersCharEN()), "CV");
}

TEST(BigBoardPalette, big_board_TheSelectedColourIsBroughtIntoSightHoweverItWasChosen) {
    board_test::BoardFixture f({.levels = {std::make_shared<Texture>(Hundred())}});
    f.OpenLevel(0);
    f.Step();
    RectTransform* strip = f.paletteParts.strip;
    auto entry = [&](size_t k) { return f.colorsPanel->Entry(k)->Transform(); };
    ASSERT_GT(f.paletteParts.content->Size().x, strip->Size().x * 5);
    ASSERT_FALSE(Shown(entry(90), strip));

    // By key: the strip glides there.
    f.colorsPanel->SetColorPalette(90);
    f.Steps(15, 0.05f);
    EXPECT_TRUE(Whole(entry(90), strip));
    EXPECT_EQ(f.colorsPanel->CurrentColorPalette(), f.colorsPanel->Entry(90));

    // Chosen as the entry itself while out of sight (a resumed picture, a controller).
    ASSERT_FALSE(Shown(entry(3), strip));
    f.colorsPanel->SetColorPalette(f.colorsPanel->Entry(3));
    f.Steps(15, 0.05f);
    EXPECT_TRUE(Whole(entry(3), strip));
    // An entry in sight, as a pointer taps it, leaves the strip where it is.
    const float x = f.paletteParts.content->AnchoredPosition().x;
    f.colorsPanel->SetColorPalette(f.colorsPanel->Entry(1));
    f.Steps(15, 0.05f);
    EXPECT_EQ(f.paletteParts.content->AnchoredPosition().x, x);

    // Chosen in the frame the entries were made, before they had their places.
    f.OpenLevel(0);
    f.colorsPanel->SetColorPalette(f.colorsPanel->Entry(70));
    f.Steps(3, 0.05f);
    EXPECT_TRUE(Shown(entry(70), strip));
}

TEST(BigBoardPaletteKeys, big_board_TypingBothLettersOfALabelPicksItsColour) {
    aids_test::AidsGame game({{"R"}, {"RB"}});
    std::string error;
    ASSERT_TRUE(PngWriter::Write(game.assets / "collections/01-test/1.png", Hundred(), error))
        << error;
    game.Start();
    ColorsPanel& panel = *game.G().colorsPanel;
    ASSERT_EQ(panel.EntryCount(), 100u);
    auto selected = [&] { return panel.CurrentColorPalette()->Label(); };

    game.Key(Key::A);
    EXPECT_EQ(selected(), "A") << "the first letter picks its own colour at once";
    game.Key(Key::B);
    EXPECT_EQ(selected(), "AB");
    game.Key(Key::C);  // a third letter starts afresh
    EXPECT_EQ(selected(), "C");
    game.Key(Key::V);
    EXPECT_EQ(selected(), "CV");
    game.Settle(0.6);  // the strip glides to the colour picked
    EXPECT_TRUE(
        Whole(panel.CurrentColorPalette()->Transform(), RectTransform::Find(panel.Object())));

    // A pause makes the next letter a label of its own.
    game.Key(Key::B);
    game.Settle(1.5);
    game.Key(Key::D);
    EXPECT_EQ(selected(), "D");
    // A tool key between two letters breaks the pair.
    game.Key(Key::A);
    game.Key(Key::Digit1);
    game.Key(Key::B);
    EXPECT_EQ(selected(), "B");

    // So does a tap between them.
    game.Key(Key::A);
    game.Tap(0, 0);
    game.Key(Key::B);
    EXPECT_EQ(selected(), "B");

    // With no more colours than letters, quick letters are each their own.
    game.Quit();
    game.Start(1);
    game.Key(Key::B);
    game.Key(Key::A);
    EXPECT_EQ(game.G().colorsPanel->CurrentColorPalette()->Label(), "A");
}

// A still strip costs nothing for the entries far from sight: their drawn parts are off (the
// entry keeps its place in the layout), and every entry in sight, wherever the strip was
// scrolled, shows whole.
TEST(BigBoardPalette, big_board_EntriesFarFromSightHideTheirPartsAndShowThemOnceScrolledNear) {
    board_test::BoardFixture f({.levels = {std::make_shared<Texture>(Hundred())}});
    f.OpenLevel(0);
    f.Steps(2);
    RectTransform* strip = f.paletteParts.strip;
    auto parts = [&](size_t k) {
        return f.colorsPanel->Entry(k)->NumberCircle()->Object().ActiveInHierarchy();
    };
    auto check = [&](const char* where, bool still = true) {
        SCOPED_TRACE(where);
        size_t shown = 0;
        for (size_t k = 0; k < 100; ++k) {
            RectTransform* entry = f.colorsPanel->Entry(k)->Transform();
            if (Shown(entry, strip)) {
                EXPECT_TRUE(parts(k)) << "entry " << k << " in sight without its parts";
            }
            shown += parts(k) ? 1 : 0;
        }
        if (still) {
            EXPECT_LT(shown, 40u) << "most of the hundred stay hidden";
        }
    };
    check("at the start");
    EXPECT_TRUE(parts(0));
    EXPECT_FALSE(parts(90));

    f.colorsPanel->SetColorPalette(90);
    for (int i = 0; i < 15; ++i) {
        f.Step(0.05f);
        check("gliding to 90", false);
    }
    f.Step();
    check("at 90");
    EXPECT_TRUE(parts(90));
    EXPECT_FALSE(parts(0));

    // A new palette starts again from its own places.
    f.OpenLevel(0);
    f.Steps(2);
    check("a new palette");
    EXPECT_TRUE(parts(0));
}
