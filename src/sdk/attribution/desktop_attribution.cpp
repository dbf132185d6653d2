#include "sdk/attribution/desktop_attribution.h"

#include <nlohmann/json.hpp>
#include <random>

#include "engine/io/atomic_file.h"
#include "engine/io/data_dir.h"
#include "engine/platform/clock.h"
#include "engine/platform/log.h"

namespace sdk {

namespace {

constexpr const char* kDeviceIdFile = "attribution_device_id";

nlohmann::ordered_json Parameters(const std::vector<std::pair<std::string, std::string>>& list) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    // A repeated key keeps its first place and ends up with the last value added.
    for (const auto& [key, value] : list) out[key] = value;
    return out;
}

// 32 lowercase hexadecimal digits, as DeviceId makes them.
bool IsDeviceId(const std::string& text) {
    // The length is exact, so even a trailing newline makes the stored text invalid and leads to a
    // new identifier.
    return text.size() == 32 && text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

}  // namespace

void DesktopAttribution::Start(const AttributionConfig& config) {
    _started = true;
    // The token itself stays out of the log; only its absence is mentioned.
    engine::Log::Message(std::string("attribution: started (") + config.environment + ", measurement consent " +
                         (_consent ? "granted" : "not granted") +
                         (config.appToken.empty() ? ", no application token configured" : "") + ")");
}

void DesktopAttribution::TrackEvent(const AttributionEvent& event) {
    if (!_started) {
        engine::Log::Error("attribution: event " + event.token + " tracked before the start; dropped");
        return;
    }
    nlohmann::ordered_json line;
    line["time"] = engine::FormatLocal(engine::Clock::Main().NowSeconds());
    line["token"] = event.token;
    line["callback"] = Parameters(event.callbackParameters);
    line["partner"] = Parameters(event.partnerParameters);
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    _file.AppendLine(text);
    // Without consent the event is still in the local file, but it is not sent later if consent is
    // granted.
    if (_consent) _collector.Post(text);
}

std::string DesktopAttribution::DeviceId() {
    const std::string path = engine::DataPath(kDeviceIdFile);
    if (auto stored = engine::ReadFile(path); stored && IsDeviceId(*stored)) return *stored;
    std::random_device device;
    // Both bounds are inclusive, so 0 to 15 covers exactly the 16 characters indexed below.
    std::uniform_int_distribution<int> digit(0, 15);
    std::string id;
    for (int i = 0; i < 32; ++i) id += "0123456789abcdef"[digit(device)];
    // Made again whenever it is missing or unreadable, so it needs no sync of its own.
    engine::WriteFileUnsynced(path, id);
    return id;
}

}  // namespace sdk
