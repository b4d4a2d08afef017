// The board's own art, drawn at start-up into one sprite atlas so that the whole board (every
// cell square, cross and label) draws in a few calls: the unstitched cell (a white square of
// even-weave cloth with its corner holes, tinted grey by the cell), the stitched cell (a cross of
// two twisted thread legs with a soft highlight and the top leg's shadow, tinted with the
// colour), and one label sprite for every label of the Latin and Cyrillic sets (two-letter labels
// of large palettes are drawn when a palette first needs them). Labels come from
// the interface font through the text engine when there is one, centred on their ink; without
// one (tests, model-only runs), or for a character the engine cannot draw, from a small built-in
// bitmap font, so labels are always there and crisp. The symbols of symbol mode and the check
// mark of a finished colour are drawn by the painter the scene gives (the play aids' art) into
// the same atlas. The scene builder owns it for as long as the board draws; its sprites are
// shared with the cells, the localization and the play aids.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Texture.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"

class Renderer;
class TextEngine;

class BoardArt {
public:
    // Draws the pictures of symbol mode (white, to be tinted): the symbol of a palette position
    // and the check mark, `px` pixels square. The first `shapeCount` symbols go into the atlas
    // at start-up, later ones when a palette first needs them. Empty: no symbols, no check.
    struct SymbolPainter {
        int shapeCount = 0;
        std::function<Texture(int position, int px)> symbol;
        std::function<Texture(int px)> check;
    };

    // Pixels per cell side: the cell sprites are one world unit.
    static constexpr int CELL_PX = 96;
    // Label pictures are this many pixels square, also one world unit.
    static constexpr int LABEL_PX = 96;
    // Em size of the interface font for labels, in pixels.
    static constexpr int LABEL_FONT_PX = 62;

    // Draws everything and builds the atlas. `renderer` may be null (model-only runs: sprites
    // keep their sizes but no texture); `text` may be null (labels from the bitmap font).
    BoardArt(Renderer* renderer, TextEngine* text, const std::vector<std::string>& latinLabels,
             const std::vector<std::string>& cyrillicLabels, SymbolPainter symbols);
    // The same without symbols (the board's own tests).
    BoardArt(Renderer* renderer, TextEngine* text, const std::vector<std::string>& latinLabels,
             const std::vector<std::string>& cyrillicLabels);
    BoardArt(const BoardArt&) = delete;
    BoardArt& operator=(const BoardArt&) = delete;

    const SpritePtr& Square() const { return _square; }
    const SpritePtr& Cross() const { return _cross; }
    // One sprite per label, in the order of the label sets given.
    const std::vector<SpritePtr>& NumbersEN() const { return _numbersEN; }
    const std::vector<SpritePtr>& NumbersRU() const { return _numbersRU; }
    // The cell label sprites of `labels` (any labels, two-letter ones included), drawn the first
    // time one is asked for and shared afterwards.
    std::vector<SpritePtr> LabelsFor(const std::vector<std::string>& labels);
    const SpriteAtlas& Atlas() const { return *_atlas; }
    // The symbol-mode sprites of the first `count` palette positions (one distinct symbol each);
    // the first shapes are drawn at start-up, symbols with numbers when a palette first needs
    // them. Null sprites without a painter.
    std::vector<SpritePtr> SymbolsFor(size_t count);
    // The check mark of a finished colour (null without a painter).
    const SpritePtr& Check() const { return _check; }
    // How many labels came from the text engine, and how many from the bitmap font.
    int LabelsFromFont() const { return _labelsFromFont; }
    int LabelsFromBitmap() const { return _labelsFromBitmap; }

    // The pictures themselves (white, to be tinted), for the atlas and for tests.
    static Texture MakeSquare(int px);
    static Texture MakeCross(int px);
    // `label` drawn with `text` centred on its ink, a two-letter one smaller so it fits the
    // cell; empty when the engine drew nothing.
    static Texture MakeFontLabel(std::string_view label, int px, TextEngine& text);
    // `label` from the bitmap font, in whole-pixel blocks, its characters side by side; a
    // character it does not know is drawn as an outlined box.
    static Texture MakeBitmapLabel(std::string_view label, int px);

private:
    SpritePtr LabelSprite(const std::string& label, TextEngine* text);

    TextEngine* _text = nullptr;  // the game's, outliving the art
    SymbolPainter _painter;
    std::unique_ptr<SpriteAtlas> _atlas;
    SpritePtr _square;
    SpritePtr _cross;
    SpritePtr _check;
    std::map<size_t, SpritePtr> _symbols;  // by palette position
    std::vector<SpritePtr> _numbersEN;
    std::vector<SpritePtr> _numbersRU;
    std::vector<std::pair<std::string, SpritePtr>> _labels;  // one sprite per distinct label
    int _labelsFromFont = 0;
    int _labelsFromBitmap = 0;
};
