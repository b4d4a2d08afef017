// The more-games panel: a dialog over the menu listing further games in two groups (games of the
// same series, other games), each an icon entry that opens the game's store page, and a back
// button. The lists are scene values (read from the game's data file); the panel fetches
// nothing. The screen state machine switches its root on and off and grows its inner box; the
// component itself stays active for the whole run. The scene owns it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/render/Sprite.h"
#include "uikit/ScreenPanel.h"

class AnimationController;
class CanvasGroup;
class ItemMore;
class LocalizationController;
class MyButton;
class RectTransform;

// One listed game: its identifier in the store and its icon.
struct MyGameDefault {
    std::string AppId;
    SpritePtr Image;
};

class MorePanel : public ScreenPanel {
public:
    // Makes one entry under `parent` (the template).
    using ItemTemplate = std::function<ItemMore*(RectTransform* parent)>;

    struct Wiring {
        RectTransform* tPanel = nullptr;  // the panel's root (tint and box), switched on and off
        RectTransform* insidePanel = nullptr;  // the box that grows and shrinks
        CanvasGroup* canvasGroup = nullptr;
        LocalizationController* localizationController = nullptr;
        AnimationController* animationController = nullptr;
        RectTransform* tContentSeries = nullptr;
        RectTransform* tContentOther = nullptr;
        MyButton* backButton = nullptr;
        ItemTemplate templateItem;
        std::vector<MyGameDefault> seriesApps;
        std::vector<MyGameDefault> otherApps;
    };

    // Called by game/ before start-up.
    void Wire(const Wiring& wiring);

    // The panel's group (alpha, pointer input) and its growing box, for the screen state machine.
    CanvasGroup* Group() const override { return _canvasGroup.Get(); }
    RectTransform* InsidePanel() const override { return _insidePanel.Get(); }
    // Switch the panel's root on and off (the screen state machine).
    void EnablePanel() override;
    void DisablePanel() override;
    // Makes the entries of both lists, in order; the menu calls it once, when the save is loaded.
    void Init();
    // Whether either list names a game (the menu leaves its more-games tile out otherwise).
    bool HasGames() const { return !_seriesApps.empty() || !_otherApps.empty(); }
    // The entries made by Init, series first.
    const std::vector<Ref<ItemMore>>& Items() const { return _items; }

protected:
    void OnActivated() override;
    void OnDeactivated() override;

private:
    void OnClickBack();
    void MakeItems(const std::vector<MyGameDefault>& apps, RectTransform* parent);

    Ref<RectTransform> _tPanel;
    Ref<RectTransform> _insidePanel;
    Ref<CanvasGroup> _canvasGroup;
    Ref<LocalizationController> _localizationController;
    Ref<AnimationController> _animationController;
    Ref<RectTransform> _tContentSeries;
    Ref<RectTransform> _tContentOther;
    Ref<MyButton> _backButton;
    ItemTemplate _templateItem;
    std::vector<MyGameDefault> _seriesApps;
    std::vector<MyGameDefault> _otherApps;
    std::vector<Ref<ItemMore>> _items;
    bool _initDone = false;
};
