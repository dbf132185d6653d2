#pragma once
// The store's rating prompt, asked for from the side menu's rate-the-app entry. Show
// starts one request-then-launch routine and returns at once; a request that fails
// ends it quietly, and the launch's outcome is not looked at.
#include <memory>
#include <optional>

#include "engine/scene/component.h"
#include "engine/task/task.h"
#include "sdk/review/review.h"

namespace game {

class AppReviewManager : public engine::Component {
public:
    static inline AppReviewManager* Instance = nullptr;  // the first one wins

    void Show();

    // The review service; the platform's own unless set before the first frame.
    std::shared_ptr<sdk::review::IReviewManager> _reviewManager;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Task<> AndroidReview();

    std::optional<sdk::review::ReviewInfo> _reviewInfo;  // between the request and the launch
};

}  // namespace game
