#include "game/MenuScreen.h"

#include <algorithm>

#include "ads/AdsController.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiPointerAbsorber.h"
#include "engine/ui/UiText.h"
#include "game/DialogLook.h"
#include "game/UiKit.h"
#include "localization/Texts.h"
#include "menu/ButtonMore.h"
#include "menu/CollectionPanel.h"
#include "menu/ItemMore.h"
#include "menu/LevelPanel.h"
#include "screens/CanvasController.h"
#include "screens/Tooltip.h"
#include "uikit/MyButton.h"

namespace {

constexpr float TILE_CORNERS = 1.6f;  // tiles' and tabs' cards
constexpr float LIFT = 6;
constexpr float ICON = 64;
constexpr float FRAME_INSET = 16;  // the picture's frame inside its tile
constexpr float TILE_FOOT = 76;    // the tile's lower strip: progress bar and percentage
constexpr float TRACK_HEIGHT = 18;
constexpr float COVER = 122;  // a tab's cover picture
constexpr float OPTION_BUTTON = 120;
constexpr float OPTIONS_BAND = 178;            // the options panel's part below the bar when open
constexpr float ITEM = 200;                    // a more-games entry
constexpr Color TINT{0.27f, 0.21f, 0.17f, 0};  // its alpha is animated
constexpr Color MORE_TINT{0.16f, 0.12f, 0.10f, 0.5f};
constexpr float WASH_ALPHA = 0.55f;
constexpr Color FRAME{0.953f, 0.929f, 0.886f, 1};
constexpr Vec2 NAME_CARD{300, 66};  // an icon button's name under it

// Both anchors are the same point and the pivot is the middle, so `position` is the offset of the
// square's centre from that point and the side does not stretch with the parent.
RectTransform* Square(const UiKit& kit, RectTransform* parent, const std::string& name, Vec2 anchor,
                      Vec2 position, float side) {
    return kit.Place(parent, name, anchor, anchor, {0.5f, 0.5f}, position, {side, side});
}

// A transparent image that takes the pointer for its rectangle.
UiImage* HitTarget(const UiKit& kit, RectTransform* r) {
    return kit.Image(r, {1, 1, 1, 0}, nullptr, 0, true);
}

// Sprites looked up once in Build and copied into the tile factories, so making a tile needs no
// further lookup.
struct TileLook {
    SpritePtr lock;
    SpritePtr circle;
    SpritePtr more;
};

LevelPanel* MakeLevelTile(const UiKit& kit, const TileLook& look, RectTransform* parent) {
    RectTransform* root =
        kit.Place(parent, "Level", {0, 1}, {0, 1}, {0.5f, 0.5f}, {0, 0}, MenuScreen::TILE, false);
    HitTarget(kit, root);
    auto* button = root->Object().AddComponent<UiButton>();
    RectTransform* panel = kit.Fill(root, "Panel");
    kit.Card(panel, UiKit::PANEL, TILE_CORNERS, LIFT);
    RectTransform* frame = kit.Place(panel, "Frame", {0, 0}, {1, 1}, {0.5f, 0.5f},
                                     {0, (TILE_FOOT - FRAME_INSET) * 0.5f},
                                     {-2 * FRAME_INSET, -TILE_FOOT - FRAME_INSET});
    kit.Image(frame, FRAME, kit.Rounded(), 1.1f);
    RectTransform* box = kit.Fill(frame, "PictureBox", 14);
    UiImage* image = kit.Image(kit.Fill(box, "Picture"), UiKit::WHITE);
    UiText* unavailable =
        kit.Text(kit.Fill(box, "Unavailable"), "Unavailable", 34, UiKit::MUTED, TextAlign::Center);
    unavailable->SetBestFit(18);
    unavailable->Object().SetActive(false);
    // The lock: a dark disc with the lock icon, over the dimmed picture.
    RectTransform* lockRect = Square(kit, frame, "Lock", {0.5f, 0.5f}, {0, 0}, 112);
    UiImage* lock =
        kit.Image(lockRect, {UiKit::INK.r, UiKit::INK.g, UiKit::INK.b, 0.82f}, look.circle);
    kit.Image(Square(kit, lockRect, "Icon", {0.5f, 0.5f}, {0, 2}, ICON), UiKit::WHITE, look.lock);
    // Under the disc, on a pale strip over the dimmed picture: how the picture opens.
    RectTransform* lockedStrip = kit.Place(lockRect, "Words", {0.5f, 0}, {0.5f, 0}, {0.5f, 1},
                                           {0, -10}, {232, 74});
    kit.Image(lockedStrip, {FRAME.r, FRAME.g, FRAME.b, 0.9f}, kit.Rounded(), 0.6f);
    UiText* lockedText = kit.Text(kit.Fill(lockedStrip, "Text", 6), "Watch a video to open", 26,
                                  UiKit::INK, TextAlign::Center);
    lockedText->SetAlignment(TextAlign::Center, TextVerticalAlign::Middle);
    lockedText->SetWrap(true);
    lockedText->SetBestFit(16);
    lock->Object().SetActive(false);
    // The busy mark: three dots on a dark pill in the picture's upper corner, shown while the
    // chosen picture waits for its advertisement.
    RectTransform* busy = kit.Place(frame, "Busy", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {96, 40});
    kit.Image(busy, {UiKit::INK.r, UiKit::INK.g, UiKit::INK.b, 0.82f}, kit.Rounded(), 0.8f);
    for (int i = 0; i < 3; ++i) {
        kit.Image(Square(kit, busy, "Dot" + std::to_string(i), {0.5f, 0.5f},
                         {static_cast<float>(i - 1) * 24, 0}, 14),
                  UiKit::WHITE, look.circle);
    }
    // The foot: a rounded track with the stitched share, and the percentage beside it.
    RectTransform* track =
        kit.Place(panel, "Track", {0, 0}, {1, 0}, {0, 0.5f}, {FRAME_INSET + 6, TILE_FOOT * 0.5f},
                  {-2 * FRAME_INSET - 12 - 104, TRACK_HEIGHT});
    kit.Image(track, FRAME, kit.Rounded(), 0.45f);
    UiImage* mask = kit.Image(kit.Fill(track, "Fill"), {1, 1, 1, 0});
    mask->SetType(UiImage::Type::Filled);
    mask->SetFillOrigin(kit.RightToLeft() ? UiImage::FillOrigin::Right : UiImage::FillOrigin::Left);
    // The thread shows the share the percentage reads: none at "0%", never a sliver.
    kit.RoundedFillOn(kit.Fill(track, "Thread"), mask, UiKit::ROSE, 0.45f)
        ->SetShownAmount([](float amount) {
            return static_cast<float>(LevelPanel::Percent(amount)) / 100.0f;
        });
    RectTransform* percent = kit.Place(panel, "Percent", {1, 0}, {1, 0}, {1, 0.5f},
                                       {-FRAME_INSET, TILE_FOOT * 0.5f}, {100, 50});
    UiText* text = kit.Text(percent, "0%", 36, UiKit::INK, TextAlign::Right, "en", true);

    auto* tile = root->Object().AddComponent<LevelPanel>();
    tile->Wire({.tPanel = panel,
                .progressText = text,
                .progressText2 = nullptr,
                .button = button,
                .image = image,
                .maskProgress = mask,
                .lock = lock,
                .unavailable = unavailable,
                .lockedText = lockedText,
                .busy = busy});
    root->Object().SetActive(true);
    return tile;
}

// Follows the same steps as the level tile and has the same size, so it takes up one ordinary cell
// of the grid. Its label starts empty and is passed to ButtonMore.
ButtonMore* MakeMoreTile(const UiKit& kit, const TileLook& look, RectTransform* parent) {
    RectTransform* root =
        kit.Place(parent, "More", {0, 1}, {0, 1}, {0.5f, 0.5f}, {0, 0}, MenuScreen::TILE, false);
    HitTarget(kit, root);
    auto* button = root->Object().AddComponent<UiButton>();
    RectTransform* panel = kit.Fill(root, "Panel");
    kit.Card(panel, UiKit::SAGE, TILE_CORNERS, LIFT);
    kit.Image(Square(kit, panel, "Icon", {0.5f, 0.6f}, {0, 0}, 128), UiKit::WHITE, look.more);
    // The label's centre is at 76 / 2 + 8 = 46 and its height is 60, so it runs from 16 to 76 and
    // keeps to the foot strip that level tiles have. The icon sits at 60% of the height to make
    // room for it.
    RectTransform* label = kit.Place(panel, "Label", {0, 0}, {1, 0}, {0.5f, 0.5f},
                                     {0, TILE_FOOT * 0.5f + 8}, {-2 * FRAME_INSET, 60});
    UiText* text = kit.Text(label, "", 38, UiKit::WHITE, TextAlign::Center, "en", true);
    text->SetBestFit(20);
    auto* more = root->Object().AddComponent<ButtonMore>();
    more->Wire({.tPanel = panel, .button = button, .text = text});
    root->Object().SetActive(true);
    return more;
}

// Makes one entry of the more-games panel, switched on after its wiring like the tiles. ItemMore
// receives the icon image, which has no sprite yet.
ItemMore* MakeMoreItem(const UiKit& kit, RectTransform* parent) {
    RectTransform* root =
        kit.Place(parent, "Game", {0, 1}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {ITEM, ITEM}, false);
    HitTarget(kit, root);
    auto* button = root->Object().AddComponent<UiButton>();
    // The inset of 8 on each side leaves 200 - 16 = 184 units, the size for which Build resamples
    // the games' icons. Change the two together.
    RectTransform* iconRect = kit.Fill(root, "Icon", 8);
    UiImage* icon = kit.Image(iconRect, UiKit::WHITE, kit.Rounded(), 1.2f);
    auto* item = root->Object().AddComponent<ItemMore>();
    item->Wire({.image = icon, .button = button});
    root->Object().SetActive(true);
    return item;
}

// A grid of more-games entries with its heading, `top` below the card's top.
RectTransform* MoreGroup(const UiKit& kit, RectTransform* card, const std::string& name,
                         const std::string& heading, float top, float height, UiText** text) {
    // The pivot is at the top edge, so -top places the heading's upper side directly; 96 off the
    // width leaves 48 on each side of the card.
    RectTransform* title =
        kit.Place(card, name + "Heading", {0, 1}, {1, 1}, {0.5f, 1}, {0, -top}, {-96, 60});
    *text = kit.Text(title, heading, 40, UiKit::INK, TextAlign::Left, "en", true);
    (*text)->SetBestFit(22);
    // The grid begins 72 below the heading's top: 60 for the heading's height and 12 of space.
    RectTransform* content =
        kit.Place(card, name, {0, 1}, {1, 1}, {0.5f, 1}, {0, -top - 72}, {-96, height});
    auto* grid = content->Object().AddComponent<GridLayout>();
    grid->SetCellSize({ITEM, ITEM});
    grid->SetSpacing({24, 24});
    // Centres the entries across the width and keeps them at the top, so a group with few games
    // does not hang to the left.
    grid->SetChildAlignment({0.5f, 1});
    return content;
}

}  // namespace

std::vector<CollectionCards::Entry> MenuScreen::CollectionEntries(
    const std::string& assetsPath, const std::vector<std::string>& folders) {
    const CollectionCards index = CollectionCards::Read(assetsPath + "/collections/index.json");
    std::vector<CollectionCards::Entry> entries;
    entries.reserve(folders.size());
    for (const std::string& folder : folders) {
        entries.push_back(index.Find(folder));
    }
    return entries;
}

MenuScreen::Parts MenuScreen::Build(Scene& scene, Canvas& canvas, SpriteAtlas& atlas,
                                    const std::string& assetsPath, const Content& content) {
    (void)scene;
    const float scale = canvas.ScaleFactor();
    auto kit = std::make_shared<UiKit>(atlas, assetsPath + "/ui/icons",
                                       UiKit::Sizes{ICON * scale, 112 * scale, 56 * scale});
    kit->AddIcon("more_games", 128 * scale, "more_games_large");
    // The covers and the games' icons, resampled to about the size they are drawn at.
    std::vector<SpritePtr> covers;
    for (const CollectionCards::Entry& entry : content.collections) {
        SpritePtr cover;
        if (!entry.cover.empty()) {
            if (auto picture = Resources::LoadPicture(assetsPath + "/" + entry.cover)) {
                const int px = std::max(8, static_cast<int>(COVER * scale));
                cover = kit->Add(UiKit::Resampled(*picture, px, px, "cover-" + entry.folder));
            }
        }
        covers.push_back(cover);
    }
    auto gameIcons = [&](const std::vector<MoreGamesFile::Entry>& games) {
        std::vector<MyGameDefault> apps;
        for (const MoreGamesFile::Entry& game : games) {
            MyGameDefault app;
            app.AppId = game.appId;
            if (!game.icon.empty() && game.icon.find("..") == std::string::npos) {
                if (auto picture = Resources::LoadPicture(assetsPath + "/" + game.icon)) {
                    const int px = std::max(8, static_cast<int>((ITEM - 16) * scale));
                    app.Image = kit->Add(UiKit::Resampled(*picture, px, px, "game-" + game.appId));
                }
            }
            apps.push_back(std::move(app));
        }
        return apps;
    };
    std::vector<MyGameDefault> series = gameIcons(content.games.series);
    std::vector<MyGameDefault> other = gameIcons(content.games.other);
    kit->Build();
    const UiKit& k = *kit;

    Parts parts;
    parts.kit = kit;
    MenuPanel::Wiring& w = parts.menu;
    RectTransform* canvasRect = RectTransform::Find(canvas.Object());
    w.tCanvas = canvasRect;

    // The menu's own object stays on; its root is what the screen state switches.
    RectTransform* holder = RectTransform::Create(&canvas.Object(), "Menu");
    holder->StretchToParent();
    parts.menuObject = &holder->Object();
    RectTransform* root = k.Fill(holder, "MenuPanel");
    w.tPanel = root;
    w.canvasGroup = root->Object().AddComponent<CanvasGroup>();
    RectTransform* gate = k.Fill(root, "Gate");
    w.inputGate = gate->Object().AddComponent<CanvasGroup>();

    // A linen wash over the cloth, so the tiles read calmly on it.
    k.Image(k.Fill(gate, "Wash"), {UiKit::LINEN.r, UiKit::LINEN.g, UiKit::LINEN.b, WASH_ALPHA});
    // The tile grid: the whole canvas below the bar; the cloth shows between the tiles.
    RectTransform* levels =
        k.Place(gate, "LevelScrollView", {0, 0}, {1, 1}, {0.5f, 0.5f},
                {0, -MenuLayout::BAR_HEIGHT * 0.5f}, {0, -MenuLayout::BAR_HEIGHT});
    HitTarget(k, levels);
    auto* levelScroll = levels->Object().AddComponent<ScrollView>();
    RectTransform* grid =
        k.Place(levels, "Levels", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {-2 * GRID_SIDE, 0});
    auto* layout = grid->Object().AddComponent<GridLayout>();
    layout->SetCellSize(TILE);
    layout->SetSpacing(TILE_SPACING);
    layout->SetChildAlignment({0.5f, 1});
    layout->SetFullRows(true);  // a short collection starts at the reading side like the others
    grid->Object().AddComponent<ContentSizeFitter>(ContentSizeFitter::Fit::Unconstrained,
                                                   ContentSizeFitter::Fit::PreferredSize);
    levelScroll->SetContent(grid);
    levelScroll->SetVertical(true);
    levelScroll->SetHorizontal(false);
    // A notch moves a third of a row of tiles, gliding evenly as the board's zoom does.
    levelScroll->SetWheelStep((TILE.y + TILE_SPACING.y) / WHEEL_NOTCHES_PER_ROW);
    levelScroll->SetWheelGlide(WHEEL_GLIDE);
    w.tLevelScrollView = levels;
    w.levelScroll = levelScroll;
    w.tContent = grid;
    w.gridLayout = layout;

    // The collections drawer: a cream strip of tabs under the bar.
    RectTransform* drawer =
        k.Place(gate, "CollectionScrollView", {0, 1}, {1, 1}, {0.5f, 0.5f},
                {0, MenuLayout::COLLECTION_HEIGHT * 0.5f}, {0, MenuLayout::COLLECTION_HEIGHT});
    k.Image(drawer, {UiKit::PANEL.r, UiKit::PANEL.g, UiKit::PANEL.b, 0.97f}, nullptr, 0, true);
    k.Image(k.Place(drawer, "Rule", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 3}),
            {UiKit::SHADOW.r, UiKit::SHADOW.g, UiKit::SHADOW.b, 0.3f});
    RectTransform* strip = k.Fill(drawer, "Strip");
    HitTarget(k, strip);
    auto* stripScroll = strip->Object().AddComponent<ScrollView>();
    stripScroll->SetHorizontal(true);
    stripScroll->SetVertical(false);
    RectTransform* tabs = RectTransform::Create(&strip->Object(), "Tabs");
    tabs->SetAnchors({0, 0}, {0, 1});
    tabs->SetPivot({0, 0.5f});
    tabs->SetAnchoredPosition({0, 0});
    tabs->SetSizeDelta({0, 0});
    auto* tabGrid = tabs->Object().AddComponent<GridLayout>();
    tabGrid->SetCellSize(TAB);
    tabGrid->SetSpacing({MenuLayout::TAB_STEP - TAB.x, 0});
    tabGrid->SetConstraint(GridLayout::Constraint::FixedRowCount, 1);
    tabGrid->SetChildAlignment({0, 0.5f});
    const float padY = (MenuLayout::COLLECTION_HEIGHT - TAB.y) * 0.5f;
    tabGrid->SetPadding({MenuLayout::STRIP_END_MARGIN, MenuLayout::STRIP_END_MARGIN, padY, padY});
    tabs->Object().AddComponent<ContentSizeFitter>(ContentSizeFitter::Fit::PreferredSize,
                                                   ContentSizeFitter::Fit::Unconstrained);
    stripScroll->SetContent(tabs);
    w.tCollectionScrollView = drawer;
    w.collectionsScroll = strip;
    w.collectionsContent = tabs;
    for (size_t i = 0; i < content.collections.size(); ++i) {
        const CollectionCards::Entry& entry = content.collections[i];
        RectTransform* tab =
            k.Place(tabs, "Tab" + std::to_string(i), {0, 1}, {0, 1}, {0.5f, 0.5f}, {0, 0}, TAB);
        HitTarget(k, tab);
        auto* button = tab->Object().AddComponent<UiButton>();
        auto* group = tab->Object().AddComponent<CanvasGroup>();
        RectTransform* panel = k.Fill(tab, "Panel");
        k.Card(panel, UiKit::WHITE, TILE_CORNERS, 4);
        // A collection without a cover picture (My pictures) shows the import's icon.
        const bool own = !covers[i];
        k.Image(Square(k, panel, "Cover", {0.5f, 1}, {0, -12 - COVER * (own ? 0.4f : 0.5f)},
                       own ? COVER * 0.8f : COVER),
                own ? UiKit::MUSTARD : UiKit::WHITE, own ? k.Icon("my_pictures") : covers[i]);
        RectTransform* name = k.Place(panel, "Name", {0, 0}, {1, 0}, {0.5f, 0}, {0, 6}, {-24, 50});
        UiText* nameText = k.Text(name, entry.name, 32, UiKit::INK, TextAlign::Center, "en", true);
        nameText->SetBestFit(18);
        if (!entry.nameKey.empty()) {
            parts.texts.emplace_back(nameText, entry.nameKey);
        }
        auto* tabPanel = tab->Object().AddComponent<CollectionPanel>();
        parts.tabs.push_back(tabPanel);
        parts.tabWiring.push_back({.index = static_cast<int>(i),
                                   .animationController = nullptr,
                                   .menuPanel = nullptr,
                                   .tPanel = panel,
                                   .canvasGroup = group,
                                   .button = button});
    }

    // The tint behind the options panel, and the panel, which slides down from behind the bar.
    RectTransform* tint = k.Fill(gate, "TintOptions");
    w.tintOptions = k.Image(tint, TINT, nullptr, 0, true);
    w.tintOptionsButton = tint->Object().AddComponent<UiButton>();
    RectTransform* options =
        k.Place(gate, "OptionsPanel", {1, 1}, {1, 1}, {1, 0}, {-GRID_SIDE, 0}, OPTIONS);
    k.Card(options, UiKit::PANEL, 2.2f, 10);
    HitTarget(k, options);
    options->Object().AddComponent<UiPointerAbsorber>();
    w.tOptionsPanel = options;
    constexpr size_t OPTION_COUNT = 4;
    constexpr float GAP = (OPTIONS.x - OPTION_COUNT * OPTION_BUTTON) / (OPTION_COUNT + 1);
    const float step = GAP + OPTION_BUTTON;
    const float first = GAP + OPTION_BUTTON * 0.5f;
    struct Option {
        const char* name;
        const char* icon;
        Color face;
        MyButton** out;
    };
    const Option optionButtons[OPTION_COUNT] = {
        {"ButtonMyPictures", "my_pictures", UiKit::MUSTARD, &w.buttonMyPictures},
        {"ButtonHelp", "help", UiKit::SAGE, &w.buttonHelp},
                                    {"ButtonSettings", "settings", UiKit::INK, &w.buttonSettings},
                                    {"ButtonExit", "exit", UiKit::ROSE, &w.buttonExit}};
    for (size_t i = 0; i < OPTION_COUNT; ++i) {
        const Option& o = optionButtons[i];
        RectTransform* r =
            Square(k, options, o.name, {0, 0},
                   {first + step * static_cast<float>(i), OPTIONS_BAND * 0.5f}, OPTION_BUTTON);
        *o.out = k.IconButton(r, o.icon, DialogLook::Round(o.face, 72)).button;
        parts.buttons.push_back(*o.out);
    }

    // The icon buttons' names, under each while the pointer rests on it.
    auto nameCard = [&](MyButton* button, const char* name, std::string_view key) {
        if (button == nullptr) {
            return;
        }
        RectTransform* card = k.Place(gate, std::string("Name") + name, {0.5f, 0.5f},
                                      {0.5f, 0.5f}, {0.5f, 1}, {0, 0}, NAME_CARD, false);
        k.Card(card, UiKit::INK, 1.6f, 0);
        card->Object().AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
        UiText* text = k.Text(k.Fill(card, "Text", 10), name, 30, UiKit::WHITE, TextAlign::Center,
                              "en", true);
        text->SetAlignment(TextAlign::Center, TextVerticalAlign::Middle);
        text->SetBestFit(18);
        parts.texts.emplace_back(text, std::string(key));
        button->Object().AddComponent<Tooltip>()->Wire(card, gate, 12);
    };

    // The top bar: collections on the left, options on the right, the title between.
    RectTransform* bar = k.Place(gate, "Bar", {0, 1}, {1, 1}, {0.5f, 0.5f},
                                 {0, -MenuLayout::BAR_HEIGHT * 0.5f}, {0, MenuLayout::BAR_HEIGHT});
    k.Image(bar, UiKit::PANEL, nullptr, 0, true);
    k.Image(k.Place(bar, "Rule", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 4}),
            {UiKit::SHADOW.r, UiKit::SHADOW.g, UiKit::SHADOW.b, 0.35f});
    w.tBar = bar;
    RectTransform* collections =
        Square(k, bar, "ButtonCollections", {0, 0}, {EDGE, MenuLayout::BAR_HEIGHT * 0.5f}, BUTTON);
    UiKit::Button collectionsButton = k.IconButton(collections, "arrow_down", DialogLook::Round(UiKit::SAGE));
    w.buttonCollections = collectionsButton.button;
    w.imageButtonArrow = collectionsButton.icon;
    w.spriteArrowUp = k.Icon("arrow_up");
    w.spriteArrowDown = k.Icon("arrow_down");
    RectTransform* optionsButton =
        Square(k, bar, "ButtonOptions", {1, 0}, {-EDGE, MenuLayout::BAR_HEIGHT * 0.5f}, BUTTON);
    w.buttonOptions = k.IconButton(optionsButton, "options", DialogLook::Round(UiKit::ROSE)).button;
    parts.buttons.push_back(w.buttonCollections);
    parts.buttons.push_back(w.buttonOptions);
    nameCard(w.buttonCollections, "Collections", Texts::MENU_COLLECTIONS);
    nameCard(w.buttonHelp, "How to play", Texts::OPTIONS_HELP);
    nameCard(w.buttonSettings, "Settings", Texts::OPTIONS_SETTINGS);
    nameCard(w.buttonExit, "Exit", Texts::OPTIONS_EXIT);
    nameCard(w.buttonMyPictures, "My pictures", Texts::COLLECTION_MY_PICTURES);
    RectTransform* title =
        k.Place(gate, "Title", {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {0, -64}, {580, 100});
    // The game's name as the chosen language's title picture (the localization shows it).
    parts.titleImage = k.Image(title, UiKit::WHITE);
    w.tTitle = title;

    // The message when no rewarded advertisement can be shown.
    RectTransform* error = k.Place(gate, "ErrorText", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                                   {0, 0}, {780, 210}, false);
    k.Card(error, UiKit::INK, 2.2f, 10);
    RectTransform* errorLine = k.Fill(error, "Text", 36);
    UiText* errorText = k.Text(errorLine, "No video to watch right now. Please try again later.",
                               40, UiKit::WHITE, TextAlign::Center);
    errorText->SetWrap(true);
    errorText->SetBestFit(24);
    parts.texts.emplace_back(errorText, std::string(Texts::MENU_ERROR_REWARDED));
    // It stands over the tiles for a moment: taps go through it to them.
    error->Object().AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
    w.errorText = error;
    w.errorMessage = errorText;

    // The cover until the layout is computed.
    w.imageMenu = k.Image(k.Fill(root, "Cover"), UiKit::LINEN, nullptr, 0, true);

    const TileLook look{k.Icon("lock"), k.Icon("circle"), k.Icon("more_games_large")};
    std::shared_ptr<const UiKit> shared = kit;
    w.templateLevelPanel = [shared, look](RectTransform* parent) {
        return MakeLevelTile(*shared, look, parent);
    };
    w.templateButtonMore = [shared, look](RectTransform* parent) {
        return MakeMoreTile(*shared, look, parent);
    };

    // The more-games panel: a tint, a cream box with the two groups and a back button.
    RectTransform* moreHolder = RectTransform::Create(&canvas.Object(), "More");
    moreHolder->StretchToParent();
    parts.moreObject = &moreHolder->Object();
    MorePanel::Wiring& m = parts.more;
    RectTransform* moreRoot = k.Fill(moreHolder, "MorePanel");
    m.tPanel = moreRoot;
    m.canvasGroup = moreRoot->Object().AddComponent<CanvasGroup>();
    k.Image(moreRoot, MORE_TINT, nullptr, 0, true);
    parts.moreTint = moreRoot->Object().AddComponent<UiButton>();
    RectTransform* box =
        k.Place(moreRoot, "Box", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {920, 1240});
    k.Card(box, UiKit::PANEL, 2.2f, 12);
    HitTarget(k, box);
    box->Object().AddComponent<UiPointerAbsorber>();
    m.insidePanel = box;
    RectTransform* back = Square(k, box, "ButtonBack", {0, 1}, {EDGE + 20, -EDGE - 20}, BUTTON);
    m.backButton = k.IconButton(back, "back", DialogLook::Round(UiKit::INK)).button;
    parts.buttons.push_back(m.backButton);
    RectTransform* heading = k.Place(box, "Title", {0, 1}, {1, 1}, {0.5f, 0.5f}, {0, -EDGE - 20},
                                     {-2 * (EDGE + 20 + BUTTON * 0.5f + 16), 90});
    UiText* moreTitle =
        k.Text(heading, "More games", 52, UiKit::INK, TextAlign::Center, "en", true);
    moreTitle->SetBestFit(28);
    parts.texts.emplace_back(moreTitle, std::string(Texts::MORE_TITLE));
    UiText* seriesHeading = nullptr;
    UiText* otherHeading = nullptr;
    m.tContentSeries =
        MoreGroup(k, box, "Series", "From the makers of Stitchbook", 190, 420, &seriesHeading);
    m.tContentOther = MoreGroup(k, box, "Other", "More to play", 700, 420, &otherHeading);
    parts.texts.emplace_back(seriesHeading, std::string(Texts::MORE_SERIES));
    parts.texts.emplace_back(otherHeading, std::string(Texts::MORE_OTHER));
    m.templateItem = [shared](RectTransform* parent) { return MakeMoreItem(*shared, parent); };
    m.seriesApps = std::move(series);
    m.otherApps = std::move(other);
    moreRoot->Object().SetActive(false);
    return parts;
}

// Completes the wiring that Build began and hands it out. Call it with the Parts that Build
// returned, once the controllers exist.
void MenuScreen::Connect(Parts& parts, const Controllers& c) {
    // Works on a copy, so the controllers go to the panel and parts.menu stays as Build left it.
    // The same is done for the more-games panel and for each tab.
    MenuPanel::Wiring w = parts.menu;
    w.modelController = c.modelController;
    w.adsController = c.adsController;
    w.localizationController = c.localizationController;
    w.animationController = c.animationController;
    w.canvasController = c.canvasController;
    w.morePanel = c.morePanel;
    // The tab list is handed over as a whole here, while the tabs themselves get their own wiring
    // further down.
    w.collections = parts.tabs;
    // Without a menu panel this step is skipped, but the tabs and buttons below are still wired;
    // the tabs then simply hold a null menu panel.
    if (c.menuPanel) {
        c.menuPanel->Wire(w);
    }
    MorePanel::Wiring m = parts.more;
    m.localizationController = c.localizationController;
    m.animationController = c.animationController;
    if (c.morePanel) {
        c.morePanel->Wire(m);
    }
    for (size_t i = 0; i < parts.tabs.size(); ++i) {
        // Relies on both lists having the same length and order, which Build ensures by adding to
        // them in the same pass.
        CollectionPanel::Wiring tab = parts.tabWiring[i];
        tab.menuPanel = c.menuPanel;
        tab.animationController = c.animationController;
        parts.tabs[i]->Wire(tab);
    }
    // Covers the four option buttons, the two on the bar and the more-games panel's back button.
    // Tabs and tiles use plain UiButtons, which their own components receive.
    for (MyButton* button : parts.buttons) {
        button->Wire(c.animationController, nullptr);
    }
}
