#pragma once
// Desktop analytics: each event becomes one JSON line in "analytics.jsonl" in the data
// directory, {"time": local time, "event": name, "params": {name: value, ... in order}},
// capped at 1 MB with one older file kept.
#include "engine/io/rotating_file.h"
#include "sdk/app_services/analytics.h"

namespace sdk {

class DesktopAnalytics : public IAnalytics {
public:
    static constexpr size_t kMaxFileBytes = 1 << 20;
    void LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) override;

private:
    engine::RotatingFile _file{"analytics.jsonl", kMaxFileBytes};
};

}  // namespace sdk
