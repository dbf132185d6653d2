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

void Record(std::string_view name, const std::string& line) {
    // Stand-in sink: the app-services analytics SDK call replaces the log line later.
    engine::Log::Message("analytics: " + line);
    auto& events = Events();
    if (events.size() >= kKeptEvents) events.erase(events.begin(), events.begin() + kKeptEvents / 2);
    events.emplace_back(name);
}
}  // namespace

void AnalyticsManager::LogEvent(std::string_view name) { Record(name, std::string(name)); }

void AnalyticsManager::LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) {
    std::string line(name);
    for (const auto& p : parameters) {
        line += " " + p.name + "=";
        if (const auto* text = std::get_if<std::string>(&p.value)) line += *text;
        else line += std::to_string(std::get<int64_t>(p.value));
    }
    Record(name, line);
}

const std::vector<std::string>& AnalyticsManager::LoggedEvents() { return Events(); }
void AnalyticsManager::ClearLoggedEvents() { Events().clear(); }

}  // namespace game
