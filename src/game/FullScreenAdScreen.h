// Builds the local advertising service's full-screen page under the canvas, over every screen
// and the banner: a linen page that takes every tap, the top bar with the "Ad" badge and the
// countdown disc or close button, the card of a new collection (its cover, name and three of its
// pictures, drawn from the game's assets) and the rewarded run's bar. GameScene calls it once and
// wires the parts into FullScreenAd.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "ads/FullScreenAd.h"
#include "menu/CollectionCards.h"

class Canvas;
class SceneObject;
class SpriteAtlas;
class UiText;

class FullScreenAdScreen {
public:
    struct Parts {
        SceneObject* holder = nullptr;  // never switched off: FullScreenAd goes here
        FullScreenAd::Wiring wiring;    // without the adapter and the localization
        // The texts that show a text table's entry, with their keys; the scene registers them.
        std::vector<std::pair<UiText*, std::string>> texts;
    };
    // The cards show the last `cards` collections of `collections` (the newest ones).
    static constexpr size_t CARDS = 3;

    static Parts Build(Canvas& canvas, SpriteAtlas& atlas, const std::string& assetsPath,
                       const std::vector<CollectionCards::Entry>& collections);
};
