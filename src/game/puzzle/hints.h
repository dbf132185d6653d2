#pragma once
// The three hints by number (0 expose a letter, 1 remove letters, 2 quick solve): their
// title key, icon, rewarded-video placement, analytics name and current price.
#include <string>

namespace game {

enum HintType : int { EXPOSE_A_LETTER = 0, REMOVE_LETTERS = 1, QUICK_SOLVE = 2 };

struct HintInfo {
    const char* titleKey;
    const char* icon;
    const char* placement;      // of the rewarded video that pays for it
    const char* analyticsName;  // "hint_type" of "hint_used"
};

// The hint's facts; any number other than 0 and 1 gets those of quick solve.
const HintInfo& HintInfoOf(int hint);
// The price in coins from the remote record (its defaults when none is loaded).
int HintPrice(int hint);

}  // namespace game
