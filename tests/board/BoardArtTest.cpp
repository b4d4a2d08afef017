// The board's art: one atlas for everything, a label sprite for every label of both sets (shared
// where the sets share a label), labels from the interface font centred on their ink, the crisp
// built-in font when there is no engine or no glyph, and the shapes of the cell pictures.
#include <gtest/gtest.h>

#include <set>

#include "board/BitmapFont.h"
#include "board/BoardArt.h"
#include "engine/headless/HeadlessRenderer.h"
#include "engine/headless/LogCapture.h"
#include "engine/text/TextEngine.h"
#include "localization/LocalizationController.h"

namespace {

const std::vector<std::string>& Latin() {
    return LocalizationController::NumbersCharEN();
}
const std::vector<std::string>& Cyrillic() {
    return LocalizationController::NumbersCharRU();
}

// Draws every text as a solid block in the upper-left part of a larger image, so a label that is
// not re-centred shows up off-centre; draws nothing for the characters in `missing`.
class BlockTextEngine final : public TextEngine {
public:
    std::set<std::string> missing;
    std::vector<std::string> rendered;
    std::vector<float> sizes;  // the font size of each

    TextImage Render(std::string_view utf8, const TextStyle& style, int, int) override {
        rendered.emplace_back(utf8);
        sizes.push_back(static_cast<float>(style.fontSizePx));
        TextImage image;
        image.width = 120;
        image.height = 100;
        image.pixels.assign(static_cast<size_t>(image.width * image.height) * 4, 0);
        if (missing.count(std::string(utf8))) {
            return image;
        }
        for (int y = 60; y < 90; ++y) {
            for (int x = 5; x < 25; ++x) {
                image.pixels[static_cast<size_t>(y * image.width + x) * 4 + 3] = 255;
            }
        }
        image.lineCount = 1;
        return image;
    }
    Vec2 Measure(std::string_view, const TextStyle&, int) override { return {120, 100}; }
};

// The ink's bounding box of a picture: x0, y0, x1, y1 (inclusive).
std::array<int, 4> InkBox(const Texture& t) {
    std::array<int, 4> box{t.width, t.height, -1, -1};
    for (int y = 0; y < t.height; ++y) {
        for (int x = 0; x < t.width; ++x) {
            if (t.GetPixel(x, y).a > 0) {
                box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x),
                       std::max(box[3], y)};
            }
        }
    }
    return box;
}

TEST(BoardArtTest, EveryLabelHasASpriteInOneAtlas) {
    HeadlessRenderer renderer;
    BoardArt art(&renderer, nullptr, Latin(), Cyrillic());
    ASSERT_EQ(art.NumbersEN().size(), 26u);
    ASSERT_EQ(art.NumbersRU().size(), 27u);
    EXPECT_EQ(art.LabelsFromBitmap(), 26 + 27);
    EXPECT_EQ(art.LabelsFromFont(), 0);
    // One page: the cells, crosses and labels of the whole board batch together.
    ASSERT_EQ(art.Atlas().PageCount(), 1u);
    const TextureId page = art.Atlas().PageTexture(0);
    EXPECT_NE(page, 0u);
    EXPECT_EQ(art.Square()->texture, page);
    EXPECT_EQ(art.Cross()->texture, page);
    for (const SpritePtr& s : art.NumbersRU()) {
        EXPECT_EQ(s->texture, page);
        EXPECT_EQ(s->WorldSize(), (Vec2{1, 1}));
    }
    EXPECT_EQ(art.Square()->WorldSize(), (Vec2{1, 1}));
    EXPECT_EQ(art.Cross()->WorldSize(), (Vec2{1, 1}));
}

TEST(BoardArtTest, TheBuiltInFontIsCrispCentredAndTellsLettersApart) {
    std::vector<Texture> latin;
    for (const std::string& label : Latin()) {
        Texture t = BoardArt::MakeBitmapLabel(label, BoardArt::LABEL_PX);
        for (const Color& c : t.pixels) {
            ASSERT_TRUE(c.a == 0 || c.a == 1) << label;  // whole blocks, no blur
        }
        auto box = InkBox(t);
        ASSERT_GE(box[2], 0) << label;
        // Centred within a block.
        EXPECT_NEAR((box[0] + box[2]) * 0.5f, (t.width - 1) * 0.5f, 7) << label;
        EXPECT_NEAR((box[1] + box[3]) * 0.5f, (t.height - 1) * 0.5f, 7) << label;
        latin.push_back(std::move(t));
    }
    for (size_t a = 0; a < latin.size(); ++a) {
        for (size_t b = a + 1; b < latin.size(); ++b) {
            EXPECT_NE(latin[a].pixels, latin[b].pixels) << Latin()[a] << " and " << Latin()[b];
        }
    }
    for (const std::string& label : Cyrillic()) {
        EXPECT_NE(BitmapFont::Glyph(label), nullptr) << label;
    }
    // Cyrillic letters shaped like Latin ones look the same; the others differ.
    EXPECT_EQ(BoardArt::MakeBitmapLabel("А", 96).pixels, BoardArt::MakeBitmapLabel("A", 96).pixels);
    EXPECT_NE(BoardArt::MakeBitmapLabel("Б", 96).pixels, BoardArt::MakeBitmapLabel("B", 96).pixels);
}

TEST(BoardArtTest, ACharacterNoFontKnowsBecomesABoxWithAWarning) {
    LogCapture log;
    Texture box = BoardArt::MakeBitmapLabel("?", 96);
    EXPECT_GE(InkBox(box)[2], 0);
    BoardArt art(nullptr, nullptr, {"A", "?"}, {});
    EXPECT_EQ(log.Count(LogLevel::Warning, "The built-in font has no glyph for the label '?'"), 1);
    EXPECT_EQ(art.NumbersEN().size(), 2u);
}

TEST(BoardArtTest, LabelsComeFromTheTextEngineCentredOnTheirInk) {
    BlockTextEngine text;
    HeadlessRenderer renderer;
    BoardArt art(&renderer, &text, Latin(), Cyrillic());
    EXPECT_EQ(art.LabelsFromFont(), 26 + 27);
    EXPECT_EQ(text.rendered.size(), 53u);  // each distinct label once

    Texture label = BoardArt::MakeFontLabel("A", BoardArt::LABEL_PX, text);
    ASSERT_EQ(label.width, BoardArt::LABEL_PX);
    auto box = InkBox(label);
    EXPECT_EQ(box[2] - box[0] + 1, 20);
    EXPECT_EQ(box[3] - box[1] + 1, 30);
    EXPECT_NEAR((box[0] + box[2]) * 0.5f, (label.width - 1) * 0.5f, 1);
    EXPECT_NEAR((box[1] + box[3]) * 0.5f, (label.height - 1) * 0.5f, 1);
}

TEST(BoardArtTest, ALabelTheEngineCannotDrawFallsBackToTheBuiltInFont) {
    LogCapture log;
    BlockTextEngine text;
    text.missing = {"Ж", "Ю"};
    BoardArt art(nullptr, &text, Latin(), Cyrillic());
    EXPECT_EQ(art.LabelsFromBitmap(), 2);
    EXPECT_EQ(art.LabelsFromFont(), 51);
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
}

TEST(BoardArtTest, TwoLetterLabelsAreDrawnWhenAskedForAndFitTheCell) {
    HeadlessRenderer renderer;
    BoardArt art(&renderer, nullptr, Latin(), Cyrillic());
    const std::vector<SpritePtr> pairs = art.LabelsFor({"AB", "ЖЯ", "AB", "A"});
    ASSERT_EQ(pairs.size(), 4u);
    EXPECT_EQ(pairs[0], pairs[2]) << "drawn once, shared";
    EXPECT_EQ(pairs[3], art.NumbersEN()[0]) << "a single letter is the set's own sprite";
    EXPECT_NE(pairs[0], pairs[1]);
    EXPECT_EQ(art.LabelsFromBitmap(), 26 + 27 + 2);
    // Drawn together on one more page: the board's labels take one draw call more.
    EXPECT_NE(pairs[0]->texture, 0u);
    EXPECT_EQ(pairs[0]->texture, pairs[1]->texture);
    EXPECT_EQ(art.Atlas().PageCount(), 2u);
    EXPECT_EQ(pairs[0]->WorldSize(), (Vec2{1, 1}));

    // Both letters from the built-in font, side by side inside the cell, the first on the left.
    const Texture ab = BoardArt::MakeBitmapLabel("AB", BoardArt::LABEL_PX);
    const auto box = InkBox(ab);
    EXPECT_GE(box[0], 0);
    EXPECT_LT(box[2], ab.width);
    EXPECT_GT(box[2] - box[0], (box[3] - box[1]) * 1.2f) << "wider than tall: two glyphs";
    EXPECT_NE(ab.pixels, BoardArt::MakeBitmapLabel("BA", BoardArt::LABEL_PX).pixels);
    // The engine draws a pair smaller than a single letter, so it fits the cell too.
    BlockTextEngine text;
    BoardArt::MakeFontLabel("W", BoardArt::LABEL_PX, text);
    BoardArt::MakeFontLabel("WW", BoardArt::LABEL_PX, text);
    ASSERT_EQ(text.sizes.size(), 2u);
    EXPECT_LE(text.sizes[1], text.sizes[0] * 0.65f);
}

TEST(BoardArtTest, CellPicturesHaveTheirShapes) {
    const int px = BoardArt::CELL_PX;
    Texture square = BoardArt::MakeSquare(px);
    for (const Color& c : square.pixels) {
        ASSERT_EQ(c.a, 1);  // the cloth covers the whole cell
    }
    EXPECT_GT(square.GetPixel(px / 2, px / 2).r, 0.95f);
    EXPECT_LT(square.GetPixel(0, 0).r, square.GetPixel(px / 2, px / 2).r);  // a corner hole

    Texture cross = BoardArt::MakeCross(px);
    EXPECT_EQ(cross.GetPixel(px / 2, px / 2).a, 1);  // where the legs meet
    EXPECT_EQ(cross.GetPixel(px / 2, 2).a, 0);       // between the legs' ends
    EXPECT_EQ(cross.GetPixel(2, px / 2).a, 0);
    EXPECT_EQ(cross.GetPixel(px / 4, px / 4).a, 1);           // on the "/" leg
    EXPECT_EQ(cross.GetPixel(px / 4, px - 1 - px / 4).a, 1);  // on the "\" leg
    // A round, lit thread: across a leg the shade rises to a highlight and falls off.
    float lightest = 0;
    float darkest = 1;
    for (int d = -8; d <= 8; ++d) {
        const Color& c = cross.GetPixel(px / 4 + d, px / 4 - d);
        if (c.a == 1) {
            lightest = std::max(lightest, c.r);
            darkest = std::min(darkest, c.r);
        }
    }
    EXPECT_GT(lightest, 0.9f);
    EXPECT_GT(lightest - darkest, 0.2f);
}

}  // namespace
