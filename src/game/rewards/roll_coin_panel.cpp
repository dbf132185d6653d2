/*
 * Runs the coin roll as a small state machine in which the outcome is settled before anything
 * moves. ShowAsBonus and ShowAsJackpot fill _coinArray and _selectedIndex, and ShowGifts paints
 * the boxes from them. RandomizeAnimation then pays the ledger if nobody has yet and builds one
 * tween sequence that plays towards the winner already chosen. The sequence ends by launching the
 * coins, whose landing calls OnRollPaid to close the panel, open the jackpot offer or unlock
 * continue. The click and video handlers test _state first, so input that arrives in the wrong
 * phase is dropped.
 */
#include "game/rewards/roll_coin_panel.h"

#include <string>

#include "engine/platform/log.h"
#include "engine/tween/tweens.h"
#include "game/puzzle/utills.h"
#include "game/rewards/gift_panel.h"
#include "game/rewards/reward_screen.h"
#include "game/services/analytics_manager.h"
#include "game/state/coin_balance.h"
#include "game/state/config.h"
#include "game/state/reward_ledger.h"
#include "game/ui/audio_manager.h"
#include "game/ui/localization_manager.h"

namespace game {

using reward::SetShown;

namespace {

constexpr float kFirstStep = 0.05f;
constexpr float kRoundGrowth = 0.025f;
constexpr float kSweepGrowth = 0.035f;
constexpr int kRounds = 4;

// Both lambdas keep the bare pointer, so gift must be non-null and outlive the tween.
engine::TweenPtr FadeSelection(GiftPanel* gift, float alpha, float seconds) {
    return engine::Tweens::To([gift] { return gift->SelectionAlpha(); },
                              [gift](float a) { gift->SetSelectionAlpha(a); }, alpha, seconds)
        ->SetTarget(gift->GetNode());
}

}  // namespace

void RollCoinPanel::OnEnable() {
    _video.Listen([this] { OnVideoSuccess(); });
}
void RollCoinPanel::OnDisable() { _video.Stop(); }

// Starts from the defaults and overwrites from the front: {7, 8} gives {7, 8, 15, 20}, and an
// empty list gives the defaults unchanged. A wrong count is logged but still yields four amounts.
std::array<int, RollCoinPanel::kGifts> RollCoinPanel::BonusAmounts(const std::vector<int32_t>& remote) {
    std::array<int, kGifts> amounts = kDefaultBonus;
    if (remote.size() != kGifts)
        engine::Log::Error("the remote bonus amounts name " + std::to_string(remote.size()) +
                           " gifts, not 4; the first four are used, missing ones from the defaults");
    for (size_t i = 0; i < amounts.size() && i < remote.size(); ++i) amounts[i] = remote[i];
    return amounts;
}

// The bounds are cumulative, so the order of the tests matters: 39 gives box 0, 40 and 69 give box
// 1, 70 gives box 2, and 90 to 99 give box 3.
int RollCoinPanel::JackpotWinner(int r) {
    if (r < 40) return 0;
    if (r < 70) return 1;
    if (r < 90) return 2;
    return 3;
}

// Braced initialisers are evaluated left to right, so the four draws are taken in box order.
std::array<int, RollCoinPanel::kGifts> RollCoinPanel::DrawJackpotAmounts(engine::Random& random) {
    return {random.Int(20, 29), random.Int(30, 39), random.Int(40, 49), random.Int(90, 134)};
}

void RollCoinPanel::Show() {
    reward::CoverTopBar(true);
    GetNode()->SetActive(true);
}

// CLOSED makes the click and video handlers ignore whatever still arrives. Show sets no state
// itself; its callers do that.
void RollCoinPanel::Hide() {
    reward::CoverTopBar(false);
    GetNode()->SetActive(false);
    _state = State::CLOSED;
}

void RollCoinPanel::SetJackpotControls(bool prompt, bool watch, bool next) {
    SetShown(RollText, prompt);
    SetShown(WatchButton, watch);
    SetShown(ContinueButton, next);
}

// Reads _coinArray, so the amounts must be set before this call. A null box is skipped without
// shifting the others, and a box beyond the fourth gets an empty text.
void RollCoinPanel::ShowGifts(bool jackpot) {
    SetShown(WinText ? WinText->GetNode() : nullptr, false);
    for (size_t i = 0; i < GiftPanels.size(); ++i) {
        GiftPanel* gift = GiftPanels[i];
        if (!gift) continue;
        if (gift->CoinValueText)
            gift->CoinValueText->SetText(i < _coinArray.size() ? std::to_string(_coinArray[i]) : "");
        if (jackpot)
            gift->ShowAsJackpot();
        else
            gift->ShowAsBonus();
        gift->HideSelection();
    }
}

void RollCoinPanel::ShowAsBonus(bool daily, std::optional<std::array<int, kGifts>> coinArr, int selIndex,
                                bool dailyPaid) {
    // Refused before any field changes: OnRollPaid reads the mode flags at the end of the running
    // roll, and overwriting them here would send it down the wrong branch.
    if (_state == State::ROLLING) {
        engine::Log::Error("a coin roll was asked for while one runs; it is ignored");
        return;
    }
    _dailyCoin = daily;
    _jackpotShowing = false;
    Show();
    SetShown(BgImage ? BgImage->GetNode() : nullptr, false);
    SetShown(OverlayImage ? OverlayImage->GetNode() : nullptr, false);
    SetJackpotControls(false, false, false);
    if (TitleText) TitleText->SetText(Localized(daily ? "daily_rewards" : "roll_title"));
    if (TitleBgImage) TitleBgImage->SetColor(kBonusTitleColor);
    if (daily && !coinArr) engine::Log::Error("a daily roll without amounts pays nothing");
    _coinArray =
        daily ? coinArr.value_or(std::array<int, kGifts>{}) : BonusAmounts(reward::Remote().RollForCoinsAmount);
    ShowGifts(false);
    // For a bonus, a prepared winner means the coins are credited already; paid carries that to
    // RandomizeAnimation, which would otherwise pay them again.
    const bool paid = daily ? dailyPaid : _preparedBonus.has_value();
    if (daily)
        _selectedIndex = selIndex;
    else
        _selectedIndex = paid ? *_preparedBonus : engine::Random::Main().Int(0, kGifts - 1);
    // Cleared only after both reads above, so that the next level-up draws and pays anew. A daily
    // roll leaves a waiting bonus untouched.
    if (!daily) _preparedBonus.reset();
    // Only a caller's selIndex can fail this, since drawn winners are 0 to 3. RandomizeAnimation
    // indexes _coinArray with the result without a further check.
    if (_selectedIndex < 0 || _selectedIndex >= kGifts) {
        engine::Log::Error("roll winner " + std::to_string(_selectedIndex) + " names no gift; the first wins");
        _selectedIndex = 0;
    }
    RandomizeAnimation(paid);
    AnalyticsManager::LogEvent("bonus_coin_dialog_view");
}

// _preparedBonus is both the stored winner and the mark that it was paid, so repeated calls credit
// nothing more until ShowAsBonus consumes it. With the default amounts, a draw of 2 pays 15.
void RollCoinPanel::PrepareBonus() {
    if (_preparedBonus) return;  // one bonus per level-up
    const auto amounts = BonusAmounts(reward::Remote().RollForCoinsAmount);
    _preparedBonus = engine::Random::Main().Int(0, kGifts - 1);
    // The bonus and the end of the level-up that it pays are one save.
    ledger::Pay(amounts[static_cast<size_t>(*_preparedBonus)], {{ledger::kLevelUpAt, 0}, {ledger::kLevelUpPack, 0}},
                "level-up bonus");
}

// Pays nothing yet: the amounts and the winner wait in the fields until OnVideoSuccess starts the
// roll, and continuing without the video leaves them uncredited. A draw of 72, for example, picks
// box 2, worth 40 to 49.
void RollCoinPanel::ShowAsJackpot() {
    _jackpotShowing = true;
    _dailyCoin = false;
    Show();
    SetShown(BgImage ? BgImage->GetNode() : nullptr, true);
    SetShown(OverlayImage ? OverlayImage->GetNode() : nullptr, true);
    SetJackpotControls(true, true, true);
    if (TitleText) TitleText->SetText(kJackpotTitle);
    if (TitleBgImage) TitleBgImage->SetColor(kJackpotTitleColor);
    _coinArray = DrawJackpotAmounts(engine::Random::Main());
    ShowGifts(true);
    _selectedIndex = JackpotWinner(engine::Random::Main().Int(0, 99));
    _state = State::JACKPOT_OFFER;
    AnalyticsManager::LogEvent("roll_for_coins");
}

void RollCoinPanel::RandomizeAnimation(bool paid) {
    // Set before paying: from here a second video success fails its JACKPOT_OFFER test, so one
    // offer cannot pay twice.
    _state = State::ROLLING;
    // The outcome is fixed now: the coins are the player's from here on.
    const int won = _coinArray[static_cast<size_t>(_selectedIndex)];
    if (!paid) ledger::Pay(won, {}, _jackpotShowing ? "jackpot" : (_dailyCoin ? "daily reward" : "level-up bonus"));

    // An older sequence still active would fade the same boxes and run its own payout callback.
    if (_roll && _roll->IsActive()) _roll->Kill(false);
    _roll = engine::Tweens::NewSequence()->SetTarget(GetNode());
    std::vector<GiftPanel*> gifts;
    // Dropping null entries shifts the later ones, so positions here match box indices for certain
    // only when all four are present; hence the exact count test below.
    for (GiftPanel* gift : GiftPanels)
        if (gift) gifts.push_back(gift);
    float d = kFirstStep;
    if (gifts.size() == static_cast<size_t>(kGifts)) {
        for (int round = 0; round < kRounds; ++round) {
            // Holds each index once, so shuffling changes the order but every box still lights
            // exactly once per round.
            std::vector<int> order{0, 1, 2, 3};
            Utills::Shuffle(order);
            for (int i : order) {
                _roll->Append(FadeSelection(gifts[static_cast<size_t>(i)], 1, d));
                _roll->Append(FadeSelection(gifts[static_cast<size_t>(i)], 0, d));
            }
            d += kRoundGrowth;
        }
        // For winner 2 the sweep lights box 0 with d = 0.15 and box 1 with d = 0.185, then box 2
        // fades in over 0.22 s, 3.69 s after the start. Winner 0 skips the loop. The last fade has
        // no partner that dims it, so the winner stays lit.
        for (int i = 0; i < _selectedIndex; ++i) {
            _roll->Append(FadeSelection(gifts[static_cast<size_t>(i)], 1, d));
            _roll->Append(FadeSelection(gifts[static_cast<size_t>(i)], 0, d));
            d += kSweepGrowth;
        }
        _roll->Append(FadeSelection(gifts[static_cast<size_t>(_selectedIndex)], 1, d));
    } else {
        engine::Log::Error("the coin roll has " + std::to_string(gifts.size()) + " gift boxes, not 4; it pays at once");
    }
    GiftPanel* winner =
        gifts.size() > static_cast<size_t>(_selectedIndex) ? gifts[static_cast<size_t>(_selectedIndex)] : nullptr;
    // Runs after the last fade, or at once if none was appended. won is copied because the fields
    // may hold another draw by the time a callback uses them; the flight is display only, as the
    // ledger is settled.
    _roll->AppendCallback([this, won, winner] {
        if (WinText) {
            WinText->SetText(reward::WinText(won));
            WinText->GetNode()->SetActive(true);
        }
        reward::FlyCoins(won, reward::WorldOf(winner && winner->CoinImage ? winner->CoinImage->GetNode() : nullptr),
                         [this] { OnRollPaid(); });
    });
    PlaySound(AudioManager::Names::SlotSpinningWheel);
}

float RollCoinPanel::RollSeconds() const { return _roll ? _roll->Duration() : 0; }

void RollCoinPanel::OnRollPaid() {
    if (_jackpotShowing) {
        _state = State::JACKPOT_PAID;
        SetJackpotControls(false, false, true);
        return;
    }
    // Hide must come before ShowAsJackpot, because it sets CLOSED and deactivates the node, which
    // would undo the offer.
    const bool daily = _dailyCoin;
    Hide();
    if (!daily) ShowAsJackpot();
}

void RollCoinPanel::OnWatchClick() {
    // The state stays JACKPOT_OFFER while the video plays; only OnVideoSuccess moves it on.
    if (_state != State::JACKPOT_OFFER) return;
    VideoReward::Play(kPlacement);
}

void RollCoinPanel::OnVideoSuccess() {
    if (_state != State::JACKPOT_OFFER) return;  // only the jackpot offer asks for a video
    SetJackpotControls(false, false, false);
    RandomizeAnimation(false);
}

void RollCoinPanel::OnContinueClick() {
    // Ignored while rolling, so the gate is not entered before the coins land. Hide then sets
    // CLOSED, which makes a second click do nothing.
    if (_state != State::JACKPOT_OFFER && _state != State::JACKPOT_PAID) return;
    Hide();
    SetJackpotControls(false, false, false);
    reward::BeforeNextLevel();
}

}  // namespace game
