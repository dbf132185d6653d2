#pragma once
// The invitation to the game's video channel, offered after some solves.
#include "game/ui/dialog.h"

namespace game {

class YoutubeDialog : public Dialog {
public:
    // Called after every solved puzzle; opens the invitation when it is due.
    void ShowIfConditionMeets();
};

}  // namespace game
