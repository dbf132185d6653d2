#pragma once
// A one-shot sound on a temporary object (the coins of the flying-coin animation):
// PlaySound plays the object's own clip, and once it has ended the object deactivates
// itself. With sound off the clip still runs, silently, for its full length.
#include "engine/audio/audio.h"
#include "engine/scene/component.h"

namespace game {

class DeactivateAfterPlayingSound : public engine::Component {
public:
    void PlaySound();

protected:
    void Awake() override;
    void Update(float deltaTime) override;

private:
    engine::AudioSource* _audioSource = nullptr;  // the player on the same node
    bool _audioStarted = false;
};

}  // namespace game
