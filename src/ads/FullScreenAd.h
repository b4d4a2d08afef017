// The local advertising service's full-screen advertisements as the player sees them: a linen
// page over every screen with the "Ad" badge and one of the game's own cards (a new collection:
// its cover, its name and three of its pictures). An interstitial shows "Close in 3" in the
// corner and then its close button; a rewarded one fills a bar for its run and can be closed
// at any time, earning the reward only when it ran to its end. The card's "Stitch it now" opens the
// collection it shows: the page closes (an interstitial as seen, a rewarded one as watched only
// when its run ended) and the menu turns to that collection. The back key closes it as the close
// button would. Every count runs on real time. It is the presenter of the platform's advertising
// service (the game's own local one) and answers it when the player closes the page. A scene
// component on an object that is never switched off; it shows and hides its page.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Sequence.h"
#include "engine/Vec.h"
#include "engine/render/Sprite.h"
#include "engine/services/AdService.h"

class AdsController;
class LocalizationController;
class MyButton;
class RectTransform;
class SpriteAtlas;
class UiImage;
class UiText;

class FullScreenAd : public Component, public AdPresenter {
public:
    // Seconds before an interstitial's close button appears, and a rewarded one's whole run.
    static constexpr int CLOSE_COUNTDOWN = 3;
    static constexpr float REWARDED_DURATION = 5;
    // The pictures a card shows.
    static constexpr int PICTURES = 3;

    // One card: a collection's name key, cover and a few of its pictures (with their sides).
    // Its pictures are read when the card is first shown, by `load` into the page's own atlas
    // (built right after), so a start decodes none of them.
    struct Card {
        std::string nameKey;
        int collection = -1;  // the collection's index in the catalogue
        std::function<void(Card& card, SpriteAtlas& atlas)> load;
        bool loaded = false;
        SpritePtr cover;
        std::vector<SpritePtr> pictures;
        std::vector<Vec2> pictureSizes;  // width, height in the picture's pixels
    };
    struct Wiring {
        AdsController* adsController = nullptr;  // its adapter tells the rewarded placement apart
        LocalizationController* localizationController = nullptr;
        RectTransform* page = nullptr;    // switched on while an advertisement shows
        RectTransform* topBar = nullptr;  // badge and close side, mirrored for right to left
        UiImage* cover = nullptr;
        UiText* name = nullptr;
        std::vector<UiImage*> pictures;      // PICTURES of them
        float pictureBox = 0;                // the side of each picture's box, canvas units
        RectTransform* countdown = nullptr;  // "Close in N" where the close button comes
        UiText* countdownText = nullptr;
        MyButton* closeButton = nullptr;
        RectTransform* rewardBar = nullptr;  // the rewarded run's bar and its caption
        UiImage* rewardFill = nullptr;
        UiText* rewardText = nullptr;
        MyButton* playButton = nullptr;  // the card's "Stitch it now"
        std::vector<Card> cards;
        // Turns the menu to a collection (the card's button); given by the scene.
        std::function<void(int collection)> openCollection;
    };

    // Called by game/ before start-up.
    void Wire(Wiring wiring);

    void Present(const std::string& placementId,
                 std::function<void(AdShowCompletion)> closed) override;
    void Dismiss() override;

    // What is on screen (tests and the layout report).
    bool IsShowing() const { return static_cast<bool>(_closed); }
    bool IsRewarded() const { return _rewarded; }
    // The close button can be used (an interstitial's countdown has ended; always for rewarded).
    bool CanClose() const;
    // A rewarded run has reached its end.
    bool HasEarned() const { return _earned; }
    RectTransform* Page() const { return _w.page; }
    MyButton* CloseButton() const { return _w.closeButton; }
    MyButton* PlayButton() const { return _w.playButton; }
    UiText* CountdownText() const { return _w.countdownText; }
    UiText* RewardText() const { return _w.rewardText; }
    UiImage* RewardFill() const { return _w.rewardFill; }
    UiImage* Cover() const { return _w.cover; }
    UiImage* Picture(size_t index) const {
        return index < _w.pictures.size() ? _w.pictures[index] : nullptr;
    }
    // How many cards have read their pictures so far (none before the first advertisement).
    int LoadedCards() const;
    // The close button's click, and the back key: closes when the close button can.
    void OnClickClose();
    // The card's button: closes the page and opens the card's collection.
    void OnClickPlay();
    // The collection the card on screen shows (-1: none).
    int ShownCollection() const { return _shownCollection; }

protected:
    void OnCreated() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    Sequence CountdownToClose();
    Sequence RunReward();

    void ShowCard(Card& card);
    void Finish(AdShowCompletion state);
    void Hide();
    AdService* Service() const;

    Wiring _w;
    int _shownCollection = -1;
    std::unique_ptr<SpriteAtlas> _cardAtlas;  // made with the first card shown

    std::function<void(AdShowCompletion)> _closed;  // set while an advertisement shows
    bool _rewarded = false;
    bool _earned = false;
    bool _closable = false;
    size_t _nextCard = 0;
    SequenceHandle _run;
    AdService* _registeredWith = nullptr;
};
