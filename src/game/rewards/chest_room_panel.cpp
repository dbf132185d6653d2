#include "game/rewards/chest_room_panel.h"

#include <algorithm>
#include <string>

#include "engine/io/pref_store.h"
#include "engine/platform/log.h"
#include "engine/platform/random.h"
#include "engine/ui/input.h"
#include "game/rewards/chest.h"
#include "game/rewards/reward_screen.h"
#include "game/state/native_data.h"
#include "game/state/reward_ledger.h"

namespace game {

void ChestRoomPanel::Start() {
    // After Show the room is already set up; a second Init would draw new values and bring back
    // keys that a shorter visit starts without.
    if (!_initialised) Init();
}

void ChestRoomPanel::OnDisable() {
    Chest::OnClickCall.Remove(this, &ChestRoomPanel::OnChestOpened);
    engine::Input::OnBack().RemoveAll(this);
    _video.Stop();
}

int ChestRoomPanel::KeysLeft() const { return static_cast<int>(KeyArray.size()) - _keyIndex; }

int ChestRoomPanel::KeysLeftOver() {
    const int64_t keys = ledger::Get(ledger::kRoomKeys, 0);
    if (keys < 0 || keys > kKeysPerVisit) {
        engine::Log::Error("chest room: " + std::to_string(keys) + " keys left over make no sense; none are kept");
        ledger::Mark({{ledger::kRoomKeys, 0}}, "the chest room's keys");
        engine::PrefStore::Main().DeleteKey(kKeysLeftKey);
        return 0;
    }
    return static_cast<int>(keys);
}

void ChestRoomPanel::KeepKeysLeft() {
    if (KeysLeft() > 0)
        engine::PrefStore::Main().SetString(kKeysLeftKey, std::to_string(KeysLeft()));
    else
        engine::PrefStore::Main().DeleteKey(kKeysLeftKey);
}

void ChestRoomPanel::OnEnable() {
    Chest::OnClickCall.Add(this, &ChestRoomPanel::OnChestOpened);
    _video.Listen([this] { OnVideoSuccess(); });
    // Back leaves the room, as the more-keys view's way out does; not while coins fly.
    engine::Input::OnBack().Add(this, [this] {
        if (IsShowing() && _flying == 0 && !reward::AdCovers()) Hide();
    });
}

void ChestRoomPanel::Show(int keys) {
    reward::CoverTopBar(true);
    GetNode()->SetActive(true);
    Init();
    // A shorter visit starts with the first keys already spent.
    const int spent = static_cast<int>(KeyArray.size()) - std::clamp(keys, 0, static_cast<int>(KeyArray.size()));
    for (; _keyIndex < spent; ++_keyIndex) KeyArray[static_cast<size_t>(_keyIndex)]->SetActive(false);
    KeepKeysLeft();
    if (KeysLeft() <= 0) OfferMoreKeys();
}

void ChestRoomPanel::Init() {
    _initialised = true;
    _count = 0;
    _keyIndex = 0;
    _flying = 0;
    engine::Random& random = engine::Random::Main();
    const int best = random.Int(0, kChests - 1);
    for (int i = 0; i < static_cast<int>(ChestArray.size()); ++i) {
        int value;
        if (i == best) {
            value = random.Int(kBestMin, kBestMax);
            if (BestRewardCoinValueText) BestRewardCoinValueText->SetText(std::to_string(value));
        } else {
            value = random.Int(kOtherMin, kOtherMax);
        }
        if (ChestArray[i]) ChestArray[i]->Init(value);
    }
    if (ChooseChestGO) ChooseChestGO->SetActive(true);
    if (MoreKeysGO) MoreKeysGO->SetActive(false);
    for (engine::Node* key : KeyArray)
        if (key) key->SetActive(true);
    SetAllInteractable(true);
}

void ChestRoomPanel::SetAllInteractable(bool enable) {
    for (Chest* chest : ChestArray)
        if (chest) chest->Interactable(enable);
}

void ChestRoomPanel::OfferMoreKeys() {
    SetAllInteractable(false);
    if (ChooseChestGO) ChooseChestGO->SetActive(false);
    if (MoreKeysGO) MoreKeysGO->SetActive(true);
}

void ChestRoomPanel::OnChestOpened(Chest* chest, int value) {
    if (KeysLeft() <= 0) {
        // Not reachable through taps (the chests stop taking them with the last key);
        // a chest opened anyway closes again unpaid.
        engine::Log::Error("chest room: a chest opened with no key left; it closes again");
        chest->Init(value);
        chest->Interactable(false);
        return;
    }
    ++_count;
    KeyArray[_keyIndex]->SetActive(false);
    ++_keyIndex;
    if (KeysLeft() <= 0) SetAllInteractable(false);

    // The chest's coins and the key it spent are one save.
    ledger::Pay(value, {{ledger::kRoomKeys, KeysLeft()}}, "chest room");
    KeepKeysLeft();
    ++_flying;
    // The other chests take taps while these coins fly.
    reward::FlyCoins(
        value, reward::WorldOf(chest->CoinImage),
        [this, chest] {
            --_flying;
            chest->Disable();
            if (_flying > 0) return;  // the next chest's coins are still on their way
            if (_count >= kChests) Hide();
            // Every key spent, however many the visit began with: more keys, or the way out.
            else if (KeysLeft() <= 0)
                OfferMoreKeys();
        },
        true);
}

void ChestRoomPanel::OnWatchVideoClick() {
    if (!MoreKeysGO || !MoreKeysGO->ActiveSelf()) return;
    VideoReward::Play(kPlacement);
}

void ChestRoomPanel::OnVideoSuccess() {
    // Only the more-keys offer asks for a video here.
    if (!MoreKeysGO || !MoreKeysGO->ActiveSelf()) return;
    ledger::Mark({{ledger::kRoomKeys, static_cast<int64_t>(KeyArray.size())}}, "the chest room's new keys");
    for (engine::Node* key : KeyArray)
        if (key) key->SetActive(true);
    if (ChooseChestGO) ChooseChestGO->SetActive(true);
    MoreKeysGO->SetActive(false);
    SetAllInteractable(true);
    _keyIndex = 0;
    KeepKeysLeft();
}

void ChestRoomPanel::Hide() {
    if (!GetNode()->ActiveSelf()) return;
    ledger::Mark({{ledger::kRoomKeys, 0}}, "the end of the chest-room visit");
    engine::PrefStore::Main().DeleteKey(kKeysLeftKey);
    reward::CoverTopBar(false);
    GetNode()->SetActive(false);
    reward::BeforeNextLevel();
}

}  // namespace game
