#pragma once
// The analytics facility of the app services: named events, with or without
// parameters (text or 64-bit whole numbers), logged as they happen.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace sdk {

struct AnalyticsParameter {
    std::string name;
    std::variant<std::string, int64_t> value;
};

class IAnalytics {
public:
    virtual ~IAnalytics() = default;
    virtual void LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) = 0;
};

// The analytics in use: the desktop one (a JSON-lines file) unless replaced.
IAnalytics& Analytics();
// Replaces it (a double in tests); nullptr restores the desktop one.
void SetAnalytics(std::unique_ptr<IAnalytics> analytics);

}  // namespace sdk
