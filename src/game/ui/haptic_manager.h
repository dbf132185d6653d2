#pragma once
// The soft vibration on tile touches. SoftVibrate consults the VIBRATE setting
// (default on). A desktop has no vibration motor, so when the setting is on the pulse
// is a debug-log line ("haptic: soft pulse"); a phone build puts its vibration call in
// Pulse().
#include "engine/scene/component.h"

namespace game {

class HapticManager : public engine::Component {
public:
    static inline HapticManager* Instance = nullptr;  // the first one wins

    void SoftVibrate();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static void Pulse();
};

}  // namespace game
