#include "game/FullScreenAdScreen.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "engine/Resources.h"
#include "engine/SceneObject.h"
#include "engine/Texture.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiPointerAbsorber.h"
#include "engine/ui/UiText.h"
#include "game/DialogLook.h"
#include "game/UiKit.h"
#include "game/WidthLimit.h"
#include "localization/Texts.h"
#include "uikit/MyButton.h"

namespace {

constexpr float TOP_BAR = 200;
constexpr float EDGE = 48;
constexpr Vec2 BADGE{220, 72};
constexpr float DISC = 120;
constexpr Vec2 CLOSE{300, 110};
constexpr Vec2 CARD{900, 1240};
constexpr float COVER = 420;
constexpr float PICTURE_FRAME = 230;
constexpr float PICTURE_BOX = 190;
constexpr float PICTURE_GAP = 30;
constexpr Vec2 PLAY{520, 120};
constexpr float BAR_HEIGHT = 40;

// `picture` grown by whole pixels (each a square block) to at least `pixels` on its long side,
// so the linear sampling of the atlas keeps its stitches crisp.
Texture Blocky(const Texture& picture, float pixels, const std::string& name) {
    // The 1 keeps the division below from dividing by zero for an empty picture.
    const int side = std::max({picture.width, picture.height, 1});
    // Rounding up makes the long side reach the wanted size: for 190 pixels a picture of 50 gets
    // ceil(3.8) = 4 and becomes 200 wide, while one of 300 keeps factor 1 and its own size.
    const int factor = std::max(1, static_cast<int>(std::ceil(pixels / static_cast<float>(side))));
    Texture out;
    out.name = name;
    out.width = picture.width * factor;
    out.height = picture.height * factor;
    out.pixels.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            // The integer division maps a block back to its source pixel: with factor 4, columns 0
            // to 3 read source column 0 and 4 to 7 read column 1.
            out.pixels[static_cast<size_t>(y) * static_cast<size_t>(out.width) +
                       static_cast<size_t>(x)] =
                picture
                    .pixels[static_cast<size_t>(y / factor) * static_cast<size_t>(picture.width) +
                            static_cast<size_t>(x / factor)];
        }
    }
    return out;
}

// Reads `entry`'s cover and first pictures into `atlas` for its card.
void LoadCard(FullScreenAd::Card& card, SpriteAtlas& atlas, const std::string& assetsPath,
              const CollectionCards::Entry& entry, float scale) {
    std::error_code ec;
    if (!entry.cover.empty() &&
        std::filesystem::is_regular_file(assetsPath + "/" + entry.cover, ec)) {
        if (auto cover = Resources::LoadPicture(assetsPath + "/" + entry.cover)) {
            const int px = std::max(1, static_cast<int>(COVER * scale));
            card.cover = atlas.Add(UiKit::Resampled(*cover, px, px, "ad-cover-" + entry.folder));
        }
    }
    for (int p = 1; p <= FullScreenAd::PICTURES; ++p) {
        const std::string file =
            assetsPath + "/collections/" + entry.folder + "/" + std::to_string(p) + ".png";
        if (!std::filesystem::is_regular_file(file, ec)) {
            continue;  // a small collection, or a test's own assets: fewer pictures
        }
        // The catalogue names a broken picture already; the card just leaves it out.
        if (auto picture = Resources::LoadPicture(file, /*quiet=*/true)) {
            card.pictures.push_back(atlas.Add(Blocky(
                *picture, PICTURE_BOX * scale, "ad-" + entry.folder + "-" + std::to_string(p))));
            card.pictureSizes.push_back(
                {static_cast<float>(picture->width), static_cast<float>(picture->height)});
        }
    }
}

}  // namespace

FullScreenAdScreen::Parts FullScreenAdScreen::Build(
    Canvas& canvas, SpriteAtlas& atlas, const std::string& assetsPath,
    const std::vector<CollectionCards::Entry>& collections) {
    UiKit kit(atlas, assetsPath + "/ui/icons",
              UiKit::Sizes{DialogLook::ICON * canvas.ScaleFactor(), DISC * canvas.ScaleFactor(),
                           32 * canvas.ScaleFactor()});
    const float scale = canvas.ScaleFactor();
    Parts parts;
    FullScreenAd::Wiring& w = parts.wiring;

    // The newest collections' covers and first pictures, read when their card first shows.
    const size_t first = collections.size() > CARDS ? collections.size() - CARDS : 0;
    for (size_t i = first; i < collections.size(); ++i) {
        const CollectionCards::Entry& entry = collections[i];
        FullScreenAd::Card card;
        card.nameKey = entry.nameKey;
        card.collection = static_cast<int>(i);
        card.load = [assetsPath, entry, scale](FullScreenAd::Card& c, SpriteAtlas& cardAtlas) {
            LoadCard(c, cardAtlas, assetsPath, entry, scale);
        };
        w.cards.push_back(std::move(card));
    }
    kit.Build();

    RectTransform* holder = RectTransform::Create(&canvas.Object(), "FullScreenAd");
    holder->StretchToParent();
    parts.holder = &holder->Object();
    // The page: it takes every tap that misses its buttons.
    RectTransform* page = kit.Fill(holder, "Page");
    kit.Image(page, UiKit::LINEN, nullptr, 0, true);
    page->Object().AddComponent<UiPointerAbsorber>();
    w.page = page;

    RectTransform* top = kit.Place(page, "TopBar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, TOP_BAR});
    w.topBar = top;
    RectTransform* badge =
        kit.Place(top, "Badge", {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {EDGE, 0}, BADGE);
    kit.Image(badge, UiKit::MUSTARD, kit.Rounded(), 1.0f);
    UiText* label =
        kit.Text(kit.Fill(badge, "Label", 8), "Ad", 44, UiKit::INK, TextAlign::Center, "en", true);
    label->SetBestFit(24);
    parts.texts.emplace_back(label, std::string(Texts::AD_LABEL));

    // Where the close button comes: "Close in 3" on a muted pill until it does.
    RectTransform* wait =
        kit.Place(top, "Countdown", {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-EDGE, 0}, CLOSE);
    kit.Card(wait, UiKit::MUTED, 2.4f, 0);
    w.countdown = wait;
    w.countdownText = kit.Text(kit.Fill(wait, "Seconds", 16), "Close in 3", DialogLook::BODY_SIZE,
                               UiKit::WHITE, TextAlign::Center, "en", true);
    w.countdownText->SetAlignment(TextAlign::Center, TextVerticalAlign::Middle);
    w.countdownText->SetBestFit(DialogLook::BODY_SIZE * 0.55f);

    RectTransform* close =
        kit.Place(top, "Close", {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-EDGE, 0}, CLOSE);
    UiKit::ButtonLook look = DialogLook::Round(UiKit::INK);
    look.cornerScale = 2.4f;
    w.closeButton = kit.IconButton(close, "", look).button;
    UiText* closeText = kit.Text(kit.Fill(close, "Label", 16), "Close", DialogLook::BODY_SIZE,
                                 UiKit::WHITE, TextAlign::Center, "en", true);
    closeText->SetBestFit(DialogLook::BODY_SIZE * 0.55f);
    parts.texts.emplace_back(closeText, std::string(Texts::AD_CLOSE));

    // The card: what is new, its cover, its name, three of its pictures and the call to stitch.
    RectTransform* card = DialogLook::MakeCard(kit, page, CARD);
    card->SetAnchoredPosition({0, 20});
    UiText* kicker =
        kit.Text(kit.Place(card, "Kicker", {0, 1}, {1, 1}, {0.5f, 1}, {0, -40}, {-80, 90}),
                 "New collection", 52, UiKit::ROSE, TextAlign::Center, "en", true);
    kicker->SetBestFit(30);
    parts.texts.emplace_back(kicker, std::string(Texts::AD_NEW_COLLECTION));
    RectTransform* cover =
        kit.Place(card, "Cover", {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -150}, {COVER, COVER});
    w.cover = kit.Image(cover, UiKit::WHITE);
    w.name = kit.Text(kit.Place(card, "Name", {0, 1}, {1, 1}, {0.5f, 1}, {0, -590}, {-80, 100}), "",
                      DialogLook::TITLE_SIZE, UiKit::INK, TextAlign::Center, "en", true);
    w.name->SetBestFit(DialogLook::TITLE_SIZE * 0.5f);
    const float rowWidth =
        FullScreenAd::PICTURES * PICTURE_FRAME + (FullScreenAd::PICTURES - 1) * PICTURE_GAP;
    for (int i = 0; i < FullScreenAd::PICTURES; ++i) {
        const float x = -rowWidth * 0.5f + PICTURE_FRAME * 0.5f +
                        static_cast<float>(i) * (PICTURE_FRAME + PICTURE_GAP);
        RectTransform* frame =
            kit.Place(card, "Picture" + std::to_string(i), {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f},
                      {x, -720 - PICTURE_FRAME * 0.5f}, {PICTURE_FRAME, PICTURE_FRAME});
        kit.Image(frame, UiKit::INSET, kit.Rounded(), DialogLook::ROW_CORNERS);
        RectTransform* picture = kit.Place(frame, "Stitches", {0.5f, 0.5f}, {0.5f, 0.5f},
                                           {0.5f, 0.5f}, {0, 0}, {PICTURE_BOX, PICTURE_BOX});
        w.pictures.push_back(kit.Image(picture, UiKit::WHITE));
    }
    w.pictureBox = PICTURE_BOX;
    RectTransform* play =
        kit.Place(card, "Play", {0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f}, {0, 60 + PLAY.y * 0.5f}, PLAY);
    UiKit::ButtonLook playLook = DialogLook::Round(UiKit::ROSE);
    playLook.cornerScale = 2.4f;
    w.playButton = kit.IconButton(play, "", playLook).button;
    UiText* playText = kit.Text(kit.Fill(play, "Label", 20), "Stitch it now", DialogLook::BODY_SIZE,
                                UiKit::WHITE, TextAlign::Center, "en", true);
    playText->SetBestFit(DialogLook::BODY_SIZE * 0.55f);
    parts.texts.emplace_back(playText, std::string(Texts::AD_PLAY_NOW));

    // The rewarded run: a caption with the seconds left over a bar that fills on real time.
    RectTransform* bar =
        kit.Place(page, "RewardBar", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 90}, {CARD.x, 160});
    bar->Object().AddComponent<WidthLimit>(CARD.x, DialogLook::CARD_MARGIN);
    w.rewardBar = bar;
    w.rewardText = kit.Text(kit.Place(bar, "Caption", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 90}),
                            "", DialogLook::BODY_SIZE, UiKit::INK, TextAlign::Center, "en", true);
    w.rewardText->SetBestFit(DialogLook::BODY_SIZE * 0.55f);
    RectTransform* track =
        kit.Place(bar, "Track", {0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {0, BAR_HEIGHT});
    kit.Image(track, UiKit::INSET, kit.Rounded(), 0.6f);
    UiImage* mask = kit.Image(kit.Fill(track, "Fill"), {1, 1, 1, 0});
    mask->SetType(UiImage::Type::Filled);
    mask->SetFillAmount(0);
    kit.RoundedFillOn(kit.Fill(track, "Thread"), mask, UiKit::SAGE, 0.6f);
    w.rewardFill = mask;

    page->Object().SetActive(false);  // shown by FullScreenAd
    return parts;
}
