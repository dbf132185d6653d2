/*
 * Does the coin arithmetic in 64 bits, clamps the result and writes it to the local record, which
 * is then saved.
 */
#include "game/state/coin_balance.h"

#include <algorithm>

#include "engine/platform/log.h"
#include "game/state/config.h"
#include "game/state/storage_manager.h"

namespace game {

int32_t ClampCoins(int64_t coins) { return static_cast<int32_t>(std::clamp<int64_t>(coins, 0, kMaxCoins)); }

// Limiting delta to four times the cap never alters the result, since that still reaches either
// end from any 32-bit balance.
int32_t AddCoins(int32_t balance, int64_t delta) {
    // Both terms are far inside 64 bits, so the sum cannot overflow before the clamp.
    delta = std::clamp<int64_t>(delta, -int64_t{kMaxCoins} * 4, int64_t{kMaxCoins} * 4);
    return ClampCoins(int64_t{balance} + delta);
}

int32_t CreditCoins(int64_t value, const std::string& why) {
    auto& local = Config::Instance().LocalData;
    if (!local) {
        engine::Log::Error("no coin record is loaded; " + why + " (" + std::to_string(value) +
                           " coins) is not credited");
        return 0;
    }
    const int32_t before = local->CoinCount;
    local->CoinCount = AddCoins(before, value);
    if (StorageManager::Instance)
        StorageManager::Instance->SaveLocalData();
    else
        engine::Log::Error("no StorageManager; " + why + " is credited but not saved");
    // With 30 coins, a value of -50 leaves 0 and returns -30.
    return local->CoinCount - before;
}

}  // namespace game
