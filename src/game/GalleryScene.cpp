#include "game/GalleryScene.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/EventManager.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/services/Platform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiText.h"
#include "game/GalleryScreen.h"
#include "game/UiKit.h"
#include "input/MainCamera.h"
#include "screens/AudioController.h"
#include "screens/Confetti.h"
#include "uikit/AnimationController.h"
#include "uikit/MyButton.h"

// Each entry holds a language code, the language's own name and the sentence. The code is compared
// with the device language to mark its row, so it has to be spelled the way Platform::LanguageCode
// returns it. The array size is fixed at 16, so a new language needs the count changed here and in
// the declaration, as well as in the panel's title.
const std::array<GalleryScene::Sample, 16> GalleryScene::SAMPLES{{
    {"en", "English", "Every little stitch counts."},
    {"ru", "Русский", "Каждый стежок на счету."},
    {"tr", "Türkçe", "Her ilmek önemlidir."},
    {"zh", "中文", "每一针都很重要。"},
    {"es", "Español", "Cada puntada cuenta."},
    {"hi", "हिन्दी", "हर टाँका मायने रखता है।"},
    {"bn", "বাংলা", "প্রতিটি ফোঁড় গুরুত্বপূর্ণ।"},
    {"pt", "Português", "Cada ponto conta."},
    {"ja", "日本語", "ひと針ひと針が大切です。"},
    {"ko", "한국어", "한 땀 한 땀이 소중해요."},
    {"fr", "Français", "Chaque point compte."},
    {"de", "Deutsch", "Jeder Stich zählt."},
    {"ms", "Bahasa Melayu", "Setiap jahitan bermakna."},
    {"vi", "Tiếng Việt", "Mỗi mũi khâu đều quý giá."},
    {"it", "Italiano", "Ogni punto conta."},
    {"ar", "العربية", "كل غرزة لها قيمة."},
}};

namespace {

// Sizes of the page, in canvas units.
constexpr float PAD = 20;           // inside a panel
// The subtitle's band ends at 48 + 22 = 70, which leaves 14 before a panel's own content.
constexpr float SECTION_TOP = 84;   // below a panel's title and subtitle
constexpr float BUTTON = 76;        // the icon buttons
constexpr float ICON = 48;          // the icons on them: 3 pixels a stitch
constexpr float ROW_HEIGHT = 34;    // one language
constexpr float TILE = 100;         // one picture tile
constexpr float TILE_PICTURE = 78;  // the room for its picture
// Three rows need 12 + 3 * 100 + 2 * 12 = 336, so the third is cut by 4 units at the start.
constexpr float TILES_VIEW = 332;   // the visible part of the tile grid

// The pictures shown as tiles: a few from several collections.
struct TilePick {
    // The folder's name under the assets' collections, then a run of numbered files: first 1 and
    // count 5 mean 1.png to 5.png.
    const char* collection;
    int first, count;
};
// These runs add up to 23 pictures; files that cannot be loaded are left out of the grid.
constexpr TilePick TILE_PICKS[] = {{"03-animals", 1, 5},       {"04-sea-life", 1, 4},
                                   {"06-fruit-and-veg", 1, 4}, {"07-treats", 1, 3},
                                   {"08-garden", 1, 3},        {"13-fantasy", 1, 4}};

// Twisted embroidery floss, white so that a fill can tint it: diagonal strands with a light
// crest and a shaded underside.
Texture FlossTexture() {
    Texture t;
    t.name = "floss";
    t.width = 128;
    t.height = 16;
    t.pixels.resize(static_cast<size_t>(t.width * t.height));
    for (int y = 0; y < t.height; ++y) {
        // Taken at the row's middle, so it runs from 0.03 to 0.97. The sine below then peaks
        // halfway up and falls to about 0.80 at the edges, which makes the thread look round.
        float across = (static_cast<float>(y) + 0.5f) / static_cast<float>(t.height);  // 0 bottom
        float round = 0.78f + 0.22f * std::sin(across * 3.14159265f);
        for (int x = 0; x < t.width; ++x) {
            // The wave repeats every 8 pixels, and 128 holds exactly 16 of them, so the pattern
            // meets itself at the left and right ends. Each row shifts it by 1.4 pixels, which
            // slants the strands.
            float twist =
                0.5f + 0.5f * std::sin((static_cast<float>(x) + 1.4f * static_cast<float>(y)) *
                                       (2 * 3.14159265f / 8));
            // The brightness lands between about 0.69 and 1, so a tint keeps most of its strength
            // even in the grooves.
            float v = std::clamp(round * (0.86f + 0.14f * twist), 0.0f, 1.0f);
            t.pixels[static_cast<size_t>(y * t.width + x)] = {v, v, v, 1};
        }
    }
    return t;
}

// The shared kit with the gallery's own pieces: bands and panels of the page's layout, and the
// elements it logs.
struct Kit : UiKit {
    using UiKit::UiKit;
    // Gathered while the page is built and moved into the screen's wiring at the end, so a Probe
    // call after that move would be lost.
    std::vector<GalleryScreen::Probe> probes;

    // A full-width band of a panel, `top` below its top edge, inset by the panel padding.
    RectTransform* Band(RectTransform* panel, const std::string& name, float top, float height,
                        float inset = PAD) const {
        // The band stretches with the panel, so its width is given as a difference: with an inset
        // of 20, a panel 400 wide gets a band of 360. The top is negated because offsets grow
        // upwards.
        return Place(panel, name, {0, 1}, {1, 1}, {0.5f, 1}, {0, -top}, {-2 * inset, height});
    }
    // A panel with its title and subtitle; the caller places it on the page.
    RectTransform* Panel(RectTransform* content, const std::string& name, const std::string& title,
                         const std::string& subtitle) const {
        // Gets no size or position here; the panel's rect and height go into a section for the
        // screen instead.
        RectTransform* panel = RectTransform::Create(&content->Object(), name);
        Card(panel, GalleryScene::PANEL, 0.75f, 4);
        Text(Band(panel, "Title", 18, 30), title, 22, GalleryScene::INK, TextAlign::Left, "en",
             true);
        Text(Band(panel, "Subtitle", 48, 22), subtitle, 15, GalleryScene::MUTED, TextAlign::Left);
        return panel;
    }
    // A rounded icon button of the page; `face` and `icon` report its images.
    MyButton* PageButton(RectTransform* r, const std::string& icon, Color faceColor,
                         Color iconColor, UiImage** face = nullptr, UiImage** iconImage = nullptr,
                         float lift = 3) const {
        // Puts the page's fixed icon size and the given colours into the shared button look. The
        // two image pointers are optional outputs for callers that recolour or swap the images
        // later; an empty icon name is used for buttons that draw their own content.
        ButtonLook look;
        look.face = faceColor;
        look.icon = iconColor;
        look.iconSize = ICON;
        look.lift = lift;
        Button b = IconButton(r, icon, look);
        if (face) {
            *face = b.face;
        }
        if (iconImage) {
            *iconImage = b.icon;
        }
        return b.button;
    }
    // Stores the rect's pointer, not its present geometry, so what is read from it later reflects
    // the finished layout.
    void Probe(const std::string& name, RectTransform* r) { probes.push_back({name, r}); }
};

// A labelled cell of a button row: the button on top, its label under it.
RectTransform* ButtonCell(const Kit& kit, RectTransform* row, const std::string& name, float x,
                          const std::string& label, UiText** labelText = nullptr) {
    // x is a share of the row's width, so four cells sit at 0.125, 0.375, 0.625 and 0.875. The
    // button takes 4 to 80 of the cell's 112 and the label 90 to 112. What comes back is the
    // button's rect, not the cell's, ready for PageButton and for a probe.
    RectTransform* cell = kit.At(row, name, x, 0, {110, 112});
    UiText* text = kit.Text(kit.Place(cell, "Label", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 22}),
                            label, 15, GalleryScene::MUTED, TextAlign::Center);
    if (labelText) {
        *labelText = text;
    }
    return kit.At(cell, "Button", 0.5f, 4, {BUTTON, BUTTON});
}

// The gallery's palette and samples, as its builders below use them.
constexpr Color LINEN = GalleryScene::LINEN;
constexpr Color PANEL = GalleryScene::PANEL;
constexpr Color SHADOW = GalleryScene::SHADOW;
constexpr Color INSET = GalleryScene::INSET;
constexpr Color INK = GalleryScene::INK;
constexpr Color MUTED = GalleryScene::MUTED;
constexpr Color ROSE = GalleryScene::ROSE;
constexpr Color SAGE = GalleryScene::SAGE;
constexpr Color MUSTARD = GalleryScene::MUSTARD;
constexpr Color ROSE_PALE = GalleryScene::ROSE_PALE;
constexpr Color WHITE = GalleryScene::WHITE;
using Sample = GalleryScene::Sample;
const auto& SAMPLES = GalleryScene::SAMPLES;

// A picture of the tile grid, in the tiles' atlas, with its size in pixels.
struct TilePicture {
    SpritePtr sprite;
    Vec2 size;
};

// The tile grid's pictures, from the shipped collections, into `atlas`.
std::vector<TilePicture> LoadTilePictures(SpriteAtlas& atlas, const std::string& assets) {
    std::vector<TilePicture> pictures;
    for (const TilePick& pick : TILE_PICKS) {
        for (int n = pick.first; n < pick.first + pick.count; ++n) {
            std::string path = FormatText("{0}/collections/{1}/{2}.png",
                                          {assets, pick.collection, std::to_string(n)});
            if (auto picture = Resources::LoadPicture(path)) {
                pictures.push_back(
                    {atlas.Add(*picture),
                     {static_cast<float>(picture->width), static_cast<float>(picture->height)}});
            }
        }
    }
    return pictures;
}

// The page: linen behind everything, then the scrolling content.
void BuildPage(Kit& kit, GalleryScreen::Wiring& w, Canvas* canvas, bool rightToLeft) {
    RectTransform* root = canvas->Rect();
    RectTransform* linenRect = RectTransform::Create(&root->Object(), "Linen");
    linenRect->StretchToParent();
    w.linen = kit.Image(linenRect, LINEN);
    w.linenColor = LINEN;
    RectTransform* pageRect = RectTransform::Create(&root->Object(), "Page");
    pageRect->StretchToParent();
    kit.Image(pageRect, {1, 1, 1, 0}, nullptr, 0, true);  // takes the drags between the panels
    w.page = pageRect->Object().AddComponent<ScrollView>();
    w.content = RectTransform::Create(&pageRect->Object(), "Content");
    w.page->SetContent(w.content);
    w.canvas = canvas;
    w.rightToLeft = rightToLeft;
    kit.Probe("page", pageRect);
}

// The page's header: the game's badge, the title and the language shown.
void BuildHeader(Kit& kit, GalleryScreen::Wiring& w, const std::string& language) {
    RectTransform* header = RectTransform::Create(&w.content->Object(), "Header");
    kit.Card(header, PANEL, 0.75f, 4);
    RectTransform* badge =
        kit.Place(header, "Badge", {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {PAD, 0}, {60, 60});
    kit.Image(badge, ROSE, kit.Icon("circle"));
    kit.Image(kit.Fill(badge, "Icon", 12), WHITE, kit.Icon("pen"));
    RectTransform* titles = kit.Place(header, "Titles", {0, 0}, {1, 1}, {0, 0.5f},
                                      {PAD + 60 + 16, 0}, {-(PAD + 60 + 16) - 100, 0});
    kit.Text(kit.Place(titles, "Title", {0, 0.5f}, {1, 0.5f}, {0.5f, 0}, {0, 0}, {0, 36}),
             "Stitchbook gallery", 27, INK, TextAlign::Left, "en", true);
    kit.Text(kit.Place(titles, "Subtitle", {0, 0.5f}, {1, 0.5f}, {0.5f, 1}, {0, -2}, {0, 22}),
             "Every widget of the interface toolkit", 15, MUTED, TextAlign::Left);
    RectTransform* chip =
        kit.Place(header, "Language", {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-PAD, 0}, {64, 30});
    kit.Image(chip, ROSE_PALE, kit.Rounded(), 0.7f);
    std::string code = language;
    std::transform(code.begin(), code.end(), code.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    kit.Text(kit.Fill(chip, "Code"), code, 15, ROSE, TextAlign::Center, "en", true);
    w.header = {"top", header, 100, 0};
}

// Buttons: the four looks, then live ones.
void BuildButtons(Kit& kit, GalleryScreen::Wiring& w) {
    RectTransform* panel = kit.Panel(w.content, "Buttons", "Buttons",
                                     "They grow under the pointer and give way when pressed");
    RectTransform* samples = kit.Band(panel, "Samples", SECTION_TOP, 112);
    // The samples only show their looks: no pointer reaches them.
    auto* frozen = samples->Object().AddComponent<CanvasGroup>();
    frozen->SetBlocksRaycasts(false);
    const char* looks[4][2] = {{"rest", "Rest"},
                               {"highlighted", "Highlighted"},
                               {"pressed", "Pressed"},
                               {"disabled", "Disabled"}};
    const char* icons[4] = {"pen", "hand", "zoom_in", "settings"};
    for (int i = 0; i < 4; ++i) {
        RectTransform* button = ButtonCell(kit, samples, std::string("Sample-") + looks[i][0],
                                           (static_cast<float>(i) + 0.5f) / 4, looks[i][1]);
        // The disabled one is see-through: flat, so no shadow shows through it.
        kit.PageButton(button, icons[i], ROSE, WHITE, nullptr, nullptr, i == 3 ? 0.0f : 3.0f);
        kit.Probe(std::string("sample-") + looks[i][0], button);
        if (i == 1) {
            w.highlightedSample = button;
        } else if (i == 2) {
            w.pressedSample = button;
        } else if (i == 3) {
            auto* off = button->Object().AddComponent<CanvasGroup>();
            off->SetAlpha(0.4f);
            off->SetInteractable(false);
            off->SetBlocksRaycasts(false);
        }
    }
    kit.Image(kit.Band(panel, "Rule", SECTION_TOP + 124, 2), INSET);
    kit.Text(kit.Band(panel, "TryThem", SECTION_TOP + 134, 22), "Try them", 15, MUTED,
             TextAlign::Left, "en", true);
    RectTransform* live = kit.Band(panel, "Live", SECTION_TOP + 162, 112);
    RectTransform* pen = ButtonCell(kit, live, "Pen", 0.125f, "Pen");
    w.pen = kit.PageButton(pen, "pen", ROSE, WHITE, &w.penFace, &w.penIcon);
    RectTransform* hand = ButtonCell(kit, live, "Hand", 0.375f, "Hand");
    w.hand = kit.PageButton(hand, "hand", ROSE, WHITE, &w.handFace, &w.handIcon);
    w.selectedFace = ROSE;
    w.selectedIcon = WHITE;
    w.idleFace = ROSE_PALE;
    w.idleIcon = ROSE;
    RectTransform* sound = ButtonCell(kit, live, "Sound", 0.625f, "Sound");
    w.sound = kit.PageButton(sound, "sound_on", SAGE, WHITE, nullptr, &w.soundIcon);
    w.soundOn = kit.Icon("sound_on");
    w.soundOff = kit.Icon("sound_off");
    RectTransform* counter = ButtonCell(kit, live, "Counter", 0.875f, "Tap count");
    w.counter = kit.PageButton(counter, "", MUSTARD, WHITE);
    w.counterText =
        kit.Text(kit.Fill(counter, "Count"), "0", 30, WHITE, TextAlign::Center, "en", true);
    kit.Probe("pen", pen);
    kit.Probe("hand", hand);
    kit.Probe("sound", sound);
    kit.Probe("counter", counter);
    w.sections.push_back({"buttons", panel, SECTION_TOP + 162 + 112 + 16, 0});
}

// Texts in every language.
void BuildTexts(Kit& kit, GalleryScreen::Wiring& w, const std::string& language, bool rightToLeft) {
    RectTransform* panel = kit.Panel(w.content, "Texts", "Sixteen languages",
                                     "One sentence in each; Arabic reads from right to left");
    float top = SECTION_TOP;
    for (const Sample& s : SAMPLES) {
        RectTransform* row = kit.Band(panel, std::string("Row-") + s.code, top, ROW_HEIGHT);
        if (s.code == language) {
            kit.Image(kit.Place(row, "Current", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {12, 2}),
                      ROSE_PALE, kit.Rounded(), 0.5f);
        }
        RectTransform* chip =
            kit.Place(row, "Code", {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {40, 24});
        kit.Image(chip, s.code == language ? ROSE : ROSE_PALE, kit.Rounded(), 0.55f);
        std::string code = s.code;
        std::transform(code.begin(), code.end(), code.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        kit.Text(kit.Fill(chip, "Text"), code, 12, s.code == language ? WHITE : ROSE,
                 TextAlign::Center, "en", true);
        RectTransform* sentence =
            kit.Place(row, "Sentence", {0, 0}, {1, 1}, {0, 0.5f}, {52, 0}, {-52 - 118, 0});
        UiText* text = kit.Text(sentence, s.sentence, 19, INK, TextAlign::Left, s.code);
        if (!rightToLeft) {
            // Each sentence starts on its own reading side: Arabic hugs the right edge. On
            // a mirrored page every row hugs the right edge anyway.
            TextStyle style = text->Style();
            style.rtlAware = true;
            text->SetStyle(style);
        }
        kit.Text(kit.Place(row, "Name", {1, 0}, {1, 1}, {1, 0.5f}, {0, 0}, {110, 0}), s.name, 13,
                 MUTED, TextAlign::Right, s.code);
        kit.Probe(std::string("text-") + s.code, sentence);
        top += ROW_HEIGHT;
    }
    w.sections.push_back({"texts", panel, top + 14, 0});
}

// Tiles in a scroll view.
void BuildTiles(Kit& kit, GalleryScreen::Wiring& w, const std::vector<TilePicture>& pictures,
                bool rightToLeft) {
    RectTransform* panel = kit.Panel(w.content, "Tiles", "Picture tiles",
                                     "A grid in a scroll view; the pixels stay crisp");
    RectTransform* view = kit.Band(panel, "View", SECTION_TOP, TILES_VIEW);
    kit.Image(view, INSET, kit.Rounded(), 0.6f, true);
    auto* scroll = view->Object().AddComponent<ScrollView>();
    RectTransform* grid = kit.Place(view, "Grid", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0});
    auto* layout = grid->Object().AddComponent<GridLayout>();
    layout->SetCellSize({TILE, TILE});
    layout->SetSpacing({12, 12});
    layout->SetPadding({12, 12, 12, 12});
    layout->SetChildAlignment({0.5f, 1});
    layout->SetStartCorner(rightToLeft ? GridLayout::Corner::UpperRight
                                       : GridLayout::Corner::UpperLeft);
    grid->Object().AddComponent<ContentSizeFitter>(ContentSizeFitter::Fit::Unconstrained,
                                                   ContentSizeFitter::Fit::PreferredSize);
    scroll->SetContent(grid);
    w.tileGrid = layout;
    w.tileSize = TILE;
    w.tileSpacing = 12;
    w.pictureShare = TILE_PICTURE / TILE;
    for (size_t i = 0; i < pictures.size(); ++i) {
        RectTransform* tile =
            RectTransform::Create(&grid->Object(), "Tile" + std::to_string(i + 1));
        GalleryScreen::Tile t;
        // Flat on the view's inset, so the grid stays light to draw.
        t.button = kit.PageButton(tile, "", WHITE, WHITE, nullptr, nullptr, 0);
        RectTransform* frame = kit.At(tile, "Frame", 0.5f, 8, {TILE_PICTURE, TILE_PICTURE});
        RectTransform* picture = kit.Place(frame, "Picture", {0.5f, 0.5f}, {0.5f, 0.5f},
                                           {0.5f, 0.5f}, {0, 0}, {TILE_PICTURE, TILE_PICTURE});
        kit.Image(picture, WHITE, pictures[i].sprite);
        t.frame = frame;
        t.picture = picture;
        t.pictureSize = pictures[i].size;
        // A little progress bar, as the menu's tiles have.
        RectTransform* bar =
            kit.Place(tile, "Progress", {0, 0}, {1, 0}, {0.5f, 0}, {0, 8}, {-28, 5});
        kit.Image(bar, INSET);
        UiImage* done = kit.Image(kit.Fill(bar, "Done"), ROSE);
        done->SetType(UiImage::Type::Filled);
        done->SetFillAmount(static_cast<float>((i * 37) % 101) / 100.0f);
        done->SetFillOrigin(rightToLeft ? UiImage::FillOrigin::Right : UiImage::FillOrigin::Left);
        if (i % 5 == 4) {
            RectTransform* lock =
                kit.Place(tile, "Lock", {1, 1}, {1, 1}, {0.5f, 0.5f}, {-14, -14}, {26, 26});
            kit.Image(lock, INK, kit.Icon("circle_small"));
            kit.Image(kit.Fill(lock, "Icon", 5), WHITE, kit.Icon("lock"));
        }
        RectTransform* star =
            kit.Place(tile, "Favourite", {0, 1}, {0, 1}, {0.5f, 0.5f}, {14, -14}, {26, 26}, false);
        t.favourite = kit.Image(star, MUSTARD, kit.Icon("star"));
        w.tiles.push_back(t);
        if (i == 0) {
            kit.Probe("tile-1", tile);
        }
    }
    kit.Probe("tiles", view);
    w.sections.push_back({"tiles", panel, SECTION_TOP + TILES_VIEW + PAD, 1});
}

// A slider and two fills.
void BuildFills(Kit& kit, GalleryScreen::Wiring& w, const SpritePtr& floss, bool rightToLeft) {
    RectTransform* panel = kit.Panel(w.content, "Fills", "Slider and fills",
                                     "Drag the slider; both threads follow it");
    RectTransform* band = kit.Band(panel, "SliderBand", SECTION_TOP, 40);
    RectTransform* sliderRect =
        kit.Place(band, "Slider", {0, 0}, {1, 1}, {0, 0.5f}, {0, 0}, {-74, 0});
    kit.Image(sliderRect, {1, 1, 1, 0}, nullptr, 0, true);
    w.slider = sliderRect->Object().AddComponent<UiSlider>();
    kit.Image(kit.Place(sliderRect, "Track", {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 10}),
              INSET, kit.Rounded(), 0.3f);
    RectTransform* sliderFill =
        kit.Place(sliderRect, "Fill", {0, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 10});
    kit.Image(sliderFill, ROSE, kit.Rounded(), 0.3f);
    RectTransform* handle =
        kit.Place(sliderRect, "Handle", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {30, 30});
    kit.Image(kit.Place(handle, "Shadow", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, -2}, {2, 2}), SHADOW,
              kit.Icon("circle_small"));
    kit.Image(kit.Fill(handle, "Knob"), WHITE, kit.Icon("circle_small"));
    kit.Image(kit.Fill(handle, "Dot", 9), ROSE, kit.Icon("circle_small"));
    w.slider->SetReversed(rightToLeft);
    w.slider->SetFillRect(sliderFill);
    w.slider->SetHandleRect(handle);
    w.slider->SetValueWithoutNotify(0.6f);
    w.sliderValue = kit.Text(kit.Place(band, "Value", {1, 0}, {1, 1}, {1, 0.5f}, {0, 0}, {64, 0}),
                             "", 19, INK, TextAlign::Right, "en", true);
    auto thread = [&](const std::string& name, float top, const std::string& label, Color color,
                      UiImage::FillOrigin origin) {
        kit.Text(kit.Band(panel, name + "Label", top, 22), label, 15, MUTED, TextAlign::Left);
        RectTransform* bar = kit.Band(panel, name, top + 26, 20);
        kit.Image(bar, INSET, kit.Rounded(), 0.3f);
        UiImage* fill = kit.Image(kit.Fill(bar, "Thread", 3), color, floss);
        fill->SetType(UiImage::Type::Filled);
        fill->SetFillOrigin(origin);
        kit.Probe(name == "FillLeft" ? "fill-left" : "fill-right", bar);
        return fill;
    };
    // Mirrored, the bars keep their meaning: the first grows from the reading start.
    UiImage::FillOrigin start =
        rightToLeft ? UiImage::FillOrigin::Right : UiImage::FillOrigin::Left;
    UiImage::FillOrigin end = rightToLeft ? UiImage::FillOrigin::Left : UiImage::FillOrigin::Right;
    w.fillLeft = thread("FillLeft", SECTION_TOP + 54,
                        rightToLeft ? "Fills from the right" : "Fills from the left", ROSE, start);
    w.fillRight = thread("FillRight", SECTION_TOP + 112,
                         rightToLeft ? "Fills from the left" : "Fills from the right", SAGE, end);
    kit.Probe("slider", sliderRect);
    w.sections.push_back({"fills", panel, SECTION_TOP + 112 + 26 + 20 + PAD, 1});
}

// The confetti's panel and its button.
void BuildConfettiPanel(Kit& kit, GalleryScreen::Wiring& w) {
    RectTransform* panel =
        kit.Panel(w.content, "Confetti", "Confetti", "What every finished picture gets");
    RectTransform* button = kit.Place(panel, "Celebrate", {0.5f, 1}, {0.5f, 1}, {0.5f, 1},
                                      {0, -SECTION_TOP}, {230, 58});
    w.celebrate = kit.PageButton(button, "", MUSTARD, WHITE);
    kit.Image(kit.Place(button, "Star", {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {18, 0}, {34, 34}), WHITE,
              kit.Icon("star"));
    kit.Text(kit.Place(button, "Label", {0, 0}, {1, 1}, {0.5f, 0.5f}, {22, 0}, {-70, 0}),
             "Celebrate", 21, WHITE, TextAlign::Center, "en", true);
    kit.Probe("celebrate", button);
    w.sections.push_back({"confetti", panel, SECTION_TOP + 58 + PAD + 4, 1});
}

}  // namespace

GalleryScene::GalleryScene(Scene& scene) {
    Services& services = scene.GetServices();
    const std::string& assets = services.assetsPath;
    std::string language = services.platform
                               ? Platform::LanguageCode(services.platform->DeviceLanguage())
                               : std::string("en");
    rightToLeft = language == "ar";
    Log::Info(FormatText("Gallery: language '{0}', {1}",
                         {language, rightToLeft ? "right to left" : "left to right"}));

    SceneObject* system = scene.CreateObject("Gallery");
    SceneObject* cameraObject = scene.CreateObject("GalleryCamera");
    cameraObject->GetTransform().localPosition = {0, 0, -10};
    // At the origin, where the camera frames its picture.
    SceneObject* confettiObject = scene.CreateObject("Confetti");

    // Creation order.
    eventManager = system->AddComponent<EventManager>();
    uiSystem = system->AddComponent<UiSystem>();
    Canvas* canvas =
        Canvas::Create(scene, "GalleryCanvas", {REFERENCE_WIDTH, REFERENCE_HEIGHT}, 1.0f);
    camera = cameraObject->AddComponent<Camera>();
    mainCamera = cameraObject->AddComponent<MainCamera>();
    confetti = confettiObject->AddComponent<ParticleEffect>();
    animationController = system->AddComponent<AnimationController>();
    confettiPlayer = system->AddComponent<Confetti>();
    audioController = system->AddComponent<AudioController>();
    screen = system->AddComponent<GalleryScreen>();
    // Then the page's own components, as they are built below.

    camera->SetBackgroundColor(LINEN);
    MainCamera::Wiring cameraWiring;
    cameraWiring.camera = camera;
    mainCamera->Wire(cameraWiring);

    // Sprites: the white icons and shapes in one linear atlas, the pictures in a nearest one.
    GalleryScreen::Wiring w;
    w.uiAtlas = std::make_unique<SpriteAtlas>(services.renderer, TextureFilter::Linear);
    w.tileAtlas = std::make_unique<SpriteAtlas>(services.renderer, TextureFilter::Nearest);
    // The icons are drawn at half their size, the circle at a half or a quarter.
    Kit kit(*w.uiAtlas, assets + "/ui/icons", UiKit::Sizes{ICON, 64, 32}, rightToLeft,
            animationController);
    SpritePtr floss = kit.Add(FlossTexture());
    const std::vector<TilePicture> pictures = LoadTilePictures(*w.tileAtlas, assets);
    kit.Build();
    w.tileAtlas->Build();

    BuildPage(kit, w, canvas, rightToLeft);
    BuildHeader(kit, w, language);
    BuildButtons(kit, w);
    BuildTexts(kit, w, language, rightToLeft);
    BuildTiles(kit, w, pictures, rightToLeft);
    BuildFills(kit, w, floss, rightToLeft);
    BuildConfettiPanel(kit, w);
    for (const GalleryScreen::Section& s : w.sections) {
        kit.Probe("panel-" + s.name, s.rect);
    }

    // The confetti flies in the world, drawn again over the page while it plays.
    confetti->SetSprite(kit.Icon("confetti"));
    confetti->SetSortingOrder(10);
    confetti->SetSeed(7);
    w.confetti = confetti;
    confettiPlayer->Wire({.confettiPS = confetti, .mainCamera = mainCamera});

    AudioController::Wiring audio;
    audio.audioSource = services.audio;
    if (services.audio) {
        audio.clips = AudioController::LoadClips(*services.audio, assets + "/sounds");
    }
    audioController->Wire(std::move(audio));

    w.probes = std::move(kit.probes);
    screen->Wire(std::move(w));
}
