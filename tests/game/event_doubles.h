/*
 * The doubles copy the calls they receive into a log held by shared_ptr. Install creates the log,
 * hands the double to the sdk and returns the log to the test, so the entries stay readable after
 * the double itself has been replaced or removed. ResetProcessState sets both services to null, so
 * Install has to run after it and before the calls that a test wants to see.
 */
#pragma once
// Recording doubles of the attribution and analytics services.
#include <memory>
#include <string>
#include <vector>

#include "sdk/app_services/analytics.h"
#include "sdk/attribution/attribution.h"

namespace game_test {

class RecordingAttribution : public sdk::IAttribution {
public:
    // Separate lists keep the order within one kind of call, but not the order between kinds.
    struct Log {
        std::vector<sdk::AttributionEvent> events;
        std::vector<bool> consents;
        std::vector<sdk::AttributionConfig> starts;
    };
    explicit RecordingAttribution(std::shared_ptr<Log> log) : _log(std::move(log)) {}
    void SetMeasurementConsent(bool granted) override { _log->consents.push_back(granted); }
    void Start(const sdk::AttributionConfig& config) override { _log->starts.push_back(config); }
    void TrackEvent(const sdk::AttributionEvent& event) override { _log->events.push_back(event); }
    std::string DeviceId() override { return "device-1"; }

    // Installs a recorder and gives its log.
    static std::shared_ptr<Log> Install() {
        auto log = std::make_shared<Log>();
        sdk::SetAttribution(std::make_unique<RecordingAttribution>(log));
        return log;
    }

private:
    std::shared_ptr<Log> _log;
};

struct LoggedAnalytics {
    std::string name;
    std::vector<sdk::AnalyticsParameter> parameters;
};

class RecordingAnalytics : public sdk::IAnalytics {
public:
    explicit RecordingAnalytics(std::shared_ptr<std::vector<LoggedAnalytics>> log) : _log(std::move(log)) {}
    void LogEvent(std::string_view name, const std::vector<sdk::AnalyticsParameter>& parameters) override {
        // The name arrives as a string_view that may not outlive the call, so it is copied.
        _log->push_back({std::string(name), parameters});
    }
    static std::shared_ptr<std::vector<LoggedAnalytics>> Install() {
        auto log = std::make_shared<std::vector<LoggedAnalytics>>();
        sdk::SetAnalytics(std::make_unique<RecordingAnalytics>(log));
        return log;
    }

private:
    std::shared_ptr<std::vector<LoggedAnalytics>> _log;
};

}  // namespace game_test
