#pragma once
// Desktop attribution: each tracked event becomes one JSON line in "attribution.jsonl"
// in the data directory, {"time": local time, "token": event token, "callback": {...},
// "partner": {...}} with the parameters in the order added, capped at 1 MB with one
// older file kept. With measurement consent, each line also goes to the collector at
// "attribution_collector_url" when one is configured. The install's identifier is made
// once and kept in the data directory.
#include "engine/io/rotating_file.h"
#include "sdk/attribution/attribution.h"
#include "sdk/events/event_collector.h"

namespace sdk {

class DesktopAttribution : public IAttribution {
public:
    static constexpr size_t kMaxFileBytes = 1 << 20;

    void SetMeasurementConsent(bool granted) override { _consent = granted; }
    void Start(const AttributionConfig& config) override;
    void TrackEvent(const AttributionEvent& event) override;
    std::string DeviceId() override;

private:
    engine::RotatingFile _file{"attribution.jsonl", kMaxFileBytes};
    EventCollector _collector{"attribution", "attribution_collector_url"};
    bool _consent = false;
    bool _started = false;
};

}  // namespace sdk
