#pragma once
// How often interstitials may interrupt play, on top of the placements' own conditions.
// By default nothing is held back: an interstitial follows every solve from the third
// solved puzzle of a pack and every return to the welcome screen. A deployment can pace
// them with two settings:
//   - "ads_first_day_solves" (0): during the player's first day (the 24 hours from the
//     first start) no interstitial shows before that many solves of that day;
//   - "ads_interstitial_gap_seconds" (0): two interstitials are never shown less than
//     that many seconds apart.
// The first day runs on the local clock; its start and its solve count are kept in the
// preference store, so a restart does not open the gate early. The gap runs on the
// game's clock of this run.
#include <cstdint>
#include <optional>
#include <string>

namespace game {

class InterstitialPacing {
public:
    struct Rules {
        int firstDaySolves = 0;
        int gapSeconds = 0;
    };
    static Rules RulesFromSettings();
    static inline const std::string kFirstDayKey = "qbo_ads_first_day4";
    static inline const std::string kSolvesKey = "qbo_ads_first_day_solves4";

    InterstitialPacing() = default;
    explicit InterstitialPacing(Rules rules) : _rules(rules) {}
    void SetRules(Rules rules) { _rules = rules; }

    // Notes the start of the first day, on the first run only.
    void Begin(int64_t now);
    // A puzzle was solved.
    void CountSolve(int64_t now);
    // Why an interstitial must not show now (local time `now`, game time `gameSeconds`),
    // or nothing when it may.
    std::optional<std::string> HoldBack(int64_t now, double gameSeconds) const;
    // An interstitial was shown at game time `gameSeconds`.
    void Shown(double gameSeconds) { _lastShown = gameSeconds; }

private:
    bool InFirstDay(int64_t now) const;
    int FirstDaySolves() const;

    Rules _rules;
    std::optional<double> _lastShown;
};

}  // namespace game
