// The store's in-app review flow as the game sees it: a manager asks for the flow's information,
// then launches the prompt with it. Both answers arrive later, as results a timed sequence
// awaits; an error code of None means success.
#pragma once

#include <functional>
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

// Draws the game's own review prompt and says when the player has answered it (either way: as
// with the store's flow, the game never learns whether a rating was given).
class ReviewPresenter {
public:
    virtual ~ReviewPresenter() = default;
    // Shows the prompt; `answered` is called once, when the player has answered.
    virtual void PresentReview(std::function<void()> answered) = 0;
};

class ReviewService {
public:
    virtual ~ReviewService() = default;
    virtual std::unique_ptr<ReviewManager> CreateManager() = 0;
    // Who draws the prompt (null: nobody). Only the game's own flow draws through the game.
    virtual void SetPresenter(ReviewPresenter* presenter) { (void)presenter; }
};

// The game's own review flow, with outcomes scripted up front: the request and the launch
// succeed or fail with the given codes. Answers are held until `Answer` when `hold` is set,
// else given at once (the sequence then goes on within the same step). With `askPlayer` set and
// a presenter, a launch that succeeds shows the game's prompt and ends when the player answers.
class LocalReviewService : public ReviewService {
public:
    ReviewError requestError = ReviewError::None;
    ReviewError launchError = ReviewError::None;
    bool hold = false;
    bool askPlayer = false;
    int requests = 0;
    int launches = 0;

    std::unique_ptr<ReviewManager> CreateManager() override;
    void SetPresenter(ReviewPresenter* presenter) override { _presenter = presenter; }
    // Answers every held result; false when none was held.
    bool Answer();

private:
    friend class LocalReviewManager;
    std::vector<Pending<ReviewRequestResult>> _heldRequests;
    std::vector<Pending<ReviewError>> _heldLaunches;
    ReviewPresenter* _presenter = nullptr;
};
