// The board's player aids over a real board: the highlight marks the selected colour's cells and
// fades the rest, follows a change of colour, leaves wrong stitches and stitched cells alone and
// leaves the board exactly as it was when switched off; the palette counts follow stitches,
// wrong stitches, clearing and finished colours; symbol mode gives every colour its own symbol
// on the cells and entries and puts the letters back when switched off.
#include <gtest/gtest.h>

#include <set>

#include "aids/AidsController.h"
#include "aids/BoardAids.h"
#include "aids/HighlightLook.h"
#include "aids/SymbolArt.h"
#include "board/BoardFixture.h"
#include "board/LabelContrast.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiText.h"

namespace {

using namespace board_test;

// Three colours: R (6 cells), G (4 cells), B (2 cells).
std::shared_ptr<Texture> ThreeColours() {
    // The last string is the board's row y = 0, so (2, 0) is blue, (3, 2) green and (0, 2) red.
    // The tests below pick their cells by this layout.
    return Picture({"RRRG", "RRRG", "GGBB"}, {{'R', RED}, {'G', GREEN}, {'B', BLUE}});
}

// What every cell shows, to compare boards.
struct CellLook {
    Color image;
    Color label;
    std::string labelSprite;  // by name: each board has its own art
    bool operator==(const CellLook&) const = default;
};

// GoogleTest finds this by its argument's namespace and uses it to print a cell when a comparison
// fails; without it the message would show raw bytes.
void PrintTo(const CellLook& l, std::ostream* os) {
    *os << "image(" << l.image.r << " " << l.image.g << " " << l.image.b << " " << l.image.a
        << ") label(" << l.label.r << " " << l.label.g << " " << l.label.b << " " << l.label.a
        << ") " << l.labelSprite;
}

// Cells come in board order, so the lists of two boards with the same picture can be compared item
// by item.
std::vector<CellLook> Looks(const BoardFixture& f) {
    std::vector<CellLook> looks;
    for (int i = 0; i < static_cast<int>(f.board->PixelCount()); ++i) {
        PixelCross* cell = f.board->Pixels()[static_cast<size_t>(i)];
        // A label without a sprite gives an empty name instead of following a null pointer.
        looks.push_back(
            {cell->PixelImage()->GetColor(), cell->Number()->GetColor(),
             cell->Number()->GetSprite() ? cell->Number()->GetSprite()->name : std::string()});
    }
    return looks;
}

class AidsBoard {
public:
    BoardFixture f;
    AidsController* aids = nullptr;
    BoardAids* boardAids = nullptr;

    explicit AidsBoard(BoardOptions options, bool highlight = true, bool symbols = false)
        : f(std::move(options)) {
        // Made inactive so that the components do not start before Wire has given them the board,
        // panel and grid; SetActive(true) below lets them go.
        SceneObject* holder = f.scene.CreateObject("Aids", nullptr, false);
        aids = holder->AddComponent<AidsController>();
        boardAids = holder->AddComponent<BoardAids>();
        boardAids->Wire({.aidsController = aids,
                         .pixelsController = f.board,
                         .colorsPanel = f.colorsPanel,
                         .gridMesh = f.grid,
                         .art = f.art.get()});
        holder->SetActive(true);
        aids->SetHighlight(highlight);
        aids->SetSymbols(symbols);
    }

    // Opens level `index` with the labels fully shown.
    void Open(int index) {
        f.OpenLevel(index);
        // The highlight checks expect a label alpha of exactly 1 on the selected colour and
        // DIM_LABEL on the others, which holds only with the labels fully faded in.
        f.board->SetPixelsAlpha(1);
    }

    // The palette position of `c`.
    size_t PositionOf(Color c) const {
        const auto& palette = f.board->PaletteColors();
        for (size_t k = 0; k < palette.size(); ++k) {
            if (palette[k] == c) {
                return k;
            }
        }
        ADD_FAILURE() << "colour not in the palette";
        return 0;
    }
    // The cells of colour `c` on the board, in cell-index order.
    std::vector<PixelCross*> CellsOf(Color c) const {
        const Board& board = f.board->GetBoard();
        std::vector<PixelCross*> cells;
        for (int32_t cell : board.CellListOf(board.PaletteIndexOf(c))) {
            cells.push_back(f.board->Pixels()[static_cast<size_t>(cell)]);
        }
        return cells;
    }
    std::vector<int> Counts() const {
        std::vector<int> counts;
        for (size_t k = 0; k < f.colorsPanel->EntryCount(); ++k) {
            counts.push_back(f.colorsPanel->Entry(k)->Count());
            EXPECT_EQ(counts.back(), boardAids->LeftOf(k)) << k;
        }
        return counts;
    }
};

void ExpectHighlighted(const AidsBoard& a, Color selected) {
    for (size_t k = 0; k < a.f.board->PaletteColors().size(); ++k) {
        const Color c = a.f.board->PaletteColors()[k];
        for (PixelCross* cell : a.CellsOf(c)) {
            if (cell->Status() != PixelStatus::Empty) {
                continue;
            }
            const Color want = c == selected ? HighlightLook::Selected(cell->Grayscale())
                                             : HighlightLook::Dimmed(cell->Grayscale());
            EXPECT_EQ(cell->PixelImage()->GetColor(), want) << "palette position " << k;
            // The other colours' labels are dimmer than the chosen one's, yet still legible.
            const Color label = cell->Number()->GetColor();
            if (c == selected) {
                EXPECT_EQ(label.a, 1.0f) << "palette position " << k;
            } else {
                EXPECT_LT(label.a, 1.0f) << "palette position " << k;
                EXPECT_GE(LabelContrast::Ratio(LabelContrast::Over(label, want, label.a), want),
                          LabelContrast::MIN_RATIO - 1e-3f)
                    << "palette position " << k;
            }
        }
    }
}

TEST(Highlight, highlight_SelectedColourStandsOutAndFollowsTheChoice) {
    AidsBoard a({.levels = {ThreeColours()}});
    a.Open(0);
    const auto& palette = a.f.board->PaletteColors();
    ASSERT_EQ(palette.size(), 3u);
    EXPECT_EQ(a.boardAids->HighlightedPosition(), 0);
    ExpectHighlighted(a, palette[0]);

    a.f.colorsPanel->SetColorPalette(2);
    EXPECT_EQ(a.boardAids->HighlightedPosition(), 2);
    ExpectHighlighted(a, palette[2]);
    // Every look reads differently from the plain grey, at any zoom (no label needed).
    for (PixelCross* cell : a.CellsOf(palette[2])) {
        EXPECT_NE(cell->PixelImage()->GetColor(), cell->Grayscale());
    }
}

TEST(Highlight, highlight_WrongStitchesAndCrossesKeepTheirLookAndErasingGoesBackToTheMark) {
    AidsBoard a({.levels = {ThreeColours()}});
    a.Open(0);
    const size_t red = a.PositionOf(RED);
    const size_t blue = a.PositionOf(BLUE);
    // A wrong stitch with red on a blue cell, while red is highlighted.
    a.f.StitchWith(static_cast<int>(red), 2, 0);
    PixelCross* wrong = a.f.board->CellAt(2, 0);
    ASSERT_EQ(wrong->Status(), PixelStatus::Warning);
    EXPECT_EQ(wrong->PixelImage()->GetColor(), RED) << "the wrong colour shows in full";
    EXPECT_EQ(wrong->Number()->GetColor().a, 1.0f) << "its label is not dimmed";
    a.f.colorsPanel->SetColorPalette(static_cast<int>(blue));
    EXPECT_EQ(wrong->PixelImage()->GetColor(), RED) << "still a warning";
    // A right stitch becomes a plain cross of its colour.
    a.f.StitchWith(static_cast<int>(blue), 3, 0);
    EXPECT_EQ(a.f.board->CellAt(3, 0)->PixelImage()->GetColor(), BLUE);
    // Clearing brings both back to blue's marked look.
    a.f.Raise(Events::CLICK_CLEAR_YES);
    for (PixelCross* cell : a.CellsOf(BLUE)) {
        EXPECT_EQ(cell->PixelImage()->GetColor(), HighlightLook::Selected(cell->Grayscale()));
    }
}

// The looks of a board without aids after `play`. Built and gone before another board starts:
// the event bus is one per process.
template <class Play>
std::vector<CellLook> PlainLooks(Play&& play) {
    BoardFixture plain({.levels = {ThreeColours()}});
    plain.OpenLevel(0);
    plain.board->SetPixelsAlpha(1);
    play(plain);
    return Looks(plain);
}

TEST(Highlight, highlight_SwitchedOffTheBoardLooksExactlyAsWithoutAids) {
    auto play = [](BoardFixture& f) {
        f.StitchWith(1, 0, 0);
        f.StitchWith(2, 3, 2);  // a wrong stitch
        f.StitchWith(0, 1, 2);
    };
    const std::vector<CellLook> plain = PlainLooks(play);
    for (bool offFromStart : {true, false}) {
        SCOPED_TRACE(offFromStart);
        AidsBoard a({.levels = {ThreeColours()}}, !offFromStart);
        a.Open(0);
        play(a.f);
        a.aids->SetHighlight(false);
        EXPECT_EQ(Looks(a.f), plain);
        EXPECT_EQ(a.boardAids->HighlightedPosition(), -1);
        a.f.colorsPanel->SetColorPalette(0);
        EXPECT_EQ(Looks(a.f), plain) << "a new choice marks nothing while off";
    }
}

TEST(Highlight, highlight_TutorialWithoutAChoiceMarksNothingUntilAColourIsChosen) {
    AidsBoard a({.tutorial = ThreeColours()});
    a.f.OpenTutorial();
    a.f.board->SetPixelsAlpha(1);
    EXPECT_EQ(a.boardAids->HighlightedPosition(), -1);
    for (PixelCross* cell : a.f.board->Pixels()) {
        if (cell->Object().ActiveSelf()) {
            EXPECT_EQ(cell->PixelImage()->GetColor(), cell->Grayscale());
        }
    }
    a.f.colorsPanel->EnablePalette();
    a.f.colorsPanel->SetColorPalette(1);
    ExpectHighlighted(a, a.f.board->PaletteColors()[1]);
}

TEST(Highlight, highlight_SwitchingOnLaterMarksTheBoardAtOnce) {
    AidsBoard a({.levels = {ThreeColours()}}, false);
    a.Open(0);
    a.f.colorsPanel->SetColorPalette(1);
    a.aids->SetHighlight(true);
    ExpectHighlighted(a, a.f.board->PaletteColors()[1]);
}

// Counts ----------------------------------------------------------------------------------

TEST(PaletteCounts, palette_counts_CountsFollowStitchesWrongStitchesFinishingAndClearing) {
    AidsBoard a({.levels = {ThreeColours()}});
    a.Open(0);
    const size_t r = a.PositionOf(RED);
    const size_t g = a.PositionOf(GREEN);
    const size_t b = a.PositionOf(BLUE);
    auto expect = [&](int red, int green, int blue, const char* what) {
        std::vector<int> want(3);
        want[r] = red;
        want[g] = green;
        want[b] = blue;
        EXPECT_EQ(a.Counts(), want) << what;
    };
    expect(6, 4, 2, "at the start");
    a.f.StitchWith(static_cast<int>(r), 0, 2);
    expect(5, 4, 2, "a right stitch");
    a.f.StitchWith(static_cast<int>(r), 0, 2);
    expect(5, 4, 2, "the same cell again");
    a.f.StitchWith(static_cast<int>(r), 2, 0);
    expect(5, 4, 2, "a wrong stitch leaves the cell to do");
    a.f.StitchWith(static_cast<int>(b), 2, 0);
    a.f.StitchWith(static_cast<int>(b), 3, 0);
    expect(5, 4, 0, "blue finished, its wrong stitch put right");

    ColorPalette* done = a.f.colorsPanel->Entry(b);
    EXPECT_EQ(done->CountText(), "");
    EXPECT_EQ(done->Count(), 0);
    // Still selectable once finished.
    a.f.colorsPanel->SetColorPalette(static_cast<int>(r));
    a.f.colorsPanel->SetColorPalette(done);
    EXPECT_EQ(a.f.colorsPanel->CurrentColorPalette(), done);
    EXPECT_EQ(a.f.colorsPanel->Entry(r)->CountText(), "5");

    a.f.Raise(Events::CLICK_CLEAR_YES);
    expect(6, 4, 2, "after clearing");
}

TEST(PaletteCounts,
     palette_counts_SavedStitchesCountFromTheStartAndAFinishedPictureShowsChecksOnly) {
    AidsBoard a({.levels = {ThreeColours()}});
    a.Open(0);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            a.f.StitchRight(x, y);
        }
    }
    EXPECT_EQ(a.Counts(), (std::vector<int>{0, 0, 0}));
    // Reopened from the save: the counts come from the restored stitches.
    a.Open(0);
    EXPECT_EQ(a.Counts(), (std::vector<int>{0, 0, 0}));
    a.f.Raise(Events::CLICK_CLEAR_YES);
    a.f.StitchRight(3, 2);  // a green cell
    a.Open(0);
    std::vector<int> want(3);
    want[a.PositionOf(RED)] = 6;
    want[a.PositionOf(GREEN)] = 3;
    want[a.PositionOf(BLUE)] = 2;
    EXPECT_EQ(a.Counts(), want);
}

// Symbols ---------------------------------------------------------------------------------

TEST(SymbolMode, symbol_mode_EveryColourGetsItsOwnSymbolOnCellsAndEntries) {
    AidsBoard a({.levels = {ThreeColours()}}, true, true);
    a.Open(0);
    std::set<const Sprite*> seen;
    for (size_t k = 0; k < 3; ++k) {
        ColorPalette* entry = a.f.colorsPanel->Entry(k);
        ASSERT_NE(entry->Symbol(), nullptr);
        EXPECT_TRUE(seen.insert(entry->Symbol().get()).second) << "symbol of " << k << " repeats";
        for (PixelCross* cell : a.CellsOf(entry->GetColor())) {
            EXPECT_EQ(cell->Number()->GetSprite(), entry->Symbol());
        }
    }
    EXPECT_TRUE(a.f.grid->IsHighContrast());
}

TEST(SymbolMode, symbol_mode_EachEntryStillShowsTheKeyThatPicksItInTheOtherTopCorner) {
    AidsBoard a({.levels = {ThreeColours()}}, true, false);
    a.Open(0);
    auto hint = [&](size_t k) { return a.f.colorsPanel->Entry(k)->KeyHint(); };
    ASSERT_NE(hint(0), nullptr);
    EXPECT_FALSE(hint(0)->Object().ActiveInHierarchy()) << "the letter itself shows";
    a.aids->SetSymbols(true);
    for (size_t k = 0; k < 3; ++k) {
        ColorPalette* entry = a.f.colorsPanel->Entry(k);
        ASSERT_TRUE(hint(k)->Object().ActiveInHierarchy()) << k;
        EXPECT_EQ(entry->KeyHintText()->Text(), entry->Label()) << k;
        EXPECT_FALSE(entry->Label().empty());
        // The count badge keeps its corner: the two sit at opposite sides of the swatch top.
        EXPECT_NE(hint(k)->AnchorMin().x, entry->CountBadge()->AnchorMin().x) << k;
    }
    a.f.colorsPanel->Entry(0)->PlaceCountBadge(false);
    EXPECT_EQ(hint(0)->AnchorMin().x, 0.0f) << "right to left: the key goes to the left corner";
    EXPECT_EQ(a.f.colorsPanel->Entry(0)->CountBadge()->AnchorMin().x, 1.0f);
    a.aids->SetSymbols(false);
    EXPECT_FALSE(hint(0)->Object().ActiveInHierarchy());
}

TEST(SymbolMode, symbol_mode_OffMeansTheLettersAsWithoutAidsAndSwitchingBackRestoresThem) {
    const std::vector<CellLook> plain = PlainLooks([](BoardFixture&) {});
    const Color plainGrid = BoardFixture({.levels = {ThreeColours()}}).grid->LineColor();
    AidsBoard a({.levels = {ThreeColours()}}, false, false);
    a.Open(0);
    EXPECT_EQ(Looks(a.f), plain);
    EXPECT_EQ(a.f.colorsPanel->Entry(0)->Symbol(), nullptr);
    EXPECT_FALSE(a.f.grid->IsHighContrast());

    a.aids->SetSymbols(true);
    EXPECT_NE(Looks(a.f), plain);
    a.aids->SetSymbols(false);
    EXPECT_EQ(Looks(a.f), plain) << "letters back on every cell";
    EXPECT_EQ(a.f.colorsPanel->Entry(0)->Symbol(), nullptr);
    EXPECT_EQ(a.f.grid->LineColor(), plainGrid);
    EXPECT_FALSE(a.f.grid->IsHighContrast());
}

TEST(SymbolMode, symbol_mode_SymbolPicturesAreDistinctForEveryPositionOfTheLargestPalette) {
    // The board holds at most 4096 cells, so a palette has at most 4096 colours. Pictures are
    // compared at a small size, where shapes must still differ; numbered ones at full size.
    std::set<std::string> small;
    for (int k = 0; k < SymbolArt::SHAPE_COUNT; ++k) {
        Texture t = SymbolArt::MakeSymbol(k, 24);
        std::string ink;
        for (const Color& c : t.pixels) {
            ink.push_back(c.a > 0.5f ? '#' : '.');
        }
        EXPECT_TRUE(small.insert(ink).second) << SymbolArt::NameOf(k) << " looks like another";
    }
    std::set<std::string> full;
    std::set<std::string> names;
    for (int k = 0; k < 4096; k += (k < 100 ? 1 : 37)) {
        Texture t = SymbolArt::MakeSymbol(k, BoardArt::LABEL_PX);
        std::string ink;
        for (const Color& c : t.pixels) {
            ink.push_back(static_cast<char>(c.a * 255));
        }
        EXPECT_TRUE(full.insert(ink).second) << SymbolArt::NameOf(k);
        EXPECT_TRUE(names.insert(SymbolArt::NameOf(k)).second) << k;
    }
    EXPECT_EQ(SymbolArt::NameOf(4095), "filled hourglass 170");
}

TEST(SymbolMode, symbol_mode_ALargePaletteGetsNumberedSymbolsBeyondTheShapes) {
    // 30 colours in one row: the last six get numbered symbols.
    std::vector<std::string> rows{std::string(30, '.')};
    std::map<char, Color> palette;
    for (int k = 0; k < 30; ++k) {
        const char key = static_cast<char>('A' + k);
        rows[0][static_cast<size_t>(k)] = key;
        palette[key] = Rgb(k * 8, 255 - k * 8, (k * 53) % 256);
    }
    AidsBoard a({.levels = {Picture(rows, palette)}, .dimension = 8}, true, true);
    a.Open(0);
    ASSERT_EQ(a.f.colorsPanel->EntryCount(), 30u);
    std::set<const Sprite*> seen;
    for (size_t k = 0; k < 30; ++k) {
        EXPECT_TRUE(seen.insert(a.f.colorsPanel->Entry(k)->Symbol().get()).second) << k;
    }
}

}  // namespace

TEST(PaletteCounts, palette_counts_LargeCountsStayShortEnoughForTheBadge) {
    const std::pair<int, const char*> cases[] = {{1, "1"},       {999, "999"},   {9999, "9999"},
                                                 {10000, "10k"}, {10999, "10k"}, {16384, "16k"}};
    for (const auto& [left, text] : cases) {
        EXPECT_EQ(ColorPalette::CountText(left), text) << left;
    }
}

namespace {

// A picture the cell pool cannot hold (200 x 150) in `colours` columns of colour.
std::shared_ptr<Texture> LargeColumns(int colours) {
    auto t = std::make_shared<Texture>();
    t->name = "large";
    t->width = 200;
    t->height = 150;
    for (int y = 0; y < t->height; ++y) {
        for (int x = 0; x < t->width; ++x) {
            const int k = x * colours / t->width;
            t->pixels.push_back(Color::FromBytes(static_cast<uint8_t>(40 + k * 5),
                                                 static_cast<uint8_t>(200 - k * 4), 90, 255));
        }
    }
    return t;
}

}  // namespace

// The large-board surface labels every colour as the palette bar does, pairs of letters past the
// alphabet included, and symbol mode's symbols stay on its cells once the picture is laid out.
TEST(BigBoardAids, big_board_EveryColourIsLabelledAndSymbolsStayOnTheSurface) {
    for (bool symbols : {false, true}) {
        SCOPED_TRACE(symbols ? "symbols" : "letters");
        AidsBoard a({.levels = {LargeColumns(40)}, .maxCells = 200 * 150, .surface = true}, false,
                    symbols);
        a.Open(0);
        ASSERT_TRUE(a.f.board->OnSurface());
        ASSERT_EQ(a.f.colorsPanel->EntryCount(), 40u);
        const std::vector<SpritePtr> shapes =
            symbols ? a.f.art->SymbolsFor(40) : std::vector<SpritePtr>{};
        std::set<const Sprite*> shown;
        for (int k = 0; k < 40; ++k) {
            const SpritePtr& label = a.f.surface->LabelSprite(k);
            ASSERT_NE(label, nullptr) << "colour " << k << " has no label on the surface";
            EXPECT_EQ(label, symbols ? shapes[static_cast<size_t>(k)]
                                     : a.f.colorsPanel->LabelSprite(static_cast<size_t>(k)))
                << k;
            shown.insert(label.get());
        }
        EXPECT_EQ(shown.size(), 40u) << "every colour its own label";
    }
}
