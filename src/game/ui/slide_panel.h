#pragma once
// The side menu that slides in from the edge of the puzzle screen. The menu itself
// (settings, support, more apps, the video-channel reward) comes later; until then
// Show only notes in the log that it was asked for.
#include "engine/scene/component.h"

namespace game {

class SlidePanel : public engine::Component {
public:
    void Show();
};

}  // namespace game
