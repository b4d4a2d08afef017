/*
 * Builds the banner's strip as a tree of rects under the canvas and returns the pieces that others
 * need afterwards. A full-size holder carries the strip, and the strip carries the rule, the badge
 * and the message. The English captions set here are paired with text keys in the returned parts,
 * so whoever registers them can replace the words by language.
 */
#include "game/BannerScreen.h"

#include "engine/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiText.h"
#include "game/DialogLook.h"
#include "game/UiKit.h"
#include "localization/Texts.h"

namespace {

constexpr float BADGE_WIDTH = 130;
constexpr float BADGE_HEIGHT = 44;
constexpr float EDGE = 24;
constexpr float TEXT_SIZE = 40;

}  // namespace

BannerScreen::Parts BannerScreen::Build(Canvas& canvas, SpriteAtlas& atlas,
                                        const std::string& assetsPath) {
    UiKit kit = DialogLook::Kit(canvas, atlas, assetsPath);
    Parts parts;
    RectTransform* holder = RectTransform::Create(&canvas.Object(), "BannerHolder");
    holder->StretchToParent();
    parts.holder = &holder->Object();

    // Along the bottom edge; BannerStrip sets its height to the banner's.
    RectTransform* strip = kit.Place(holder, "Banner", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 100});
    kit.Image(strip, UiKit::INSET, nullptr, 0, true);
    kit.Image(kit.Place(strip, "Rule", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 3}),
              {UiKit::SHADOW.r, UiKit::SHADOW.g, UiKit::SHADOW.b, 0.3f});
    RectTransform* badge = kit.Place(strip, "Badge", {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {EDGE, 0},
                                     {BADGE_WIDTH, BADGE_HEIGHT});
    kit.Image(badge, UiKit::MUSTARD, kit.Rounded(), 1.0f);
    UiText* label = kit.Text(kit.Fill(badge, "Label"), "Ad", TEXT_SIZE * 0.7f, UiKit::INK, TextAlign::Center, "en",
                             true);
    // The label starts at 28 (40 * 0.7) and may shrink to 16 to stay inside the 130 wide badge.
    label->SetBestFit(TEXT_SIZE * 0.4f);  // "Реклама" and "Publicidad" are longer than "Ad"
    // The message fills the strip less 202 and sits 77 right of centre. On a strip 1000 wide it
    // runs from 178 (edge, badge, edge) to 976, leaving 24 free at the right. A change to the
    // offset or the width alone would break these margins.
    RectTransform* message = kit.Place(strip, "Message", {0, 0}, {1, 1}, {0.5f, 0.5f},
                                       {(BADGE_WIDTH + EDGE) * 0.5f, 0},
                                       {-(BADGE_WIDTH + 3 * EDGE), 0});
    UiText* text = kit.Text(message, "New collection", TEXT_SIZE, UiKit::INK, TextAlign::Center);
    text->SetBestFit(TEXT_SIZE * 0.6f);
    parts.texts = {{label, std::string(Texts::AD_LABEL)},
                   {text, std::string(Texts::AD_NEW_COLLECTION)}};
    parts.strip = strip;
    parts.mirrored = {badge, message};
    return parts;
}
