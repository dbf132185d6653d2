#pragma once
// The analytics channel: named events logged where the action happens, sent to the
// app services' analytics (on the desktop, "analytics.jsonl" in the data directory).
// Each event also goes to the debug log ("analytics: <name>") and to an in-memory list
// of names that tests and the state dump read.
//
// The game's events and their parameters:
//   "session_start", "new_player", "game_started", "day_three_returned" - start-up
//   "coin_hoarder"            - first save of 2000 coins or more (once)
//   "question_completed"      - a puzzle is solved
//   "game_completed"          - a pack has no puzzle left
//   "hint_used"               - a hint paid with coins: "hint_type" (text), "coin_cost" (number)
//   "tutorial_begin", "tutorial_complete"
//   "level_up"                - the level-up panel, after the LevelUp attribution event
//   "bonus_coin_dialog_view"  - the coin roll as a bonus (level-up or daily reward)
//   "roll_for_coins"          - the coin roll as the jackpot
//   "in_app_purchase"         - a coin pack purchase credited (not ad removal)
//   "interstitial_ad_view", "video_ad_view" - "placement" (text)
//   "facebook_login", "rate_the_app", "youtube_subscribe_click", "more_apps_install_clicked"
#include <string>
#include <string_view>
#include <vector>

#include "sdk/app_services/analytics.h"

namespace game {

using AnalyticsParameter = sdk::AnalyticsParameter;

class AnalyticsManager {
public:
    using Parameter = sdk::AnalyticsParameter;

    static void LogEvent(std::string_view name);
    static void LogEvent(std::string_view name, const std::vector<Parameter>& parameters);

    // The events with parameters, built the same way at every call site.
    static void HintUsed(const std::string& hintType, int64_t coinCost);
    static void InterstitialAdView(const std::string& placement);
    static void VideoAdView(const std::string& placement);

    // Names logged in this run, oldest first (the latest few thousand).
    static const std::vector<std::string>& LoggedEvents();
    static void ClearLoggedEvents();
};

}  // namespace game
