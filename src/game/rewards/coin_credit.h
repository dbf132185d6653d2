#pragma once
// Paying a reward: the coins go onto the balance and the local record is saved at the
// moment the reward is won, before its coins fly, so that quitting during the flight
// loses nothing. The counter in the top bar catches up as the coins land.
#include <string>

namespace game {

// Adds `value` coins to the balance (stopping at the largest balance a record holds)
// and saves the local record. false, with a log line naming `source`, when no record
// is loaded.
bool CreditCoins(int value, const std::string& source);

}  // namespace game
