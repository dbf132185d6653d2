#include "sdk/events/event_collector.h"

#include <utility>

#include "engine/net/http.h"
#include "engine/platform/log.h"
#include "engine/platform/settings.h"

namespace sdk {

EventCollector::EventCollector(std::string what, std::string settingKey)
    : _what(std::move(what)), _settingKey(std::move(settingKey)) {}

void EventCollector::Post(const std::string& line) {
    const std::string url = engine::Settings::Main().GetString(_settingKey);
    if (url.empty()) return;
    State& state = *_state;
    if (state.inFlight >= kMaxInFlight) {
        if (!state.dropping)
            engine::Log::Error(_what +
                               ": the collector is slow; events are kept only in the local file until it catches up");
        state.dropping = true;
        return;
    }
    state.dropping = false;
    if (std::string why = engine::RefusalReason(url); !why.empty()) {
        Report(false, why);
        return;
    }
    engine::HttpRequest request;
    request.method = "POST";
    request.url = url;
    request.headers = {{"Content-Type", "application/json"}};
    request.body = line;
    request.timeoutSeconds = kTimeoutSeconds;
    ++state.inFlight;
    // The state outlives this object while replies are still on their way.
    std::weak_ptr<State> alive = _state;
    engine::HttpClient::Main().Send(std::move(request), [this, alive](const engine::HttpResponse& reply) {
        auto held = alive.lock();
        if (!held) return;
        --held->inFlight;
        const bool ok = reply.status >= 200 && reply.status < 300;
        Report(ok, ok ? "" : !reply.error.empty() ? reply.error : "status " + std::to_string(reply.status));
    });
}

// Logs only on a change: the outcomes fail, fail, ok, ok give one error and one recovery message.
void EventCollector::Report(bool ok, const std::string& why) {
    State& state = *_state;
    if (ok) {
        if (state.failing) engine::Log::Message(_what + ": the collector takes events again");
        state.failing = false;
        return;
    }
    if (!state.failing)
        engine::Log::Error(_what + ": the collector did not take an event (" + why +
                           "); events stay in the local file");
    state.failing = true;
}

}  // namespace sdk
