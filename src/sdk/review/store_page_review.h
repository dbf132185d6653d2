#pragma once
// The desktop's review service: there is no store prompt, so the launch opens the
// game's store page ("store_page" of the deployment settings) in the browser. Without
// a store page the request fails with NO_STORE and nothing opens.
#include "sdk/review/review.h"

namespace sdk::review {

class StorePageReview : public IReviewManager {
public:
    std::shared_ptr<RequestOperation> RequestReviewFlow() override;
    std::shared_ptr<LaunchOperation> LaunchReviewFlow(const ReviewInfo& info) override;
};

}  // namespace sdk::review
