#include "game/rewards/daily_reward_dialog.h"

#include "engine/platform/clock.h"
#include "engine/platform/log.h"
#include "engine/platform/random.h"
#include "engine/ui/input.h"
#include "game/rewards/free_coin_panel.h"
#include "game/rewards/reward_screen.h"
#include "game/rewards/roll_coin_panel.h"
#include "game/state/native_data.h"
#include "game/state/reward_ledger.h"
#include "game/state/time_text.h"
#include "game/ui/audio_manager.h"

namespace game {

namespace {

struct DayRow {
    std::array<int, 4> amounts;
    std::array<int, 3> bounds;  // the first gift whose bound exceeds r wins, else the 4th
};

constexpr DayRow kDaily[DailyRewardDialog::kDays] = {
    {{10, 20, 30, 40}, {25, 50, 75}}, {{20, 30, 40, 50}, {25, 50, 75}},   {{30, 40, 50, 60}, {30, 60, 90}},
    {{40, 50, 70, 80}, {40, 80, 90}}, {{50, 80, 100, 150}, {40, 80, 90}},
};

// The cycle's day the next claim pays; 1 when the stored one is missing.
int StoredDay() { return NativeData().GetKey(PrefKeys::DAILY_CONSUME_COUNTER, 1); }

}  // namespace

DailyRewardDialog::Gift DailyRewardDialog::DailyGift(int day, int r) {
    if (day < 1 || day > kDays) return {};
    const DayRow& row = kDaily[day - 1];
    Gift gift{row.amounts, 3};
    for (int i = 0; i < 3; ++i) {
        if (r < row.bounds[static_cast<size_t>(i)]) {
            gift.winner = i;
            break;
        }
    }
    return gift;
}

void DailyRewardDialog::OnEnable() {
    engine::Input::OnBack().Add(this, [this] {
        if (IsOpen() && !reward::AdCovers()) Hide();
    });
}

void DailyRewardDialog::OnDisable() { engine::Input::OnBack().RemoveAll(this); }

void DailyRewardDialog::Show() {
    const int claimed = StoredDay() - 1;
    for (size_t i = 0; i < Ticks.size(); ++i)
        if (Ticks[i]) Ticks[i]->SetActive(static_cast<int>(i) < claimed);
    for (size_t i = 0; i < Days.size(); ++i)
        if (Days[i]) Days[i]->SetColor(static_cast<int>(i) == claimed ? kTodayColor : kDayColor);
    Dialog::Show();
    PlaySound(AudioManager::Names::WindowAppear);
}

void DailyRewardDialog::Hide(std::function<void()> callback) {
    Dialog::Hide(std::move(callback));
    PlaySound(AudioManager::Names::WindowDisappear);
}

void DailyRewardDialog::OnRollClick() {
    if (!IsOpen()) return;  // one claim per opening
    Hide();
    const int r = engine::Random::Main().Int(0, 99);
    const int day = StoredDay();
    if (day < 1 || day > kDays)
        engine::Log::Error("daily reward: day " + std::to_string(day) + " is outside the cycle");
    const Gift gift = DailyGift(day, r);

    if (!RollCoinPanel) {
        engine::Log::Error("daily reward: there is no coin roll; nothing is paid and the reward stays offered");
        return;
    }
    // The winner's coins and the claim are one save of the player's record, before the
    // roll shows: no stop can pay the day twice or lose it. The preference entries that
    // the screens read follow (and are set from the record again at the next start).
    const int next = day >= kDays || day < 1 ? 1 : day + 1;
    const int64_t now = engine::Clock::Main().NowSeconds();
    const int winner = gift.winner >= 0 && gift.winner < 4 ? gift.winner : 0;
    ledger::Pay(gift.amounts[static_cast<size_t>(winner)], {{ledger::kDailyTakenAt, now}, {ledger::kDailyDay, next}},
                "daily reward");
    NativeData prefs;
    prefs.SetKey(PrefKeys::DAILY_CONSUME_COUNTER, next);
    prefs.SetKey(PrefKeys::DAILY_CONSUMED, true);
    prefs.SetKey(PrefKeys::NEXT_DAILY, TimeText(now));
    RollCoinPanel->ShowAsBonus(true, gift.amounts, winner, true);
    if (FreeCoinPanel) FreeCoinPanel->Load();
}

}  // namespace game
