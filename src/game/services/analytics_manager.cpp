/*
 * Turns each event into a log line, a kept name and a call to the app services' analytics, in that
 * order. Every public logging method ends in the LogEvent overload with parameters, so all events
 * take the same path.
 */
#include "game/services/analytics_manager.h"

#include <type_traits>

#include "engine/platform/log.h"

namespace game {

namespace {
// A long session logs many events; only the recent ones are kept for reading back.
constexpr size_t kKeptEvents = 512;

// Built on first use, so an event logged during static start-up already finds the list.
std::vector<std::string>& Events() {
    static std::vector<std::string> events;
    return events;
}
}  // namespace

void AnalyticsManager::LogEvent(std::string_view name) { LogEvent(name, {}); }

void AnalyticsManager::LogEvent(std::string_view name, const std::vector<Parameter>& parameters) {
    std::string line = "analytics: " + std::string(name);
    for (const Parameter& p : parameters) {
        line += " " + p.name + "=";
        std::visit(
            [&](const auto& v) {
                // Text is appended as it is and numbers go through std::to_string: a coinCost of
                // 50 ends the line with " coin_cost=50".
                if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>)
                    line += v;
                else
                    line += std::to_string(v);
            },
            p.value);
    }
    engine::Log::Message(line);
    auto& events = Events();
    // At 512 names the oldest 256 go, and the new one makes 257. Dropping half at a time avoids
    // shifting the list on each event.
    if (events.size() >= kKeptEvents) events.erase(events.begin(), events.begin() + kKeptEvents / 2);
    events.emplace_back(name);
    // A failing service is logged and goes no further, so it cannot interrupt the game action that
    // reported the event.
    try {
        sdk::Analytics().LogEvent(name, parameters);
    } catch (const std::exception& e) {
        engine::Log::Exception(e, "analytics event " + std::string(name));
    }
}

void AnalyticsManager::HintUsed(const std::string& hintType, int64_t coinCost) {
    LogEvent("hint_used", {{"hint_type", hintType}, {"coin_cost", coinCost}});
}

void AnalyticsManager::InterstitialAdView(const std::string& placement) {
    LogEvent("interstitial_ad_view", {{"placement", placement}});
}

void AnalyticsManager::VideoAdView(const std::string& placement) {
    LogEvent("video_ad_view", {{"placement", placement}});
}

// Refers to the live list: later events and ClearLoggedEvents change what the caller sees.
const std::vector<std::string>& AnalyticsManager::LoggedEvents() { return Events(); }
void AnalyticsManager::ClearLoggedEvents() { Events().clear(); }

}  // namespace game
