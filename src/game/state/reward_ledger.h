#pragma once
// The reward ledger: every coin reward is paid in one write of the player's record that
// holds both its coins and its claim (LocalData::Claims), so a stop, a full disk or a
// preference file that takes no writes can never pay a reward twice or lose it.
//
// The claims, by name:
//   daily_taken_at, daily_day   when the daily reward was last taken, the cycle's next day
//   idle_since                  where the idle clock started after the last collection
//   keys                        keys on the bar
//   next_key, next_chest        the puzzle whose answer slot holds a key or a chest (-1: none)
//   room_keys                   keys left of a chest-room visit under way (0: none)
//   hidden_chest                1 while a hidden chest waits to be offered
//   level_up_pack, level_up_at  a level-up whose bonus is not paid yet: its pack and the
//                               position of the solve that reached it (0: none due)
//   channel                     1 once the video channel's reward is paid
//   legacy_coins                1 once the earlier app's coins were looked at
//
// The screens keep reading their preference entries (NativeData); Reconcile brings
// those in line with the record at every start, and a record of an older version takes
// its claims from the preferences once.
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>

namespace game::ledger {

inline constexpr const char* kDailyTakenAt = "daily_taken_at";
inline constexpr const char* kDailyDay = "daily_day";
inline constexpr const char* kIdleSince = "idle_since";
inline constexpr const char* kKeys = "keys";
inline constexpr const char* kNextKey = "next_key";
inline constexpr const char* kNextChest = "next_chest";
inline constexpr const char* kRoomKeys = "room_keys";
inline constexpr const char* kHiddenChest = "hidden_chest";
inline constexpr const char* kLevelUpPack = "level_up_pack";
inline constexpr const char* kLevelUpAt = "level_up_at";
inline constexpr const char* kChannel = "channel";
inline constexpr const char* kLegacyCoins = "legacy_coins";
// Present once the record carries the ledger (taken from the preferences if older).
inline constexpr const char* kLedger = "ledger";

// The preference entry that mirrors the chest-room keys of a visit under way.
inline constexpr const char* kRoomKeysPref = "qbo_chest_room_keys4";

using Claims = std::initializer_list<std::pair<const char*, int64_t>>;

// The claim's value in the loaded record; nullopt without one (or without a record).
std::optional<int64_t> Get(const char* claim);
int64_t Get(const char* claim, int64_t absent);

// Credits `coins` (negative for a spend) and sets the claims, in one save of the
// player's record. Returns the change made to the balance (0 without a record).
int32_t Pay(int64_t coins, Claims claims, const std::string& why);
// Sets the claims in one save of the player's record, no coins.
void Mark(Claims claims, const std::string& why);

// At start-up, once the record and the preferences are loaded: an older record takes
// its claims from the preferences (saved once); then every preference entry that a
// claim mirrors is set from the record.
void Reconcile();

// A level-up whose bonus is not paid yet, at position `index` of pack `pack`.
bool LevelUpDue(int pack, int index);

}  // namespace game::ledger
