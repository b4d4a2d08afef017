// Until the level menu arrives: the menu's root as an almost empty rectangle with the menu's
// component (on a holder that is never switched off), a title and three buttons that raise the
// menu's events for the tutorial, the settings and the exit dialog, and an empty more-games
// panel. It lets a player reach every screen the state machine runs. The level menu replaces
// this whole file.
#pragma once

#include <string>
#include <vector>

class Canvas;
class MenuPanel;
class MorePanel;
class MyButton;
class SpriteAtlas;

class MenuStandIn {
public:
    struct Parts {
        MenuPanel* menuPanel = nullptr;
        MorePanel* morePanel = nullptr;
        std::vector<MyButton*> buttons;  // the caller gives them their click animation
    };
    static Parts Build(Canvas& canvas, SpriteAtlas& atlas, const std::string& assetsPath);
};
