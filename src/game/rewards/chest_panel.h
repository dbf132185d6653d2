#pragma once
// The hidden-chest icon of the play screen. A chest taken off an answer slot lights the
// icon at once and flies to it; the flag (CHEST_CONSUME_COUNTER = 1) waits in the
// preferences, through restarts, until the gate after a solve spends it: the flag is
// cleared, the icon goes dark and the hidden-chest offer opens. The offer is made once;
// declining it forfeits the chest.
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/ui/image.h"

namespace game {

class SingleChestPanel;

class ChestPanel : public engine::Component {
public:
    game::SingleChestPanel* SingleChestPanel = nullptr;

    // Lights the icon when a collected chest waits (at every level load).
    void Load();
    // A chest was taken off an answer slot; fromImage is the slot's chest picture.
    void Consume(engine::Node* fromImage);
    // The gate's question: with a chest waiting, clears the flag, opens the offer,
    // darkens the icon and answers true.
    bool ActiveInvoke();
    bool Lit() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void SetLit(bool lit);

    engine::Image* _image = nullptr;
    // Where the flying chest lands: the icon's position when the chest was taken (the
    // screen may still have been sliding in when the icon started).
    engine::Vector2 _position;
};

}  // namespace game
