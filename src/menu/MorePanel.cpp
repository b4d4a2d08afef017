/*
 * Fills a dialog with game entries and reports presses of its back button. Wire stores the scene's
 * parts and both app lists and has to run before Init, which turns the lists into entries once.
 * Back presses are heard only between OnActivated and OnDeactivated, and they leave as an event;
 * the panel does not close itself.
 */
#include "menu/MorePanel.h"

#include "core/EventManager.h"
#include "core/Events.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "localization/LocalizationController.h"
#include "menu/ItemMore.h"
#include "uikit/AnimationController.h"
#include "uikit/MyButton.h"

void MorePanel::Wire(const Wiring& wiring) {
    _tPanel = Ref<RectTransform>(wiring.tPanel);
    _insidePanel = Ref<RectTransform>(wiring.insidePanel);
    _canvasGroup = Ref<CanvasGroup>(wiring.canvasGroup);
    _localizationController = Ref<LocalizationController>(wiring.localizationController);
    _animationController = Ref<AnimationController>(wiring.animationController);
    _tContentSeries = Ref<RectTransform>(wiring.tContentSeries);
    _tContentOther = Ref<RectTransform>(wiring.tContentOther);
    _backButton = Ref<MyButton>(wiring.backButton);
    _templateItem = wiring.templateItem;
    _seriesApps = wiring.seriesApps;
    _otherApps = wiring.otherApps;
}

void MorePanel::EnablePanel() {
    if (_tPanel) {
        _tPanel->Object().SetActive(true);
    }
}

void MorePanel::DisablePanel() {
    if (_tPanel) {
        _tPanel->Object().SetActive(false);
    }
}

void MorePanel::OnActivated() {
    if (MyButton* back = _backButton.Get()) {
        back->onClick.Add<&MorePanel::OnClickBack>(this);
    }
}

void MorePanel::OnDeactivated() {
    if (MyButton* back = _backButton.Get()) {
        back->onClick.Remove<&MorePanel::OnClickBack>(this);
    }
}

void MorePanel::OnClickBack() {
    EventManager::TriggerEvent(Events::CLICK_BACK_MORE);
}

void MorePanel::Init() {
    if (_initDone) {
        return;  // the entries live for the whole run
    }
    // Set before the entries are made, so a run that found no template or parent is not repeated
    // by a later call.
    _initDone = true;
    MakeItems(_seriesApps, _tContentSeries.Get());
    MakeItems(_otherApps, _tContentOther.Get());
}

void MorePanel::MakeItems(const std::vector<MyGameDefault>& apps, RectTransform* parent) {
    // An empty list needs neither template nor parent, so the warning appears only when there are
    // games to miss.
    if (!_templateItem || parent == nullptr) {
        if (!apps.empty()) {
            Log::Warning("More-games panel: no entry template; its games are not shown");
        }
        return;
    }
    for (const MyGameDefault& app : apps) {
        ItemMore* item = _templateItem(parent);
        // A failed entry is skipped, so positions in _items can fall behind those in the app
        // lists.
        if (item == nullptr) {
            continue;
        }
        item->Init(_animationController.Get(), app.Image, app.AppId);
        _items.emplace_back(item);
    }
}
