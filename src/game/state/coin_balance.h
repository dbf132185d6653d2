#pragma once
// The player's coin balance, CoinCount of the local record. Every change goes through
// here: the sum is kept between 0 and kMaxCoins (a reward on a huge balance stops at
// the cap instead of wrapping round), and the record is saved at once.
#include <cstdint>
#include <string>

namespace game {

// Far above what play can earn, and well clear of the 32-bit limit.
inline constexpr int32_t kMaxCoins = 999'999'999;

// `coins` kept within 0 .. kMaxCoins.
int32_t ClampCoins(int64_t coins);
// balance + delta, kept within 0 .. kMaxCoins.
int32_t AddCoins(int32_t balance, int64_t delta);

// Adds `value` (negative for a spend) to the balance and saves the local record.
// `why` names the reward or spend in the log line of a failure. Returns the change
// actually made (smaller than asked at the cap), 0 when no record is loaded.
int32_t CreditCoins(int64_t value, const std::string& why);

}  // namespace game
