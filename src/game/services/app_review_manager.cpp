/*
 * Runs the store's review prompt as a coroutine that polls the request and then the launch once
 * per frame, on a review service created at start-up.
 */
#include "game/services/app_review_manager.h"

#include "game/instance.h"

namespace game {

void AppReviewManager::Awake() { RegisterInstance(Instance, this, InstanceRule::FIRST_WINS); }
void AppReviewManager::OnDestroy() { UnregisterInstance(Instance, this); }

// A service assigned earlier is kept, which lets a substitute take the platform's place.
void AppReviewManager::Start() {
    if (!_reviewManager) _reviewManager = sdk::review::CreateReviewManager();
}

void AppReviewManager::Show() {
    // The routine runs on by itself, frame by frame; nothing waits for it.
    engine::Task<> routine = AndroidReview();
}

engine::Task<> AppReviewManager::AndroidReview() {
    if (!_reviewManager) co_return;  // asked before the first frame
    // The component can be destroyed while the routine waits, so this local token is checked after
    // each wait before members are touched again.
    std::weak_ptr<void> life = GetNode()->LifeToken();
    auto request = _reviewManager->RequestReviewFlow();
    while (!request->IsDone()) {
        co_await engine::NextFrame{};
        if (life.expired()) co_return;
    }
    if (request->Error() != sdk::review::ReviewErrorCode::NO_ERROR) co_return;
    _reviewInfo = request->GetResult();
    auto launch = _reviewManager->LaunchReviewFlow(*_reviewInfo);
    while (!launch->IsDone()) {
        co_await engine::NextFrame{};
        if (life.expired()) co_return;
    }
    _reviewInfo.reset();
}

}  // namespace game
