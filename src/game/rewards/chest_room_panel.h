#pragma once
// The chest room, opened by the gate between puzzles once three keys are collected.
// Nine chests: one, placed at random, holds 50 to 100 coins (its value is shown as the
// best reward), the eight others 5 to 10. Each chest opened spends one of the room's
// three keys; its coins are credited at the tap and fly to the counter. When the keys
// are spent the more-keys view offers three more for a rewarded video, or the way out.
// After the ninth chest the room closes by itself; closing returns to the gate.
//
// While a chest's coins fly the other chests still take taps (the flying coins let them
// through), so a player who opens the next chest at once has it opened and paid at once.
// After the third key of a set is spent the other chests stop taking taps at once, so
// no fourth chest can open while the third one's coins are still flying. An opened
// chest keeps showing its prize ("+7") once its coins have landed.
//
// The keys not yet spent in a visit are a claim of the player's record (saved with each
// chest's coins, mirrored in the preferences as kKeysLeftKey) until the room closes: a
// visit cut short by quitting the game comes back, with those keys, at the next gate.
// When the keys run out, the more-keys view always shows (the way out), and Back leaves.
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/ui/text.h"
#include "game/rewards/video_reward.h"
#include "game/state/reward_ledger.h"

namespace game {

class Chest;

class ChestRoomPanel : public engine::Component {
public:
    static constexpr int kChests = 9;
    static constexpr int kBestMin = 50, kBestMax = 100;  // inclusive
    static constexpr int kOtherMin = 5, kOtherMax = 10;  // inclusive
    static constexpr const char* kPlacement = "Chest_Room";
    static constexpr int kKeysPerVisit = 3;
    static inline const std::string kKeysLeftKey = ledger::kRoomKeysPref;

    engine::Text* BestRewardCoinValueText = nullptr;
    std::vector<Chest*> ChestArray;
    engine::Node* ChooseChestGO = nullptr;
    std::vector<engine::Node*> KeyArray;  // one is hidden per chest opened
    engine::Node* MoreKeysGO = nullptr;

    // Opens the room for a new visit with `keys` keys (fewer when an earlier visit was
    // cut short).
    void Show(int keys = kKeysPerVisit);
    // Keys of a visit that was cut short (0 when none).
    static int KeysLeftOver();
    // Closes the room and goes on through the gate.
    void Hide();
    // A new visit: values drawn, chests closed, three keys.
    void Init();
    // The more-keys button: a rewarded video, when one is ready.
    void OnWatchVideoClick();

    int OpenedCount() const { return _count; }
    int KeysLeft() const;
    bool IsShowing() const { return GetNode()->ActiveSelf(); }

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnChestOpened(Chest* chest, int value);
    void OnVideoSuccess();
    void SetAllInteractable(bool enable);
    void KeepKeysLeft();
    // The more-keys view: a video for three more, or the way out.
    void OfferMoreKeys();

    int _count = 0;     // chests opened in this visit
    int _keyIndex = 0;  // keys spent since the last refill
    int _flying = 0;    // chests whose coins are still flying
    bool _initialised = false;
    VideoReward _video;
};

}  // namespace game
