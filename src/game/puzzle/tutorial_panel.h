#pragma once
// The first-play tutorial: highlighted steps over the play screen.
#include "engine/scene/component.h"

namespace game {

class TutorialPanel : public engine::Component {
public:
    // Shows step `index` unless the tutorial has been finished.
    void Show(int index);
};

}  // namespace game
