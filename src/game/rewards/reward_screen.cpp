/*
 * Gives the reward screens null-tolerant access to the shared scene, settings and adverts. The
 * helpers look up the current instance at each call and keep no state but the default tuning
 * values, so they can be called before the scene's parts exist.
 */
#include "game/rewards/reward_screen.h"

#include <string>

#include "engine/platform/log.h"
#include "game/puzzle/game_scene.h"
#include "game/rewards/earn_coin_anim_panel.h"
#include "game/rewards/top_panel.h"
#include "game/services/advert_manager.h"
#include "game/state/config.h"

namespace game::reward {

void CoverTopBar(bool cover) {
    if (GameScene::Instance && GameScene::Instance->TopPanel) GameScene::Instance->TopPanel->SetInteractive(!cover);
}

void FlyCoins(int count, engine::Vector2 from, std::function<void()> onEnd, bool letTouchesThrough) {
    EarnCoinAnimPanel* coins = GameScene::Instance ? GameScene::Instance->EarnCoinAnimPanel : nullptr;
    if (!coins) {
        engine::Log::Error("no flying-coin layer; the reward goes on without its coins flying");
        // Here onEnd runs before FlyCoins returns, so callers must have their own state ready
        // before the call.
        if (onEnd) onEnd();
        return;
    }
    coins->Show(count, engine::Vector3(from.x, from.y, 0), nullptr, std::move(onEnd),
                letTouchesThrough ? EarnCoinAnimPanel::Touches::LET_THROUGH : EarnCoinAnimPanel::Touches::TAKEN);
}

std::string WinText(int coins) { return "+" + std::to_string(coins); }

void SetShown(engine::Node* node, bool shown) {
    if (node) node->SetActive(shown);
}

void SetShown(const engine::Component* part, bool shown) {
    if (part) part->GetNode()->SetActive(shown);
}

engine::Vector2 WorldOf(const engine::Node* node) { return node ? node->WorldPosition() : engine::Vector2{0, 0}; }

const RemoteData& Remote() {
    // Static, so the returned reference stays valid after the call. A reference to the loaded
    // record belongs to Config instead: fetch it again rather than keep it.
    static const RemoteData defaults;
    const auto& remote = Config::Instance().RemoteData;
    return remote ? *remote : defaults;
}

void BeforeNextLevel() {
    if (GameScene::Instance)
        GameScene::Instance->BeforeNextLevel();
    else
        engine::Log::Error("a reward screen closed without a puzzle screen to go back to");
}

// Without an advert manager the answer is false.
bool AdCovers() { return AdvertManager::Instance && AdvertManager::Instance->IsShowingFullScreenAd(); }

}  // namespace game::reward
