/*
 * Runs the review prompt as one sequence in two steps: it requests the flow's information, then
 * launches the flow with it. An event starts the sequence, and further events are ignored while it
 * runs. An error in either step is logged and ends it without marking the save data, so a later
 * event can try again.
 */
#include "ads/InAppReviewController.h"

#include <string>

#include "core/EventManager.h"
#include "core/Events.h"
#include "core/ModelController.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/services/Services.h"

InAppReviewController::InAppReviewController() = default;
InAppReviewController::~InAppReviewController() = default;

void InAppReviewController::OnActivated() {
    EventManager::AddListener(Events::SHOW_RATE_PANEL,
                              Callback::Of<&InAppReviewController::OnShowRatePanel>(this));
}

void InAppReviewController::OnDeactivated() {
    EventManager::RemoveListener(Events::SHOW_RATE_PANEL,
                                 Callback::Of<&InAppReviewController::OnShowRatePanel>(this));
}

ReviewService* InAppReviewController::Service() const {
    return GetScene().GetServices().review;
}

void InAppReviewController::OnShowRatePanel() {
    if (IsRunning(_request)) {
        return;  // one prompt at a time
    }
    // Tested before the sequence starts, because RequestInAppReview uses the service without a
    // check.
    if (!Service()) {
        Log::Info("No in-app review flow on this platform");
        return;
    }
    _request = StartSequence(RequestInAppReview());
}

Sequence InAppReviewController::RequestInAppReview() {
    Log::Info("RequestInAppReview...");
    // Held in a member so that the manager outlives the waits in both steps.
    _reviewManager = Service()->CreateManager();
    Pending<ReviewRequestResult> request = _reviewManager->RequestReviewFlow();
    const ReviewRequestResult result = co_await request;
    if (result.error != ReviewError::None) {
        Log::Info(std::string("review info error: ") + ReviewErrorName(result.error));
        co_return;
    }
    _playReviewInfo = std::make_unique<ReviewFlowInfo>(result.info);
    // Awaited inside the request, so _request counts as running until the launch has ended too.
    co_await LaunchInAppReview();
}

Sequence InAppReviewController::LaunchInAppReview() {
    if (!_reviewManager || !_playReviewInfo) {
        co_return;
    }
    Pending<ReviewError> launch = _reviewManager->LaunchReviewFlow(*_playReviewInfo);
    const ReviewError error = co_await launch;
    _playReviewInfo.reset();  // the information serves one launch only
    if (error != ReviewError::None) {
        Log::Info(std::string("review launch error: ") + ReviewErrorName(error));
        co_return;
    }
    co_await NextFrame{};
    // Reached only after a launch without an error; if the model is gone by now, nothing is
    // recorded.
    if (ModelController* model = _modelController.Get()) {
        model->Data().SetReviewPassed();
    }
    Log::Info("LaunchInAppReview SUCCESS!");
}
