#pragma once
// The key bar of the play screen: three places that fill as keys are collected from
// answer slots. The count lives in the preferences (KEY_CONSUME_COUNTER), so keys
// survive a restart. With three or more keys the gate between puzzles spends them:
// the count goes back to 0 (keys beyond three are dropped) and the chest room opens.
//
// A collected key flies from its slot to its place in the bar, which then lights up;
// a fourth key before the gate raises the count without a flight.
#include <vector>

#include "engine/scene/component.h"
#include "engine/ui/image.h"

namespace game {

class ChestRoomPanel;

class KeyPanel : public engine::Component {
public:
    static constexpr int kKeysPerRoom = 3;

    // The key icons, left to right: opaque white shows a key, clear white an empty place.
    std::vector<engine::Image*> Keys;
    game::ChestRoomPanel* ChestRoomPanel = nullptr;

    // Refreshes the bar (at every level load).
    void Load();
    // A key was taken off an answer slot; fromKeyImage is the slot's key picture.
    void Consume(engine::Node* fromKeyImage);
    // The gate's question: with three keys or more, spends them, opens the chest room
    // and answers true. A visit of the room that was cut short comes back first.
    bool ActiveInvoke();
    // Keys collected since the chest room last opened (0 when none is stored).
    static int KeyCount();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void UpdateApperance();
};

}  // namespace game
