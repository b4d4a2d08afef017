// Asks the store's review flow for its rating prompt when the launch counter says so
// ("SHOW_RATE_PANEL", from the second launch on), and records in the save data that the prompt
// was shown, so it is never asked for again. Without a review flow on the platform it does
// nothing: the counter keeps asking on later launches.
#pragma once

#include <memory>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/services/ReviewService.h"

class ModelController;

class InAppReviewController : public Component {
public:
    InAppReviewController();
    ~InAppReviewController() override;

    void SetModelController(ModelController* model) { _modelController = Ref<ModelController>(model); }

    void OnShowRatePanel();
    bool IsRequesting() const { return IsRunning(_request); }

protected:
    void OnActivated() override;
    void OnDeactivated() override;

private:
    ReviewService* Service() const;
    Sequence RequestInAppReview();
    Sequence LaunchInAppReview();

    Ref<ModelController> _modelController;
    std::unique_ptr<ReviewManager> _reviewManager;
    std::unique_ptr<ReviewFlowInfo> _playReviewInfo;
    SequenceHandle _request;
};
