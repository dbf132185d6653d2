#pragma once
// The analytics channel: named events logged where the action happens.
//
// For now an event goes to the debug log ("analytics: <name>") and to an in-memory list
// that tests and the state dump can read; sending to the app-services SDK comes with the
// analytics piece of work.
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace game {

// One parameter of an event: a text or a whole number.
struct AnalyticsParameter {
    std::string name;
    std::variant<std::string, int64_t> value;
};

class AnalyticsManager {
public:
    static void LogEvent(std::string_view name);
    static void LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters);
    // Names logged in this run, oldest first (the latest few thousand).
    static const std::vector<std::string>& LoggedEvents();
    static void ClearLoggedEvents();
};

}  // namespace game
