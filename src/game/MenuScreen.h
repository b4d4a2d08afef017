// Builds the main menu's interface under the canvas, dressed by the UiKit the game screen and the
// gallery use: the cream top bar with the collections and options buttons and the title, the
// scrolling grid of level tiles (made from the tile template on every grid build), the
// collections drawer with one tab per collection (its cover and name), the options panel (my
// pictures, help, settings, exit) behind its tint, the rewarded-ad message, and the more-games panel with its
// entry template. GameScene calls Build once, adds MenuPanel and MorePanel in its creation list
// and then Connect, which hands every part and controller to them.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "menu/CollectionCards.h"
#include "menu/CollectionPanel.h"
#include "menu/MenuPanel.h"
#include "menu/MoreGamesFile.h"
#include "menu/MorePanel.h"

class AdsController;
class AnimationController;
class Canvas;
class CanvasController;
class CollectionPanel;
class MyButton;
class RectTransform;
class Scene;
class SceneObject;
class SpriteAtlas;
class UiButton;
class UiImage;
class UiKit;
class UiText;

class MenuScreen {
public:
    // What the menu shows besides the catalogue: one entry per collection folder, in collection
    // order, and the more-games lists.
    struct Content {
        std::vector<CollectionCards::Entry> collections;
        MoreGamesFile games;
    };

    struct Parts {
        SceneObject* menuObject = nullptr;  // never switched off: MenuPanel goes here
        SceneObject* moreObject = nullptr;  // never switched off: MorePanel goes here
        MenuPanel::Wiring menu;             // the menu's own parts; Connect adds the controllers
        MorePanel::Wiring more;
        UiButton* moreTint = nullptr;  // the tint around the more-games box (the screen state's)
        std::vector<CollectionPanel*> tabs;
        std::vector<CollectionPanel::Wiring> tabWiring;
        std::vector<MyButton*> buttons;  // every push button, for the curve source
        std::shared_ptr<UiKit> kit;      // kept by the templates
        // The texts that show a text table's entry, with their keys; the scene registers them
        // with the localization controller.
        std::vector<std::pair<UiText*, std::string>> texts;
        UiImage* titleImage = nullptr;  // the game's name, drawn per language
    };

    struct Controllers {
        MenuPanel* menuPanel = nullptr;
        MorePanel* morePanel = nullptr;
        ModelController* modelController = nullptr;
        AdsController* adsController = nullptr;
        LocalizationController* localizationController = nullptr;
        AnimationController* animationController = nullptr;
        CanvasController* canvasController = nullptr;
    };

    // Sizes in canvas units (the canvas is 1920 high).
    static constexpr float BUTTON = 100;
    static constexpr float EDGE = 64.5f;
    static constexpr Vec2 TILE{280, 364};
    // Wheel notches to scroll the grid by one row of tiles, and the seconds a notch glides.
    static constexpr float WHEEL_NOTCHES_PER_ROW = 3;
    static constexpr float WHEEL_GLIDE = 0.12f;
    static constexpr Vec2 TILE_SPACING{24, 24};
    static constexpr float GRID_SIDE = 20;  // the grid's margin at each side
    static constexpr Vec2 TAB{300, 193};    // with the spacing, one tab step per collection
    static constexpr Vec2 OPTIONS{620, 420};

    // Loads the menu's pictures into `atlas` (built here) and builds the menu under `canvas`.
    static Parts Build(Scene& scene, Canvas& canvas, SpriteAtlas& atlas,
                       const std::string& assetsPath, const Content& content);
    // Hands the parts and controllers to the menu, the more-games panel, the tabs and buttons.
    static void Connect(Parts& parts, const Controllers& controllers);
    // The collection entries for the catalogue's folders, from the collections index.
    static std::vector<CollectionCards::Entry> CollectionEntries(
        const std::string& assetsPath, const std::vector<std::string>& folders);
};
