/*
 * Puts full-screen advertisements on a page and reports how each one ended. Present stores the
 * caller's callback, fills the page from the next card and starts one of two sequences: a
 * countdown that later allows closing, or a reward timer that can be left early at the cost of the
 * reward. The close button, the back key and the play button all lead to Finish, which hides the
 * page and then calls the callback. _closable, _earned and _rewarded carry the state between the
 * sequences and the clicks.
 */
#include "ads/FullScreenAd.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "ads/AdsController.h"
#include "ads/AdsSdk.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/services/Services.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "localization/LocalizationController.h"
#include "localization/Texts.h"
#include "uikit/MyButton.h"

namespace {

// The same rectangle on the other side of its parent.
void MirrorX(RectTransform& r) {
    // Anchors 0 to 0.25 become 0.75 to 1, a pivot of 0 becomes 1 and an offset of 20 becomes -20.
    // The two anchors swap roles so that min stays below max.
    const Vec2 min = r.AnchorMin();
    const Vec2 max = r.AnchorMax();
    r.SetAnchors({1 - max.x, min.y}, {1 - min.x, max.y});
    r.SetPivot({1 - r.Pivot().x, r.Pivot().y});
    r.SetAnchoredPosition({-r.AnchoredPosition().x, r.AnchoredPosition().y});
}

}  // namespace

void FullScreenAd::Wire(Wiring wiring) {
    _w = std::move(wiring);
}

AdService* FullScreenAd::Service() const {
    return GetScene().GetServices().ads;
}

void FullScreenAd::OnCreated() {
    if (RectTransform* page = _w.page) {
        page->Object().SetActive(false);
    }
    // The platform's service draws through this page when it is the game's own one; the
    // adapter's private fallback (model tests) answers its shows by itself.
    if (AdService* service = Service()) {
        service->SetPresenter(this);
        // Remembered so that OnDestroyed takes the presenter back from this very service, which
        // would otherwise keep a pointer to a destroyed page.
        _registeredWith = service;
    }
}

void FullScreenAd::OnActivated() {
    if (MyButton* close = _w.closeButton) {
        close->onClick.Add<&FullScreenAd::OnClickClose>(this);
    }
    if (MyButton* play = _w.playButton) {
        play->onClick.Add<&FullScreenAd::OnClickPlay>(this);
    }
}

void FullScreenAd::OnDeactivated() {
    if (MyButton* close = _w.closeButton) {
        close->onClick.Remove<&FullScreenAd::OnClickClose>(this);
    }
    if (MyButton* play = _w.playButton) {
        play->onClick.Remove<&FullScreenAd::OnClickPlay>(this);
    }
}

void FullScreenAd::OnFirstFrame() {
    LocalizationController* localization = _w.localizationController;
    if (!localization) {
        return;
    }
    for (UiText* text : {_w.name, _w.countdownText, _w.rewardText}) {
        if (text) {
            text->SetLanguage(localization->Code());
        }
    }
    // Must run only once per page: MirrorX is its own inverse, so a second pass would put the
    // bar's children back on their left-to-right sides.
    if (!localization->IsLTR()) {
        // The badge and the close button change sides; the bar fills from the right.
        if (RectTransform* bar = _w.topBar) {
            SceneObject& object = bar->Object();
            for (size_t i = 0; i < object.ChildCount(); ++i) {
                if (RectTransform* child = RectTransform::Find(*object.Child(i))) {
                    MirrorX(*child);
                }
            }
        }
        if (UiImage* fill = _w.rewardFill) {
            fill->SetFillOrigin(UiImage::FillOrigin::Right);
        }
    }
}

void FullScreenAd::OnFrame() {
    if (!IsShowing()) {
        return;
    }
    // The page takes the back key, whether or not it can close yet: nothing behind it moves.
    InputState& input = GetScene().GetInput();
    if (input.IsKeyDown(Key::Escape)) {
        input.TakeKey(Key::Escape);
        OnClickClose();
    }
}

void FullScreenAd::OnDestroyed() {
    if (_registeredWith) {
        _registeredWith->SetPresenter(nullptr);
        _registeredWith = nullptr;
    }
}

void FullScreenAd::Present(const std::string& placementId,
                           std::function<void(AdShowCompletion)> closed) {
    // Refusing keeps the first caller's callback in place; the second caller is answered Skipped
    // at once instead of being left waiting.
    if (IsShowing()) {
        Log::Warning("An advertisement is on screen already; the new one is closed at once");
        if (closed) {
            closed(AdShowCompletion::Skipped);
        }
        return;
    }
    AdsController* ads = _w.adsController;
    AdsSdk* sdk = ads ? ads->GetAdsSdk() : nullptr;
    _rewarded = sdk && placementId == sdk->RewardedId();
    _earned = false;
    _closable = _rewarded;
    // An empty callback is replaced by one that does nothing, so _closed holds a callable until
    // Finish or Dismiss clears it.
    _closed = closed ? std::move(closed) : [](AdShowCompletion) {};
    _shownCollection = -1;
    if (!_w.cards.empty()) {
        // Cards take turns: with three, the fourth showing is the first card again.
        Card& card = _w.cards[_nextCard % _w.cards.size()];
        ShowCard(card);
        _shownCollection = card.collection;
        ++_nextCard;
    }
    if (RectTransform* bar = _w.rewardBar) {
        bar->Object().SetActive(_rewarded);
    }
    if (RectTransform* countdown = _w.countdown) {
        countdown->Object().SetActive(!_rewarded);
    }
    if (MyButton* close = _w.closeButton) {
        close->Object().SetActive(_rewarded);
    }
    if (RectTransform* page = _w.page) {
        page->Object().SetActive(true);
    }
    StopSequence(_run);
    _run = StartSequence(_rewarded ? RunReward() : CountdownToClose());
}

int FullScreenAd::LoadedCards() const {
    int n = 0;
    for (const Card& card : _w.cards) {
        n += card.loaded ? 1 : 0;
    }
    return n;
}

void FullScreenAd::ShowCard(Card& card) {
    if (!card.loaded) {
        // Marked before the loader runs, and even without one, so a card is loaded at most once,
        // on its first showing. The atlas is made with the first loader and shared by the later
        // ones.
        card.loaded = true;
        if (card.load) {
            if (!_cardAtlas) {
                _cardAtlas = std::make_unique<SpriteAtlas>(GetScene().GetServices().renderer,
                                                           TextureFilter::Linear);
            }
            card.load(card, *_cardAtlas);
            _cardAtlas->Build();
        }
    }
    if (UiImage* cover = _w.cover) {
        cover->SetSprite(card.cover);
        cover->SetColor(card.cover ? Color{1, 1, 1, 1} : Color{0.9f, 0.86f, 0.8f, 1});
    }
    LocalizationController* localization = _w.localizationController;
    if (UiText* name = _w.name) {
        name->SetText(localization ? localization->Text(card.nameKey) : card.nameKey);
    }
    for (size_t i = 0; i < _w.pictures.size(); ++i) {
        UiImage* picture = _w.pictures[i];
        if (!picture) {
            continue;
        }
        const bool has = i < card.pictures.size() && card.pictures[i];
        picture->Object().SetActive(has);
        if (!has) {
            continue;
        }
        picture->SetSprite(card.pictures[i]);
        // Fitted into its box, whole pixels kept square.
        const Vec2 pixels = i < card.pictureSizes.size() ? card.pictureSizes[i] : Vec2{1, 1};
        // The longer side fills the box: 40 by 20 pixels in a box of 100 gives 100 by 50. The
        // floor of 1 prevents a division by zero for an empty size.
        const float side = std::max({pixels.x, pixels.y, 1.0f});
        if (RectTransform* r = RectTransform::Find(picture->Object())) {
            r->SetSizeDelta({_w.pictureBox * pixels.x / side, _w.pictureBox * pixels.y / side});
        }
    }
}

bool FullScreenAd::CanClose() const {
    return IsShowing() && _closable;
}

void FullScreenAd::OnClickClose() {
    if (!CanClose()) {
        return;  // an interstitial's countdown still runs
    }
    // Closed before its end, a rewarded advertisement earns nothing.
    Finish(_rewarded && !_earned ? AdShowCompletion::Skipped : AdShowCompletion::Completed);
}

// Does not wait for _closable, so a tap here ends an interstitial in mid-countdown, as Completed.
// A rewarded one left before its end is still Skipped, although openCollection has been called.
void FullScreenAd::OnClickPlay() {
    if (!IsShowing()) {
        return;
    }
    const int collection = _shownCollection;
    // The menu hears where to go first: the level the advertisement stood before gives way
    // to the collection when the close runs its action.
    if (collection >= 0 && _w.openCollection) {
        _w.openCollection(collection);
    }
    Finish(_rewarded && !_earned ? AdShowCompletion::Skipped : AdShowCompletion::Completed);
}

// With a CLOSE_COUNTDOWN of 3 the text reads 3, 2, 1 and the close button appears after three
// seconds of real time. Until _closable is set, OnClickClose returns without closing, for the back
// key as well.
Sequence FullScreenAd::CountdownToClose() {
    for (int left = CLOSE_COUNTDOWN; left > 0; --left) {
        if (UiText* text = _w.countdownText) {
            LocalizationController* localization = _w.localizationController;
            const std::string pattern =
                localization ? localization->Text(Texts::AD_CLOSE_IN) : "{0}";
            text->SetText(FormatText(pattern, {std::to_string(left)}));
        }
        co_await WaitRealtime{1.0f};
    }
    _closable = true;
    if (RectTransform* countdown = _w.countdown) {
        countdown->Object().SetActive(false);
    }
    if (MyButton* close = _w.closeButton) {
        close->Object().SetActive(true);
    }
}

Sequence FullScreenAd::RunReward() {
    // Progress is measured from this start time rather than added up frame by frame, so slow
    // frames do not stretch the advertisement.
    const double start = GetScene().Time().realtimeSinceStartup;
    int shownLeft = -1;
    for (;;) {
        const double elapsed = GetScene().Time().realtimeSinceStartup - start;
        const float t = std::clamp(static_cast<float>(elapsed / REWARDED_DURATION), 0.0f, 1.0f);
        if (UiImage* fill = _w.rewardFill) {
            fill->SetFillAmount(t);
        }
        if (t >= 1) {
            break;
        }
        // Rounded up: with 1.8 s left the text says 2, and it does not reach 0 before the loop
        // ends. Comparing with shownLeft, -1 at first, sets the text once a second instead of
        // every frame.
        const int left = static_cast<int>(std::ceil(REWARDED_DURATION - elapsed));
        if (left != shownLeft) {
            shownLeft = left;
            if (UiText* text = _w.rewardText) {
                LocalizationController* localization = _w.localizationController;
                const std::string pattern =
                    localization ? localization->Text(Texts::AD_REWARD_IN) : "{0}";
                text->SetText(FormatText(pattern, {std::to_string(left)}));
            }
        }
        co_await NextFrame{};
    }
    _earned = true;
    if (UiText* text = _w.rewardText) {
        LocalizationController* localization = _w.localizationController;
        text->SetText(localization ? localization->Text(Texts::AD_REWARD_DONE) : "");
    }
}

void FullScreenAd::Finish(AdShowCompletion state) {
    // Taken out before the call because the callback may present the next advertisement, which
    // stores its own _closed and shows the page. Clearing or hiding afterwards would wipe that
    // out.
    std::function<void(AdShowCompletion)> closed = std::move(_closed);
    _closed = nullptr;
    Hide();
    if (closed) {
        closed(state);
    }
}

// Takes the page down without telling the caller: the callback is dropped, so neither Completed
// nor Skipped is reported.
void FullScreenAd::Dismiss() {
    _closed = nullptr;
    Hide();
}

void FullScreenAd::Hide() {
    StopSequence(_run);
    _closable = false;
    if (RectTransform* page = _w.page) {
        page->Object().SetActive(false);
    }
}
