#pragma once
// The sensible range of every tuning value that remote configuration can change. A
// value outside its range (a negative price, a roll that takes coins, a cap in the
// billions, an interval of zero) is refused with a log line and that field's default
// is used; the other fields keep their values.
#include <string>

#include "game/state/records.h"

namespace game {

// Replaces each out-of-range field of `data` by its default; `source` names where the
// record came from in the log lines. Returns how many fields were replaced.
int KeepRemoteValuesInRange(RemoteData& data, const std::string& source);

}  // namespace game
