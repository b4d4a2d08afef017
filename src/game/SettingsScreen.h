// Builds the settings dialog under the canvas: a tint that closes it when tapped and a cream
// card with the title, the sound row (label, speaker, switch; the whole row is the switch's
// target), the privacy row and the round back button, dressed by the UiKit of the gallery and
// the game screen. The SettingsPanel component sits on a holder that is never switched off and
// shows and hides the dialog's root under it. It is the settings dialog's one entry point:
// GameScene calls Build once, adds the SettingsPanel and the AidsSettingsRows in its creation
// list, and then Connect, which hands the controllers to them and to the dialog's buttons; the
// screen state machine grows and shrinks the card.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "aids/AidsSettingsRows.h"
#include "engine/Color.h"
#include "screens/SettingsPanel.h"

class AidsController;
class AnimationController;
class Canvas;
class LocalizationController;
class ModelController;
class RectTransform;
class SpriteAtlas;
class UiButton;
class UiText;

class SettingsScreen {
public:
    struct Parts {
        SettingsPanel* settingsPanel = nullptr;
        SettingsPanel::Wiring wiring;  // the dialog's own parts; the caller adds controllers
        // The player aids' switches, on the same holder; the caller adds the controllers.
        AidsSettingsRows* aidsRows = nullptr;
        AidsSettingsRows::Wiring aidsWiring;
        RectTransform* tSettingsList = nullptr;  // the card that grows and shrinks
        UiButton* tint = nullptr;
        // The texts that show a text table's entry, with their keys; the scene registers them
        // with the localization controller.
        std::vector<std::pair<UiText*, std::string>> texts;
        RectTransform* backIcon = nullptr;  // mirrored for right to left
    };

    // Sizes in canvas units (the canvas is 1080 x 1920 for a phone).
    static constexpr float CARD_WIDTH = 860;
    static constexpr float CARD_HEIGHT = 1400;
    static constexpr float ROW_HEIGHT = 150;
    static constexpr float BACK_BUTTON = 130;

    // The controllers the dialog's components need.
    struct Controllers {
        ModelController* modelController = nullptr;
        AnimationController* animationController = nullptr;
        LocalizationController* localizationController = nullptr;
        AidsController* aidsController = nullptr;
    };

    static Parts Build(Canvas& canvas, SpriteAtlas& atlas, const std::string& assetsPath);
    // Hands the controllers to the settings panel, the aids' rows and the back and privacy
    // buttons (before start-up).
    static void Connect(Parts& parts, const Controllers& controllers);
};
