#include "game/ui/youtube_dialog.h"

namespace game {

void YoutubeDialog::ShowIfConditionMeets() {
    // Stand-in until the channel invitation is built (later piece of work): it is never due.
}

}  // namespace game
