#include "game/puzzle/hints.h"

#include <algorithm>

#include "game/services/advert_manager.h"
#include "game/state/config.h"

namespace game {

const HintInfo& HintInfoOf(int hint) {
    // Rows are indexed by hint number, so their order must match HintType.
    static const HintInfo infos[] = {
        {"exposealetter", "Emojis/1f4a1.webp", AdPlacement::EXPOSE_A_LETTER, "ExposeALetter"},
        {"removeletters", "Emojis/1f9f9.webp", AdPlacement::REMOVE_LETTERS, "RemoveLetters"},
        {"quick_solve", "Emojis/26a1.webp", AdPlacement::QUICK_SOLVE, "QuickSolve"},
    };
    // Keeps the index inside the table: -1 or 7 both become 2.
    return infos[hint == EXPOSE_A_LETTER || hint == REMOVE_LETTERS ? hint : QUICK_SOLVE];
}

int HintPrice(int hint) {
    const RemoteData defaults;
    const auto& loaded = Config::Instance().RemoteData;
    const RemoteData& remote = loaded ? *loaded : defaults;
    // The record is checked where it comes in (remote_limits.h); a price below zero
    // would still pay coins out, so none is ever asked.
    switch (hint) {
        case EXPOSE_A_LETTER:
            return std::max(0, remote.ExposeALetterCost);
        case REMOVE_LETTERS:
            return std::max(0, remote.RemoveLettersCost);
        default:
            return std::max(0, remote.QuickSolveCost);
    }
}

}  // namespace game
