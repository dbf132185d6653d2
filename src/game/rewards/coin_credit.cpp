/*
 * Adds a reward to the loaded coin record and reports whether there was a record to take it.
 */
#include "game/rewards/coin_credit.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "engine/platform/log.h"
#include "game/state/config.h"
#include "game/state/storage_manager.h"

namespace game {

bool CreditCoins(int value, const std::string& source) {
    auto& local = Config::Instance().LocalData;
    if (!local) {
        engine::Log::Error(source + ": no coin record is loaded; " + std::to_string(value) + " coins are not credited");
        return false;
    }
    // Summed in 64 bits: 2,147,483,640 + 10 would overflow an int, but here it stops at
    // 2,147,483,647. A negative sum becomes 0.
    const int64_t sum = static_cast<int64_t>(local->CoinCount) + value;
    local->CoinCount = static_cast<int32_t>(std::clamp<int64_t>(sum, 0, INT32_MAX));
    if (StorageManager::Instance) StorageManager::Instance->SaveLocalData();
    else engine::Log::Error(source + ": no storage manager; the credited coins are not saved");
    // Also true when the save was skipped, since the balance in memory has been updated.
    return true;
}

}  // namespace game
