#pragma once
// The store's in-app review service as the game talks to it: request a review flow,
// then launch it with the information the request gave. Both are asynchronous
// operations that the caller polls frame by frame; whether the store shows its rating
// prompt is not reported.
#include <memory>
#include <string>

namespace sdk::review {

enum class ReviewErrorCode { NO_ERROR, NO_STORE, PLAY_STORE_NOT_FOUND, ERROR_UNKNOWN };

// What a successful request hands to the launch.
struct ReviewInfo {
    std::string storePage;
};

template <class Result>
class ReviewOperation {
public:
    bool IsDone() const { return _done; }
    ReviewErrorCode Error() const { return _error; }
    const Result& GetResult() const { return _result; }

    void Complete(ReviewErrorCode error, Result result = {}) {
        _error = error;
        _result = std::move(result);
        _done = true;
    }

private:
    bool _done = false;
    ReviewErrorCode _error = ReviewErrorCode::NO_ERROR;
    Result _result{};
};

struct LaunchResult {};
using RequestOperation = ReviewOperation<ReviewInfo>;
using LaunchOperation = ReviewOperation<LaunchResult>;

class IReviewManager {
public:
    virtual ~IReviewManager() = default;
    virtual std::shared_ptr<RequestOperation> RequestReviewFlow() = 0;
    virtual std::shared_ptr<LaunchOperation> LaunchReviewFlow(const ReviewInfo& info) = 0;
};

// The review manager of this platform; on the desktop a StorePageReview.
std::shared_ptr<IReviewManager> CreateReviewManager();

}  // namespace sdk::review
