// Builds the local banner's strip under the canvas, last, so it stands over every screen as a
// real banner does: a cream band along the bottom edge with a fine rule, the "Ad" badge and the
// game's own message. GameScene calls it once and wires the strip into BannerStrip.
#pragma once

#include <string>
#include <utility>
#include <vector>

class Canvas;
class RectTransform;
class SceneObject;
class SpriteAtlas;
class UiText;

class BannerScreen {
public:
    struct Parts {
        SceneObject* holder = nullptr;  // never switched off: BannerStrip goes here
        RectTransform* strip = nullptr;
        // The badge and the message beside it.
        // They are placed left to right; each goes to the other side for a right-to-left language.
        std::vector<RectTransform*> mirrored;
        // The texts that show a text table's entry, with their keys; the scene registers them.
        std::vector<std::pair<UiText*, std::string>> texts;
    };
    static Parts Build(Canvas& canvas, SpriteAtlas& atlas, const std::string& assetsPath);
};
