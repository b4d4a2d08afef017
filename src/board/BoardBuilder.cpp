#include "board/BoardBuilder.h"

#include <algorithm>

#include "board/ColorPalette.h"
#include "board/ColorsPanel.h"
#include "board/GridMesh.h"
#include "board/PixelCross.h"
#include "board/ProgressBar.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/render/LineMesh.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"

namespace {

// The palette entries' looks: corner scale of a sliced swatch per unit of the entry's side, and
// the shadow and rim every swatch and label disc sits on.
constexpr float SWATCH_CORNERS = 1.0f / 80;
constexpr Color SWATCH_SHADOW{0.30f, 0.22f, 0.15f, 0.16f};
constexpr Color SWATCH_RIM{0.30f, 0.22f, 0.15f, 0.26f};

}  // namespace

PixelCross* BoardBuilder::MakePixelCross(SceneObject* parent) {
    Scene* scene = parent ? &parent->GetScene() : Scene::Current();
    // Built inactive, so making thousands of cells runs no lifecycle until a picture needs them.
    SceneObject* cell = scene->CreateObject("Pixel", parent, false);
    auto* image = cell->AddComponent<SpriteRenderer>(nullptr, Color{1, 1, 1, 1}, CELL_ORDER);
    // The label shares the cell's object (its order puts it above the image): a pool of
    // thousands of cells then wakes one object per cell when a picture opens, not two.
    auto* label = cell->AddComponent<SpriteRenderer>(nullptr, Color{0, 0, 0, 0}, LABEL_ORDER);
    auto* pixel = cell->AddComponent<PixelCross>();
    pixel->Wire({image, label});
    return pixel;
}

GridMesh* BoardBuilder::MakeGridMesh(Scene& scene, SceneObject* parent, Color color) {
    SceneObject* root = scene.CreateObject("Grid", parent);
    SceneObject* grids = scene.CreateObject("Grids", root);
    auto mesh = [&](const char* name) {
        LineMesh* line = scene.CreateObject(name, grids)->AddComponent<LineMesh>();
        line->SetSortingOrder(GRID_ORDER);
        return line;
    };
    GridMesh::Wiring wiring;
    wiring.color = color;
    wiring.grids = grids;
    wiring.hRenderer = mesh("HorizontalA");
    wiring.hRenderer2 = mesh("HorizontalB");
    wiring.vRenderer = mesh("VerticalC");
    wiring.vRenderer2 = mesh("VerticalD");
    auto* grid = root->AddComponent<GridMesh>();
    grid->Wire(wiring);
    // Nothing to draw until the first picture.
    grids->SetActive(false);
    return grid;
}

ColorPalette* BoardBuilder::MakeColorPalette(RectTransform* parent, const PaletteLook& look) {
    // Built inactive and switched on once wired, so the entry's components become active with
    // their parts in place (the click handler goes onto the button then).
    RectTransform* entry =
        RectTransform::Create(parent ? &parent->Object() : nullptr, "ColorPalette", false);
    entry->SetSizeDelta(look.entrySize);
    // The whole entry takes the pointer; the parts inside are no hit targets of their own.
    auto* hit = entry->Object().AddComponent<UiImage>();
    hit->SetColor({1, 1, 1, 0});

    RectTransform* scaled = RectTransform::Create(&entry->Object(), "Scaled");
    scaled->StretchToParent();
    // A swatch shape with borders is nine-sliced, so its corners stay round at any size.
    const float inset = look.entrySize.x * 0.06f;
    const bool sliced = look.swatch && (look.swatch->borderLeft > 0 || look.swatch->borderTop > 0);
    const float corners = std::min(look.entrySize.x, look.entrySize.y) * SWATCH_CORNERS;
    auto shape = [&](const char* name, float grow, Vec2 offset, Color color) {
        RectTransform* r = RectTransform::Create(&scaled->Object(), name);
        r->StretchToParent(inset - grow);
        r->SetAnchoredPosition(offset);
        auto* image = r->Object().AddComponent<UiImage>();
        image->SetSprite(look.swatch);
        image->SetColor(color);
        if (sliced) {
            image->SetType(UiImage::Type::Sliced);
            image->SetBorderScale(corners);
        }
        image->SetHitTarget(false);
        return image;
    };
    // A soft shadow and a fine rim under every swatch, so that white and very light colours
    // still read as swatches on the light strip.
    shape("Shadow", 0, {0, -look.entrySize.y * 0.03f}, SWATCH_SHADOW);
    shape("Rim", look.entrySize.x * 0.02f, {0, 0}, SWATCH_RIM);
    UiImage* value = shape("Value", 0, {0, 0}, {1, 1, 1, 1});

    // The label's disc has a rim of the same kind, for the same reason.
    RectTransform* circle = RectTransform::Create(&scaled->Object(), "NumberCircle");
    circle->SetSizeDelta({look.circleSize, look.circleSize});
    auto* circleImage = circle->Object().AddComponent<UiImage>();
    circleImage->SetSprite(look.circle);
    circleImage->SetColor(SWATCH_RIM);
    circleImage->SetHitTarget(false);
    RectTransform* disc = RectTransform::Create(&circle->Object(), "Disc");
    disc->StretchToParent(look.circleSize * 0.04f);
    auto* discImage = disc->Object().AddComponent<UiImage>();
    discImage->SetSprite(look.circle);
    discImage->SetHitTarget(false);
    RectTransform* labelRect = RectTransform::Create(&circle->Object(), "Label");
    labelRect->StretchToParent();
    // Narrower than the disc, so a two-letter label shrinks until it sits inside the round.
    labelRect->SetSizeDelta({-look.circleSize * 0.2f, 0});
    auto* label = labelRect->Object().AddComponent<UiText>();
    label->SetFontSize(look.labelSize);
    label->SetBold(true);
    label->SetWrap(false);
    label->SetBestFit(look.labelSize * 0.5f);
    label->SetAlignment(TextAlign::Center, TextVerticalAlign::Middle);
    label->SetColor({0.15f, 0.15f, 0.15f, 1});
    label->SetHitTarget(false);

    // The symbol of symbol mode shows in the label's disc instead of the letter.
    RectTransform* symbolRect = RectTransform::Create(&circle->Object(), "Symbol");
    symbolRect->StretchToParent(-look.circleSize * 0.06f);
    auto* symbol = symbolRect->Object().AddComponent<UiImage>();
    symbol->SetColor({0.15f, 0.15f, 0.15f, 1});
    symbol->SetHitTarget(false);
    symbolRect->Object().SetActive(false);

    // The number of cells left, on a small badge in the swatch's top corner; a finished colour
    // shows a check mark there instead. Hidden until the board gives a count.
    const Vec2 badgeSize{look.circleSize * 1.2f, look.circleSize * 0.72f};
    RectTransform* badge = RectTransform::Create(&scaled->Object(), "Count");
    badge->SetAnchors({0, 1}, {0, 1});
    badge->SetPivot({0, 1});
    badge->SetAnchoredPosition({inset * 0.4f, -inset * 0.4f});
    badge->SetSizeDelta(badgeSize);
    auto* badgeRim = badge->Object().AddComponent<UiImage>();
    badgeRim->SetSprite(look.swatch);
    badgeRim->SetColor(SWATCH_RIM);
    badgeRim->SetHitTarget(false);
    if (sliced) {
        badgeRim->SetType(UiImage::Type::Sliced);
        badgeRim->SetBorderScale(corners * 0.7f);
    }
    RectTransform* faceRect = RectTransform::Create(&badge->Object(), "Face");
    faceRect->StretchToParent(look.circleSize * 0.04f);
    auto* face = faceRect->Object().AddComponent<UiImage>();
    face->SetSprite(look.swatch);
    face->SetColor(ColorPalette::COUNT_FACE);
    face->SetHitTarget(false);
    if (sliced) {
        face->SetType(UiImage::Type::Sliced);
        face->SetBorderScale(corners * 0.7f);
    }
    RectTransform* countRect = RectTransform::Create(&badge->Object(), "Text");
    countRect->StretchToParent(look.circleSize * 0.06f);
    auto* count = countRect->Object().AddComponent<UiText>();
    count->SetFontSize(look.labelSize * 0.78f);
    count->SetBold(true);
    count->SetWrap(false);
    count->SetBestFit(look.labelSize * 0.4f);
    count->SetAlignment(TextAlign::Center, TextVerticalAlign::Middle);
    count->SetColor({0.15f, 0.15f, 0.15f, 1});
    count->SetHitTarget(false);
    RectTransform* checkRect = RectTransform::Create(&badge->Object(), "Check");
    checkRect->SetSizeDelta({badgeSize.y * 1.15f, badgeSize.y * 1.15f});
    auto* check = checkRect->Object().AddComponent<UiImage>();
    check->SetColor({1, 1, 1, 1});
    check->SetHitTarget(false);
    checkRect->Object().SetActive(false);
    badge->Object().SetActive(false);

    // The key that picks the colour, small in the swatch's other top corner; shown while the
    // label circle shows a symbol instead of the letter, so symbol players still see their keys.
    const float keySide = look.circleSize * 0.72f;
    RectTransform* key = RectTransform::Create(&scaled->Object(), "Key");
    key->SetAnchors({1, 1}, {1, 1});
    key->SetPivot({1, 1});
    key->SetAnchoredPosition({-inset * 0.4f, -inset * 0.4f});
    key->SetSizeDelta({keySide, keySide});
    auto* keyRim = key->Object().AddComponent<UiImage>();
    keyRim->SetSprite(look.swatch);
    keyRim->SetColor(SWATCH_RIM);
    keyRim->SetHitTarget(false);
    if (sliced) {
        keyRim->SetType(UiImage::Type::Sliced);
        keyRim->SetBorderScale(corners * 0.5f);
    }
    RectTransform* keyFaceRect = RectTransform::Create(&key->Object(), "Face");
    keyFaceRect->StretchToParent(look.circleSize * 0.04f);
    auto* keyFace = keyFaceRect->Object().AddComponent<UiImage>();
    keyFace->SetSprite(look.swatch);
    keyFace->SetColor(ColorPalette::COUNT_FACE);
    keyFace->SetHitTarget(false);
    if (sliced) {
        keyFace->SetType(UiImage::Type::Sliced);
        keyFace->SetBorderScale(corners * 0.5f);
    }
    RectTransform* keyTextRect = RectTransform::Create(&key->Object(), "Text");
    keyTextRect->StretchToParent(look.circleSize * 0.05f);
    auto* keyText = keyTextRect->Object().AddComponent<UiText>();
    keyText->SetFontSize(look.labelSize * 0.6f);
    keyText->SetBold(true);
    keyText->SetWrap(false);
    keyText->SetBestFit(look.labelSize * 0.3f);
    keyText->SetAlignment(TextAlign::Center, TextVerticalAlign::Middle);
    keyText->SetColor({0.15f, 0.15f, 0.15f, 1});
    keyText->SetHitTarget(false);
    key->Object().SetActive(false);

    auto* button = entry->Object().AddComponent<UiButton>();
    auto* palette = entry->Object().AddComponent<ColorPalette>();
    ColorPalette::Wiring wiring;
    wiring.value = value;
    wiring.button = button;
    wiring.numberText = label;
    wiring.numberCircle = circle;
    wiring.transform = entry;
    wiring.parent = scaled;
    wiring.countBadge = badge;
    wiring.countFace = face;
    wiring.countText = count;
    wiring.checkImage = check;
    wiring.symbolImage = symbol;
    wiring.keyHint = key;
    wiring.keyHintText = keyText;
    palette->Wire(wiring);
    entry->Object().SetActive(true);
    return palette;
}

BoardBuilder::ColorsPanelParts BoardBuilder::MakeColorsPanel(RectTransform* parent,
                                                             const PaletteLook& look) {
    ColorsPanelParts parts;
    parts.strip = RectTransform::Create(parent ? &parent->Object() : nullptr, "ColorsPanel");
    parts.strip->SetAnchors({0, 0}, {1, 0});
    parts.strip->SetPivot({0.5f, 0});
    parts.strip->SetAnchoredPosition({0, 0});
    parts.strip->SetSizeDelta({0, look.stripHeight});
    auto* background = parts.strip->Object().AddComponent<UiImage>();
    background->SetSprite(look.strip);
    background->SetColor(look.stripColor);
    auto* scroll = parts.strip->Object().AddComponent<ScrollView>();
    scroll->SetHorizontal(true);
    scroll->SetVertical(false);
    // A wheel notch moves the strip by one entry, gliding there, so a long palette reads as it
    // goes by.
    scroll->SetWheelStep(look.entrySize.x + look.spacing);
    scroll->SetWheelGlide(PALETTE_WHEEL_GLIDE);

    parts.content = RectTransform::Create(&parts.strip->Object(), "Content");
    parts.content->SetAnchors({0, 0}, {0, 1});
    parts.content->SetPivot({0, 0.5f});
    parts.content->SetAnchoredPosition({0, 0});
    parts.content->SetSizeDelta({0, 0});
    auto* grid = parts.content->Object().AddComponent<GridLayout>();
    grid->SetCellSize(look.entrySize);
    grid->SetSpacing({look.spacing, 0});
    float vertical = (look.stripHeight - look.entrySize.y) * 0.5f;
    grid->SetPadding({look.padding, look.padding, vertical, vertical});
    grid->SetConstraint(GridLayout::Constraint::FixedRowCount, 1);
    grid->SetChildAlignment({0, 0.5f});
    parts.content->Object().AddComponent<ContentSizeFitter>(ContentSizeFitter::Fit::PreferredSize,
                                                            ContentSizeFitter::Fit::Unconstrained);
    scroll->SetContent(parts.content);

    parts.colorsPanel = parts.strip->Object().AddComponent<ColorsPanel>();
    parts.wiring.templateColorPalette = [look](RectTransform* content) {
        return MakeColorPalette(content, look);
    };
    parts.wiring.tContent = parts.content;
    parts.wiring.colorsPanel = parts.strip;
    parts.colorsPanel->Wire(parts.wiring);
    return parts;
}

BoardBuilder::ProgressBarParts BoardBuilder::MakeProgressBar(RectTransform* parent,
                                                             const ProgressLook& look) {
    RectTransform* bar = RectTransform::Create(parent ? &parent->Object() : nullptr, "ProgressBar");
    bar->SetAnchors({0, 1}, {0, 1});
    bar->SetAnchoredPosition({300, -69});
    bar->SetSizeDelta(look.size);
    auto* background = bar->Object().AddComponent<UiImage>();
    background->SetSprite(look.background);
    background->SetColor(look.backgroundColor);
    background->SetHitTarget(false);

    RectTransform* fillRect = RectTransform::Create(&bar->Object(), "Fill");
    fillRect->SetSizeDelta({look.size.x - 30, look.size.y - 24});
    fillRect->SetAnchoredPosition({7.5f, 4.611f});
    auto* fill = fillRect->Object().AddComponent<UiImage>();
    fill->SetSprite(look.fill);
    fill->SetColor(look.fillColor);
    fill->SetType(UiImage::Type::Filled);
    fill->SetFillAmount(0);
    fill->SetHitTarget(false);

    RectTransform* star = RectTransform::Create(&bar->Object(), "Star");
    star->SetAnchors({0, 0.5f}, {0, 0.5f});
    star->SetAnchoredPosition({17, 4});
    star->SetSizeDelta({look.size.y * 1.3f, look.size.y * 1.3f});
    auto* starImage = star->Object().AddComponent<UiImage>();
    starImage->SetSprite(look.star);
    starImage->SetHitTarget(false);

    auto text = [&](const char* name, Color color, Vec2 offset) {
        RectTransform* r = RectTransform::Create(&bar->Object(), name);
        r->StretchToParent();
        r->SetAnchoredPosition(offset);
        auto* t = r->Object().AddComponent<UiText>();
        t->SetFontSize(look.textSize);
        t->SetBold(true);
        t->SetWrap(false);
        t->SetAlignment(TextAlign::Center, TextVerticalAlign::Middle);
        t->SetColor(color);
        t->SetHitTarget(false);
        t->SetText("0%");
        return t;
    };
    // The dark copy a little lower as the light one's shadow.
    UiText* dark = text("TextDark", {0.2f, 0.14f, 0.05f, 0.8f}, {2, -3});
    UiText* light = text("TextLight", {1, 1, 1, 1}, {0, 0});

    ProgressBarParts parts;
    parts.rect = bar;
    parts.progressBar = bar->Object().AddComponent<ProgressBar>();
    parts.wiring.progressFill = fill;
    parts.wiring.imageStar = star;
    parts.wiring.textDark = dark;
    parts.wiring.textLight = light;
    parts.progressBar->Wire(parts.wiring);
    return parts;
}
