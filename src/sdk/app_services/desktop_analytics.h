#pragma once
// Desktop analytics: each event becomes one JSON line in "analytics.jsonl" in the data
// directory, {"time": local time, "event": name, "params": {name: value, ... in order}},
// capped at 1 MB with one older file kept; also sent to the collector at
// "analytics_collector_url" when one is configured.
#include "engine/io/rotating_file.h"
#include "sdk/app_services/analytics.h"
#include "sdk/events/event_collector.h"

namespace sdk {

class DesktopAnalytics : public IAnalytics {
public:
    static constexpr size_t kMaxFileBytes = 1 << 20;
    void LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) override;

private:
    engine::RotatingFile _file{"analytics.jsonl", kMaxFileBytes};
    EventCollector _collector{"analytics", "analytics_collector_url"};
};

}  // namespace sdk
