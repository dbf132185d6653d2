#pragma once
// The panel that marks every tenth solved puzzle: the new level in the top bar, a burst,
// and the reward button (pulsing after a moment) that leads to the bonus roll.
#include "engine/scene/component.h"
#include "engine/tween/tween.h"
#include "engine/ui/particles.h"
#include "engine/ui/text.h"

namespace game {

class LevelUpPanel : public engine::Component {
public:
    engine::ParticleBurst* LevelCompleteParticle = nullptr;
    engine::Node* RewardedButton = nullptr;
    // Where the new level number is written.
    engine::Text* LevelText = nullptr;

    void Show();
    void Hide();
    // The reward button: closes the panel and starts the bonus roll.
    void OnRewardClick();
    bool IsShowing() const { return GetNode()->ActiveSelf(); }

private:
    engine::TweenPtr _pulse;
};

}  // namespace game
