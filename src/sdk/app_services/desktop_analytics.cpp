#include "sdk/app_services/desktop_analytics.h"

#include <nlohmann/json.hpp>

#include "engine/platform/clock.h"

namespace sdk {

void DesktopAnalytics::LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) {
    nlohmann::ordered_json line;
    line["time"] = engine::FormatLocal(engine::Clock::Main().NowSeconds());
    line["event"] = std::string(name);
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const AnalyticsParameter& p : parameters) std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
    line["params"] = std::move(params);
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    _file.AppendLine(text);
    _collector.Post(text);
}

}  // namespace sdk
