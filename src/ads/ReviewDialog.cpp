/*
 * Holds back a review request until the player reaches the menu with a finished picture, then
 * shows the dialog and reports back through the stored callback. The request and the menu arrival
 * may come in either order: each records its own half and calls ShowIfTime, which acts only when
 * both are present. Either button or the back key ends in Answer, which hides the dialog and runs
 * the callback once. Button and event listeners live from activation to deactivation, the
 * presenter registration from creation to destruction.
 */
#include "ads/ReviewDialog.h"

#include <utility>

#include "core/EventManager.h"
#include "core/Events.h"
#include "engine/Callback.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/services/Services.h"
#include "engine/ui/RectTransform.h"
#include "uikit/MyButton.h"

void ReviewDialog::Wire(const Wiring& wiring) {
    _w = wiring;
}

ReviewService* ReviewDialog::Service() const {
    return GetScene().GetServices().review;
}

void ReviewDialog::OnCreated() {
    if (RectTransform* dialog = _w.dialog) {
        dialog->Object().SetActive(false);
    }
    if (ReviewService* service = Service()) {
        service->SetPresenter(this);
        // Remembered so that OnDestroyed withdraws from the very service it registered with, and
        // does nothing when there was none.
        _registeredWith = service;
    }
}

void ReviewDialog::OnActivated() {
    EventManager::AddListener(Events::LEVEL_COMPLETED,
                              Callback::Of<&ReviewDialog::OnLevelCompleted>(this));
    EventManager::AddListener(Events::REACH_MENU, Callback::Of<&ReviewDialog::OnReachMenu>(this));
    if (MyButton* rate = _w.rate) {
        rate->onClick.Add<&ReviewDialog::OnClickRate>(this);
    }
    if (MyButton* later = _w.later) {
        later->onClick.Add<&ReviewDialog::OnClickLater>(this);
    }
}

void ReviewDialog::OnDeactivated() {
    EventManager::RemoveListener(Events::LEVEL_COMPLETED,
                                 Callback::Of<&ReviewDialog::OnLevelCompleted>(this));
    EventManager::RemoveListener(Events::REACH_MENU,
                                 Callback::Of<&ReviewDialog::OnReachMenu>(this));
    if (MyButton* rate = _w.rate) {
        rate->onClick.Remove<&ReviewDialog::OnClickRate>(this);
    }
    if (MyButton* later = _w.later) {
        later->onClick.Remove<&ReviewDialog::OnClickLater>(this);
    }
}

void ReviewDialog::OnDestroyed() {
    if (_registeredWith) {
        _registeredWith->SetPresenter(nullptr);
        _registeredWith = nullptr;
    }
}

void ReviewDialog::PresentReview(std::function<void()> answered) {
    // IsAsked reads a non-empty _answered as a pending request, so an empty callback is replaced
    // by one that does nothing; otherwise the prompt would never show.
    _answered = answered ? std::move(answered) : [] {};
    ShowIfTime();
}

void ReviewDialog::OnLevelCompleted() {
    _completedPicture = true;
}

void ReviewDialog::OnReachMenu() {
    // Each arrival recomputes the moment from levels completed since the previous arrival.
    // Completing a level and reaching the menu gives true; if no request comes and the menu is
    // reached again with nothing completed, it falls back to false.
    _goodMoment = _completedPicture;
    _completedPicture = false;
    ShowIfTime();
}

void ReviewDialog::ShowIfTime() {
    // Never over a picture or the launch: only once the player is back on the menu, pleased
    // with a finished picture.
    if (!IsAsked() || !_goodMoment) {
        return;
    }
    // Spent on showing, so a later request waits for another finished picture.
    _goodMoment = false;
    if (RectTransform* dialog = _w.dialog) {
        dialog->Object().SetActive(true);
    }
}

bool ReviewDialog::IsShown() const {
    RectTransform* dialog = _w.dialog;
    return dialog && dialog->Object().ActiveInHierarchy();
}

void ReviewDialog::OnFrame() {
    if (!IsShown()) {
        return;
    }
    // The back key is "not now", and nothing behind the dialog hears it.
    InputState& input = GetScene().GetInput();
    if (input.IsKeyDown(Key::Escape)) {
        // Taken before answering, while the dialog is still up, so the same press cannot also act
        // on the menu.
        input.TakeKey(Key::Escape);
        OnClickLater();
    }
}

void ReviewDialog::OnClickRate() {
    Log::Info("Review prompt: the player chose to rate the game");
    Answer();
}

void ReviewDialog::OnClickLater() {
    Log::Info("Review prompt: not now");
    Answer();
}

void ReviewDialog::Answer() {
    // A second click after the dialog has closed stops here, so one request gets one answer.
    if (!IsShown()) {
        return;
    }
    if (RectTransform* dialog = _w.dialog) {
        dialog->Object().SetActive(false);
    }
    // Moved out and cleared before the call, so a callback that asks for another review at once
    // keeps its new request instead of having it wiped afterwards.
    std::function<void()> answered = std::move(_answered);
    _answered = nullptr;
    if (answered) {
        answered();
    }
}
