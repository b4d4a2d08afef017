// Builds the small row of controller hints the game shows while a game controller is in use: a
// dark pill per button, its letter on a light disc beside the icon of what it does, with no
// words, so it reads the same in every language. One row for the board (A stitches, X finds the
// next cell, Y switches pen and hand, the shoulders change the colour, the triggers zoom, B goes
// back) under the game screen's progress bar, where the board leaves room, and one for the
// menus and dialogs (the d-pad moves, A chooses, B goes back) near the bottom edge. GameScene calls
// it once and gives the parts to the controller's input component, which shows one row or none.
#pragma once

#include <string>

class Canvas;
class RectTransform;
class SpriteAtlas;

class GamepadHintScreen {
public:
    struct Parts {
        RectTransform* boardRow = nullptr;  // built switched off
        RectTransform* menuRow = nullptr;   // built switched off
    };
    // The height of a row, canvas units; the board's row's gap below the top of the screen and
    // the menus' row's gap above its bottom.
    static constexpr float ROW_HEIGHT = 64;
    static constexpr float BOARD_TOP = 150;
    static constexpr float MENU_BOTTOM = 250;
    static Parts Build(Canvas& canvas, SpriteAtlas& atlas, const std::string& assetsPath);
};
