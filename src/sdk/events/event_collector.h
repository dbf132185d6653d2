#pragma once
// Sends event lines to a collector over HTTP, besides the local log file: each line is
// POSTed as one JSON body to the address of a setting ("analytics_collector_url",
// "attribution_collector_url"). No address: nothing is sent. The replies come back in
// the frame loop; a collector that fails or cannot be reached is logged once until it
// answers again, and the lines it missed stay in the local file. At most kMaxInFlight
// lines travel at once; more are not sent while the collector is that slow.
#include <cstddef>
#include <memory>
#include <string>

namespace sdk {

class EventCollector {
public:
    static constexpr size_t kMaxInFlight = 32;
    static constexpr double kTimeoutSeconds = 10;

    // `what` names the events in the log ("analytics"); `settingKey` holds the address.
    EventCollector(std::string what, std::string settingKey);

    void Post(const std::string& line);

private:
    struct State {
        size_t inFlight = 0;
        bool failing = false;   // the last reply was a failure (already logged)
        bool dropping = false;  // lines are being left out for slowness (already logged)
    };
    void Report(bool ok, const std::string& why);

    std::string _what, _settingKey;
    std::shared_ptr<State> _state = std::make_shared<State>();
};

}  // namespace sdk
