/*
 * Shows the collected keys, records each new one and trades a full bar for a visit to the chest
 * room. While the panel is enabled, HolderTile's event calls Consume, which saves the new count
 * first and then flies a marker to the slot. The bar is redrawn from the saved count, not from the
 * flight. ActiveInvoke returns true only when it has opened the chest room.
 */
#include "game/rewards/key_panel.h"

#include <algorithm>

#include "engine/platform/log.h"
#include "game/puzzle/game_scene.h"
#include "game/puzzle/holder_tile.h"
#include "game/rewards/chest_room_panel.h"
#include "game/rewards/flying_to.h"
#include "game/state/native_data.h"
#include "game/state/reward_ledger.h"

namespace game {

namespace {
constexpr engine::Color kKeyShown{1, 1, 1, 1};
constexpr engine::Color kKeyEmpty{1, 1, 1, 0};
}  // namespace

void KeyPanel::OnEnable() { HolderTile::OnKeyConsume.Add(this, &KeyPanel::Consume); }
void KeyPanel::OnDisable() { HolderTile::OnKeyConsume.Remove(this, &KeyPanel::Consume); }

int KeyPanel::KeyCount() {
    const int count = NativeData().GetKey(PrefKeys::KEY_CONSUME_COUNTER, 0);
    if (count < 0) {
        engine::Log::Error("KEY_CONSUME_COUNTER " + std::to_string(count) + " is negative; counted as no keys");
        return 0;
    }
    return count;
}

void KeyPanel::Load() { UpdateApperance(); }

void KeyPanel::UpdateApperance() {
    for (engine::Image* key : Keys)
        if (key) key->SetColor(kKeyEmpty);
    // The smallest of the three keeps the index inside Keys: with 2 keys and three slots, slots 0
    // and 1 light up.
    const int shown = std::min({KeyCount(), kKeysPerRoom, static_cast<int>(Keys.size())});
    for (int i = 0; i < shown; ++i)
        if (Keys[i]) Keys[i]->SetColor(kKeyShown);
}

void KeyPanel::Consume(engine::Node* fromKeyImage) {
    const int n = KeyCount();
    // Saved before the flight starts, so quitting while the marker is in the air loses no key.
    ledger::Mark({{ledger::kKeys, n + 1}, {ledger::kNextKey, -1}}, "a collected key");
    NativeData prefs;
    prefs.SetKey(PrefKeys::KEY_CONSUME_COUNTER, n + 1);
    prefs.SetKey(PrefKeys::NEXT_KEY, -1);
    // The count before this key is also the index of the slot it fills: with 2 held, it flies to
    // Keys[2].
    if (n >= kKeysPerRoom || n >= static_cast<int>(Keys.size()) || !Keys[n]) return;  // the bar is full already

    FlyingTo* flight = GameScene::Instance ? GameScene::Instance->FlyKey : nullptr;
    if (!flight || !fromKeyImage) {
        UpdateApperance();
        return;
    }
    flight->LookLike(fromKeyImage);
    const engine::Vector2 from = fromKeyImage->WorldPosition();
    const engine::Vector2 to = Keys[n]->GetNode()->WorldPosition();
    // Redrawing waits for the arrival, so the slot does not light up while its key is still on the
    // way.
    flight->Animate({from.x, from.y, 0}, {to.x, to.y, 0}, [this] { UpdateApperance(); });
}

bool KeyPanel::ActiveInvoke() {
    if (ChestRoomPanel && ChestRoomPanel::KeysLeftOver() > 0) {
        // A visit cut short by quitting the game: its keys come back first.
        ChestRoomPanel->Show(ChestRoomPanel::KeysLeftOver());
        // Returns before the bar is looked at, so keys held there stay for a later call.
        return true;
    }
    if (KeyCount() < kKeysPerRoom) return false;
    // Checked before the keys are moved, so they are not spent on a room that cannot open.
    if (!ChestRoomPanel) {
        engine::Log::Error("three keys are held but there is no chest room; they are kept");
        return false;
    }
    // The bar's keys become the visit's in one save: no stop loses them.
    ledger::Mark({{ledger::kKeys, 0}, {ledger::kRoomKeys, ChestRoomPanel::kKeysPerVisit}},
                 "the keys of a chest-room visit");
    NativeData().SetKey(PrefKeys::KEY_CONSUME_COUNTER, 0);
    UpdateApperance();
    ChestRoomPanel->Show();
    return true;
}

}  // namespace game
