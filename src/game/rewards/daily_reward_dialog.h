#pragma once
// The daily reward: a five-day cycle of growing coin rolls. The dialog shows the days
// already claimed in this cycle and the roll button; rolling closes it, draws the gift
// from the day's table, moves the cycle on (day 5 goes back to day 1), marks the reward
// claimed with the time of the claim, hides the free-coin button and runs the roll.
// A level load at least 24 hours after the claim offers the next day.
//
//   day  amounts            winning gift for a draw r of 0..99
//   1    10  20  30  40     r < 25, < 50, < 75, else the 4th
//   2    20  30  40  50     r < 25, < 50, < 75, else the 4th
//   3    30  40  50  60     r < 30, < 60, < 90, else the 4th
//   4    40  50  70  80     r < 40, < 80, < 90, else the 4th
//   5    50  80 100 150     r < 40, < 80, < 90, else the 4th
// Any other day pays four gifts of 0 and the first wins.
#include <array>
#include <vector>

#include "engine/ui/image.h"
#include "game/ui/dialog.h"

namespace game {

class RollCoinPanel;
class FreeCoinPanel;

class DailyRewardDialog : public Dialog {
public:
    static constexpr int kDays = 5;
    static constexpr engine::Color kDayColor = engine::Color::Rgb255(238, 240, 250);
    static constexpr engine::Color kTodayColor = engine::Color::Rgb255(255, 226, 110);

    struct Gift {
        std::array<int, 4> amounts{};
        int winner = 0;
    };
    // The day's amounts and the winning gift for a draw r of 0..99.
    static Gift DailyGift(int day, int r);

    game::RollCoinPanel* RollCoinPanel = nullptr;
    game::FreeCoinPanel* FreeCoinPanel = nullptr;
    std::vector<engine::Node*> Ticks;  // one per day of the cycle, in day order
    std::vector<engine::Image*> Days;  // the day tiles; the one the next claim pays is lit

    void Show() override;
    void Hide(std::function<void()> callback = {}) override;
    void OnRollClick();

protected:
    // The back key closes the open dialog.
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace game
