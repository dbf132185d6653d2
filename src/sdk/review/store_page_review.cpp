/*
 * Completes both operations before returning them, so a caller's first poll already finds them
 * done. The page address is read from the settings by the request and travels to the launch inside
 * ReviewInfo.
 */
#include "sdk/review/store_page_review.h"

#include "engine/platform/settings.h"
#include "engine/platform/system.h"

namespace sdk::review {

std::shared_ptr<IReviewManager> CreateReviewManager() { return std::make_shared<StorePageReview>(); }

std::shared_ptr<RequestOperation> StorePageReview::RequestReviewFlow() {
    auto op = std::make_shared<RequestOperation>();
    const std::string page = engine::Settings::Main().GetString("store_page");
    if (page.empty())
        op->Complete(ReviewErrorCode::NO_STORE);
    else
        op->Complete(ReviewErrorCode::NO_ERROR, {page});
    return op;
}

// Meant for the result of a request that ended in NO_ERROR; a failed one carries an empty
// storePage.
std::shared_ptr<LaunchOperation> StorePageReview::LaunchReviewFlow(const ReviewInfo& info) {
    auto op = std::make_shared<LaunchOperation>();
    engine::System::OpenURL(info.storePage);
    op->Complete(ReviewErrorCode::NO_ERROR);
    return op;
}

}  // namespace sdk::review
