/*
 * Answers review requests and launches with outcomes scripted on the service. A manager holds
 * nothing but a reference to the service that made it, so it must not outlive that service, and
 * managers share its counters and held results. A result is completed before the call returns,
 * kept until Answer, or, for a launch, left to the presenter.
 */
#include "engine/services/ReviewService.h"

#include <utility>
#include <vector>

const char* ReviewErrorName(ReviewError error) {
    switch (error) {
        case ReviewError::None: return "NoError";
        case ReviewError::ApiNotAvailable: return "PlayStoreVersionOutdated";
        case ReviewError::PlayStoreNotFound: return "PlayStoreNotFound";
        case ReviewError::InvalidRequest: return "InvalidRequest";
        case ReviewError::NetworkError: return "NetworkError";
        case ReviewError::Unknown: break;
    }
    return "ErrorUnknown";
}

class LocalReviewManager : public ReviewManager {
public:
    explicit LocalReviewManager(LocalReviewService& service) : _service(service) {}

    Pending<ReviewRequestResult> RequestReviewFlow() override {
        ++_service.requests;
        Pending<ReviewRequestResult> result;
        if (_service.hold) {
            // The kept copy and the returned one have to share their state: completing the kept
            // one in Answer is what reaches the caller.
            _service._heldRequests.push_back(result);
        } else {
            result.Complete(Answer());
        }
        return result;
    }

    Pending<ReviewError> LaunchReviewFlow(const ReviewFlowInfo&) override {
        ++_service.launches;
        Pending<ReviewError> result;
        if (_service.hold) {
            _service._heldLaunches.push_back(result);
        } else if (_service.askPlayer && _service._presenter &&
                   _service.launchError == ReviewError::None) {
            // Reached only when `hold` is off and the scripted outcome is None, so the player's
            // answer can complete with None.
            _service._presenter->PresentReview(
                [result]() mutable { result.Complete(ReviewError::None); });
        } else {
            result.Complete(_service.launchError);
        }
        return result;
    }

    ReviewRequestResult Answer() const {
        ReviewRequestResult r;
        r.error = _service.requestError;
        r.info.id = _service.requests;
        return r;
    }

private:
    LocalReviewService& _service;
};

std::unique_ptr<ReviewManager> LocalReviewService::CreateManager() {
    return std::make_unique<LocalReviewManager>(*this);
}

bool LocalReviewService::Answer() {
    const bool any = !_heldRequests.empty() || !_heldLaunches.empty();
    // Both lists are emptied before anything completes, so a result held while these are answered
    // waits for the next Answer.
    std::vector<Pending<ReviewRequestResult>> requestsDue = std::move(_heldRequests);
    std::vector<Pending<ReviewError>> launchesDue = std::move(_heldLaunches);
    _heldRequests.clear();
    _heldLaunches.clear();
    for (Pending<ReviewRequestResult>& p : requestsDue) {
        ReviewRequestResult r;
        r.error = requestError;
        r.info.id = requests;
        p.Complete(r);
    }
    for (Pending<ReviewError>& p : launchesDue) {
        p.Complete(launchError);
    }
    return any;
}
