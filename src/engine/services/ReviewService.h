// The store's in-app review flow as the game sees it: a manager asks for the flow's information,
// then launches the prompt with it. Both answers arrive later, as results a timed sequence
// awaits; an error code of None means success.
#pragma once

#include <memory>
#include <vector>

#include "engine/Sequence.h"

enum class ReviewError { None = 0, Unknown, ApiNotAvailable, PlayStoreNotFound, InvalidRequest, NetworkError };

const char* ReviewErrorName(ReviewError error);

struct ReviewFlowInfo {
    int id = 0;  // which request it came from
};

struct ReviewRequestResult {
    ReviewError error = ReviewError::None;
    ReviewFlowInfo info;
};

class ReviewManager {
public:
    virtual ~ReviewManager() = default;
    virtual Pending<ReviewRequestResult> RequestReviewFlow() = 0;
    virtual Pending<ReviewError> LaunchReviewFlow(const ReviewFlowInfo& info) = 0;
};

class ReviewService {
public:
    virtual ~ReviewService() = default;
    virtual std::unique_ptr<ReviewManager> CreateManager() = 0;
};

// The game's own review flow, with outcomes scripted up front: the request and the launch
// succeed or fail with the given codes. Answers are held until `Answer` when `hold` is set,
// else given at once (the sequence then goes on within the same step).
class LocalReviewService : public ReviewService {
public:
    ReviewError requestError = ReviewError::None;
    ReviewError launchError = ReviewError::None;
    bool hold = false;
    int requests = 0;
    int launches = 0;

    std::unique_ptr<ReviewManager> CreateManager() override;
    // Answers every held result; false when none was held.
    bool Answer();

private:
    friend class LocalReviewManager;
    std::vector<Pending<ReviewRequestResult>> _heldRequests;
    std::vector<Pending<ReviewError>> _heldLaunches;
};
