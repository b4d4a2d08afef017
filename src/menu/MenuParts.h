// What the menu and its parts share: the scene's objects they move and read, as checked
// references (each may be missing in a layout without that part, and the code then leaves it
// alone), the controllers they ask, and the places the latest layout measured. MenuPanel fills
// it from its wiring and owns it; its parts (the tile grid, the collection tabs, the drawer, the
// options panel and the level choice) keep a reference to it.
#pragma once

#include <functional>
#include <vector>

#include "engine/Ref.h"
#include "engine/Vec.h"
#include "engine/render/Sprite.h"
#include "menu/MenuLayout.h"

class AdBreaks;
class AnimationController;
class ButtonMore;
class CanvasGroup;
class CollectionPanel;
class GridLayout;
class LevelPanel;
class LocalizationController;
class ModelController;
class MorePanel;
class MyButton;
class RectTransform;
class ScreenState;
class ScrollView;
class UiButton;
class UiImage;
class UiText;
struct Texture;

struct MenuParts {
    using LevelTemplate = std::function<LevelPanel*(RectTransform* parent)>;
    using MoreTemplate = std::function<ButtonMore*(RectTransform* parent)>;

    int scrollViewTBPadding = MenuLayout::DEFAULT_TB_PADDING;
    Ref<ModelController> modelController;
    Ref<AdBreaks> adsController;
    Ref<LocalizationController> localizationController;
    Ref<AnimationController> animationController;
    Ref<ScreenState> canvasController;
    Ref<RectTransform> tPanel;
    Ref<UiImage> imageMenu;
    Ref<UiImage> tintOptions;
    Ref<UiImage> imageButtonArrow;
    Ref<RectTransform> errorText;
    Ref<UiText> errorMessage;
    MoreTemplate templateButtonMore;
    LevelTemplate templateLevelPanel;
    Ref<RectTransform> tContent;
    Ref<RectTransform> tCanvas;
    Ref<CanvasGroup> canvasGroup;
    Ref<CanvasGroup> inputGate;
    Ref<UiButton> tintOptionsButton;
    Ref<MyButton> buttonCollections, buttonOptions, buttonSettings, buttonHelp, buttonExit;
    Ref<MyButton> buttonMyPictures;
    std::function<void()> openMyPictures;
    std::function<const Texture*(int collection, int level)> boardPicture;
    Ref<GridLayout> gridLayout;
    Ref<RectTransform> tBar;
    Ref<RectTransform> tTitle;
    Ref<RectTransform> tLevelScrollView;
    Ref<ScrollView> levelScroll;
    Ref<RectTransform> tCollectionScrollView;
    Ref<RectTransform> tOptionsPanel;
    Ref<MorePanel> morePanel;
    SpritePtr spriteArrowUp, spriteArrowDown;
    std::vector<Ref<CollectionPanel>> collections;
    Ref<RectTransform> collectionsScroll;
    Ref<RectTransform> collectionsContent;

    // Measured by the latest layout: the top inset in canvas units, the grid's full height as
    // the scene made it, and where the grid, the bar, the title and the drawer rest (the drawer
    // moves the grid's and its own when it opens or closes).
    float topPadding = 0;
    float levelsScaleY = 0;
    Vec2 posScrollDefault{}, posBarDefault{}, posTitleDefault{}, posCollectionDefault{};
};
