// Every screen by keyboard alone: from a fresh start, the tutorial, the menu, a picture stitched
// to its end, the settings and the exit dialog, with Tab, the arrows, Enter, Space and Escape.
#include <gtest/gtest.h>

#include "game/FocusGame.h"

using namespace focus_test;

TEST(keyboard_menus_Explore, Order) {
    FocusGame game;
    game.Start();
    std::cout << "tutorial: " << Join(game.Order()) << "\n";
    game.Key(Key::Tab);
    std::cout << "focused: " << game.Focused() << "\n";
}
