/*
 * Keeps a found hidden chest waiting as a stored flag and mirrors that flag in the icon's alpha.
 * Consume, reached through HolderTile's event while the component is enabled, records the chest
 * before any animation starts; Load relights the icon from the flag, and ActiveInvoke spends it.
 */
#include "game/rewards/chest_panel.h"

#include "engine/platform/log.h"
#include "game/puzzle/game_scene.h"
#include "game/puzzle/holder_tile.h"
#include "game/rewards/flying_to.h"
#include "game/rewards/single_chest_panel.h"
#include "game/state/native_data.h"
#include "game/state/reward_ledger.h"

namespace game {

void ChestPanel::Awake() {
    _image = GetNode()->GetComponent<engine::Image>();
    if (!_image) engine::Log::Error("the hidden-chest icon has no image; it cannot light up");
}

void ChestPanel::OnEnable() { HolderTile::OnChestConsume.Add(this, &ChestPanel::Consume); }
void ChestPanel::OnDisable() { HolderTile::OnChestConsume.Remove(this, &ChestPanel::Consume); }

bool ChestPanel::Lit() const { return _image && _image->GetColor().a > 0.5f; }

void ChestPanel::SetLit(bool lit) {
    if (_image) _image->SetColor(engine::Color(1, 1, 1, lit ? 1.0f : 0.0f));
}

void ChestPanel::Load() {
    if (NativeData().GetKey(PrefKeys::CHEST_CONSUME_COUNTER, 0) == 1) SetLit(true);
}

void ChestPanel::Consume(engine::Node* fromImage) {
    // Waiting from now until it is paid or declined, on record.
    ledger::Mark({{ledger::kHiddenChest, 1}, {ledger::kNextChest, -1}}, "a found hidden chest");
    NativeData prefs;
    prefs.SetKey(PrefKeys::NEXT_CHEST, -1);
    prefs.SetKey(PrefKeys::CHEST_CONSUME_COUNTER, 1);
    SetLit(true);
    _position = GetNode()->WorldPosition();
    FlyingTo* flight = GameScene::Instance ? GameScene::Instance->FlyKey : nullptr;
    // The chest is already recorded and the icon lit, so a missing flight or picture costs the
    // animation alone.
    if (!flight || !fromImage) return;
    flight->LookLike(fromImage);
    const engine::Vector2 from = fromImage->WorldPosition();
    // The empty lambda still counts as a callback; a null one would make Animate log an error.
    flight->Animate({from.x, from.y, 0}, {_position.x, _position.y, 0}, [] {});
}

bool ChestPanel::ActiveInvoke() {
    if (NativeData().GetKey(PrefKeys::CHEST_CONSUME_COUNTER, 0) != 1) return false;
    // Tested before the flag is cleared, so without a panel the flag stays 1 and the icon stays
    // lit.
    if (!SingleChestPanel) {
        engine::Log::Error("a hidden chest waits but there is no panel to offer it; it keeps waiting");
        return false;
    }
    // Shown now; the record keeps it waiting until the panel pays or is declined, so a
    // stop meanwhile offers it again at the next gate.
    NativeData().SetKey(PrefKeys::CHEST_CONSUME_COUNTER, 0);
    SingleChestPanel->Show();
    SetLit(false);
    return true;
}

}  // namespace game
