#include "game/services/analytics_manager.h"

#include "engine/platform/log.h"

namespace game {

namespace {
// A long session logs many events; only the recent ones are kept for reading back.
constexpr size_t kKeptEvents = 4096;

std::vector<std::string>& Events() {
    static std::vector<std::string> events;
    return events;
}
}  // namespace

void AnalyticsManager::LogEvent(std::string_view name) {
    // Stand-in sink: the app-services analytics SDK call replaces the log line later.
    engine::Log::Message("analytics: " + std::string(name));
    auto& events = Events();
    if (events.size() >= kKeptEvents) events.erase(events.begin(), events.begin() + kKeptEvents / 2);
    events.emplace_back(name);
}

const std::vector<std::string>& AnalyticsManager::LoggedEvents() { return Events(); }
void AnalyticsManager::ClearLoggedEvents() { Events().clear(); }

}  // namespace game
