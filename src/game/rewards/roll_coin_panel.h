#pragma once
// The coin roll: a highlight races over four gift boxes, each showing an amount, slows
// down and stops on the winner, whose coins fly to the counter. Three rewards use it:
//   - the level-up bonus: the remote bonus amounts, a winner drawn evenly; once paid
//     the panel turns into the jackpot offer;
//   - the jackpot: four amounts of 20-29, 30-39, 40-49 and 90-134 with the winner drawn
//     at 40/30/20/10 percent, both fixed when the offer shows; it rolls only after a
//     rewarded video, and continue (paid or not) goes on through the gate;
//   - the daily reward: amounts and winner given by the daily-reward dialog; once paid
//     the panel closes and the puzzle in progress goes on.
// The winner's coins are credited the moment the outcome is fixed: the level-up bonus
// when the level-up panel opens (PrepareBonus, so that quitting on that panel keeps
// it, with the end of the level-up in the same save), the jackpot when its roll starts,
// the daily reward by its dialog (with its claim) before the roll. The counter catches
// up when the coins land.
//
// The roll is one sequence: four rounds over the boxes in a shuffled order, each light
// on and off for d seconds (d = 0.05, growing by 0.025 per round), a sweep from the
// first box to the one before the winner (d growing by 0.035 per box), the winner lit
// for d, then the payout, which names the win under the boxes ("+15") while the coins fly
// (and, for the jackpot, until the player goes on).
#include <array>
#include <optional>
#include <vector>

#include "engine/platform/random.h"
#include "engine/scene/component.h"
#include "engine/tween/sequence.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/rewards/video_reward.h"

namespace game {

class GiftPanel;

class RollCoinPanel : public engine::Component {
public:
    static constexpr int kGifts = 4;
    static constexpr engine::Color kBonusTitleColor = engine::Color::Rgb255(130, 26, 117);
    static constexpr engine::Color kJackpotTitleColor = engine::Color::Rgb255(92, 0, 0);
    static constexpr const char* kPlacement = "Roll_Coin";
    static constexpr const char* kJackpotTitle = "THE JACKPOT";
    // The bonus amounts when the remote record names fewer than four.
    static constexpr std::array<int, kGifts> kDefaultBonus = {5, 10, 15, 20};

    enum class State { CLOSED, ROLLING, JACKPOT_OFFER, JACKPOT_PAID };

    engine::Image* BgImage = nullptr;       // jackpot only
    engine::Image* OverlayImage = nullptr;  // jackpot only
    engine::Text* TitleText = nullptr;
    engine::Image* TitleBgImage = nullptr;
    std::vector<GiftPanel*> GiftPanels;
    engine::Node* RollText = nullptr;  // the jackpot's prompt
    engine::Node* WatchButton = nullptr;
    engine::Node* ContinueButton = nullptr;
    engine::Text* WinText = nullptr;  // the amount won ("+15"), from the payout on

    // A roll that starts at once: the daily reward (daily, with its amounts and winner)
    // or the level-up bonus (coinArr and selIndex unused).
    // dailyPaid: the daily reward's winner is paid already (with its claim); the roll only shows it.
    void ShowAsBonus(bool daily, std::optional<std::array<int, kGifts>> coinArr, int selIndex, bool dailyPaid = false);
    // Draws and credits the next level-up bonus; the following ShowAsBonus(false, ...)
    // rolls to it instead of drawing again.
    void PrepareBonus();
    // The jackpot offer.
    void ShowAsJackpot();
    void Show();
    void Hide();
    void OnWatchClick();
    void OnContinueClick();

    State GetState() const { return _state; }
    bool IsDaily() const { return _dailyCoin; }
    bool IsJackpot() const { return _jackpotShowing; }
    int SelectedIndex() const { return _selectedIndex; }
    const std::array<int, kGifts>& CoinArray() const { return _coinArray; }
    // Seconds from the start of the roll to its payout (0 when none was built).
    float RollSeconds() const;

    // The four bonus amounts of the remote record: its first four, any missing ones
    // taken from the defaults.
    static std::array<int, kGifts> BonusAmounts(const std::vector<int32_t>& remote);
    // The jackpot's winner for a draw r of 0..99.
    static int JackpotWinner(int r);
    static std::array<int, kGifts> DrawJackpotAmounts(engine::Random& random);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void ShowGifts(bool jackpot);
    void SetJackpotControls(bool prompt, bool watch, bool next);
    // Builds and starts the roll to _selectedIndex; credits the winner unless it was paid.
    void RandomizeAnimation(bool paid);
    void OnVideoSuccess();
    void OnRollPaid();

    std::array<int, kGifts> _coinArray{};
    int _selectedIndex = 0;
    bool _jackpotShowing = false;
    bool _dailyCoin = false;
    State _state = State::CLOSED;
    std::optional<int> _preparedBonus;  // winner of a bonus already credited
    engine::SequencePtr _roll;
    VideoReward _video;
};

}  // namespace game
