/*
 * Checks each tuning value of a RemoteData record against a fixed range and puts the default in
 * place of one that lies outside it. The single numbers pass through one Checker, which logs,
 * replaces and counts; the roll list is judged afterwards as a unit and adds to the same count.
 * The record is changed in place, and the defaults come from a freshly constructed RemoteData.
 */
#include "game/services/remote_limits.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/platform/log.h"

namespace game {

namespace {

// Far above any price or reward the game is tuned for, far below any overflow.
constexpr int32_t kMaxAmount = 100'000;
constexpr int32_t kMaxStartingCoins = 1'000'000;
// The intervals start at 1 where they are checked, so an interval of 0 is refused, while a price
// of 0 passes.
constexpr int32_t kMaxInterval = 10'000;           // puzzles between two keys, chests, ...
constexpr int64_t kLastSaleEnd = 253'402'300'799;  // 9999-12-31 23:59:59 UTC

struct Checker {
    const std::string& source;
    int replaced = 0;

    // Both bounds are inclusive: a starting amount of 1000000 stays and 1000001 is replaced. T is
    // deduced from all four values, so they must share one type; that is why the sale's lower
    // bound is written int64_t{0}.
    template <class T>
    void Check(const char* key, T& value, T low, T high, T fallback) {
        if (value >= low && value <= high) return;
        engine::Log::Error("remote config: \"" + std::string(key) + "\" " + std::to_string(value) + " from " + source +
                           " is outside " + std::to_string(low) + " .. " + std::to_string(high) + "; using " +
                           std::to_string(fallback));
        // Overwritten only after the log line, which quotes the refused value.
        value = fallback;
        ++replaced;
    }
};

}  // namespace

int KeepRemoteValuesInRange(RemoteData& data, const std::string& source) {
    const RemoteData defaults;
    Checker c{source};
    c.Check("starting_coin_amount", data.StartingCoinAmount, 0, kMaxStartingCoins, defaults.StartingCoinAmount);
    c.Check("expose_a_letter_cost", data.ExposeALetterCost, 0, kMaxAmount, defaults.ExposeALetterCost);
    c.Check("remove_letters_cost", data.RemoveLettersCost, 0, kMaxAmount, defaults.RemoveLettersCost);
    c.Check("quick_solve_cost", data.QuickSolveCost, 0, kMaxAmount, defaults.QuickSolveCost);
    c.Check("secret_coins_interval", data.HiddenCoinsInterval, 1, kMaxInterval, defaults.HiddenCoinsInterval);
    c.Check("key_interval", data.KeyInterval, 1, kMaxInterval, defaults.KeyInterval);
    c.Check("chest_interval", data.ChestInterval, 1, kMaxInterval, defaults.ChestInterval);
    c.Check("idle_coin_cap", data.IdleCoinCap, 0, kMaxAmount, defaults.IdleCoinCap);
    c.Check("sale_screen", data.SaleScreen, int64_t{0}, kLastSaleEnd, defaults.SaleScreen);
    // The roll is four gifts, each a win: a list of another length or with an amount
    // out of range is refused whole.
    const auto& roll = data.RollForCoinsAmount;
    // all_of is true for an empty list, so the size comparison has to refuse that one.
    const bool rollInRange = roll.size() == defaults.RollForCoinsAmount.size() &&
                             std::all_of(roll.begin(), roll.end(), [](int32_t v) { return v >= 0 && v <= kMaxAmount; });
    if (!rollInRange) {
        // The comma goes in front of every amount but the first, so 5 and 10 give "5,10".
        auto list = [](const std::vector<int32_t>& amounts) {
            std::string text;
            for (int32_t v : amounts) text += (text.empty() ? "" : ",") + std::to_string(v);
            return text;
        };
        engine::Log::Error("remote config: \"roll_for_coins_amount\" " + list(roll) + " from " + source +
                           " is not four amounts within 0 .. " + std::to_string(kMaxAmount) + "; using " +
                           list(defaults.RollForCoinsAmount));
        // roll refers to this same field, so the refused list must be logged before this
        // assignment. However many amounts were wrong, the list counts as one replacement.
        data.RollForCoinsAmount = defaults.RollForCoinsAmount;
        ++c.replaced;
    }
    return c.replaced;
}

}  // namespace game
