#include "sdk/app_services/desktop_app_services.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "engine/io/atomic_file.h"
#include "engine/io/data_dir.h"
#include "engine/net/http.h"
#include "engine/platform/clock.h"
#include "engine/platform/log.h"
#include "engine/platform/settings.h"

namespace sdk {

namespace {

constexpr const char* kFilePrefix = "file://";

void Log(const std::string& text) { engine::Log::Message("remote config: " + text); }

bool IsFileAddress(const std::string& address) { return address.rfind(kFilePrefix, 0) == 0; }

}  // namespace

std::optional<std::map<std::string, std::string>> DesktopAppServices::ParseDocument(const std::string& text,
                                                                                    std::string* why) {
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_object()) {
        if (why) *why = "the document is not a JSON object";
        return std::nullopt;
    }
    std::map<std::string, std::string> values;
    for (auto& [key, value] : doc.items()) {
        if (value.is_string())
            values[key] = value.get<std::string>();
        else if (value.is_number_integer())
            values[key] = std::to_string(value.get<int64_t>());
        else if (value.is_number() || value.is_boolean())
            values[key] = value.dump();
        else if (why)
            *why += "\"" + key + "\" is not a plain value and is left out; ";
    }
    return values;
}

engine::Task<DependencyStatus> DesktopAppServices::CheckAndFixDependenciesAsync() {
    std::string address = engine::Settings::Main().GetString("remote_config_url");
    // The address is copied, so a later change of the setting takes effect only at the next check.
    _remoteConfig.SetAddress(address);
    co_await engine::NextFrame{};
    co_return address.empty() ? DependencyStatus::UNAVAILABLE_MISSING : DependencyStatus::AVAILABLE;
}

engine::Task<std::optional<std::map<std::string, std::string>>> DesktopRemoteConfig::Download() {
    std::string text;
    if (IsFileAddress(_address)) {
        auto bytes = engine::ReadFile(_address.substr(std::string(kFilePrefix).size()));
        co_await engine::NextFrame{};
        if (!bytes) {
            Log("cannot read the configured file");
            co_return std::nullopt;
        }
        text = std::move(*bytes);
    } else {
        engine::HttpRequest request;
        request.url = _address;
        request.timeoutSeconds = engine::Settings::Main().GetNumber("remote_config_timeout", kTimeoutSeconds);
        engine::HttpResponse reply = co_await engine::Fetch(std::move(request));
        if (!reply.Ok()) {
            Log("fetch failed (" + (reply.error.empty() ? "status " + std::to_string(reply.status) : reply.error) +
                ")");
            co_return std::nullopt;
        }
        text = std::move(reply.body);
    }
    std::string why;
    auto values = DesktopAppServices::ParseDocument(text, &why);
    if (!why.empty()) Log(why);
    co_return values;
}

void DesktopRemoteConfig::LoadCache() {
    if (_cacheLoaded) return;
    _cacheLoaded = true;
    auto bytes = engine::ReadFile(engine::DataPath(kCacheFile));
    if (!bytes) return;
    nlohmann::json doc = nlohmann::json::parse(*bytes, nullptr, false);
    std::string why;
    if (doc.is_object() && doc.contains("fetched_at") && doc["fetched_at"].is_number_integer() &&
        doc.contains("values")) {
        if (auto values = DesktopAppServices::ParseDocument(doc["values"].dump(), &why)) {
            _fetched = std::move(values);
            _fetchedAt = doc["fetched_at"].get<int64_t>();
            return;
        }
    }
    Log("the cached configuration is unreadable; ignored");
}

// Requires _fetched to hold a value; FetchAsync calls it right after storing one. The strings came
// out of the JSON parser, which rejects invalid UTF-8, so a plain dump can write them.
void DesktopRemoteConfig::StoreCache() const {
    nlohmann::json doc;
    doc["fetched_at"] = _fetchedAt;
    doc["values"] = *_fetched;
    engine::WriteFileAtomic(engine::DataPath(kCacheFile), doc.dump(1));
}

engine::Task<> DesktopRemoteConfig::FetchAsync(double maxCacheAgeSeconds) {
    LoadCache();
    const int64_t now = engine::Clock::Main().NowSeconds();
    if (_fetched && now - _fetchedAt >= 0 && now - _fetchedAt < maxCacheAgeSeconds) {
        _status = LastFetchStatus::SUCCESS;
        co_return;
    }
    if (_address.empty()) {
        _status = LastFetchStatus::FAILURE;
        co_return;
    }
    _askedServer = true;
    auto values = co_await Download();
    if (!values) {
        _status = LastFetchStatus::FAILURE;
        co_return;
    }
    _fetched = std::move(values);
    _fetchedAt = engine::Clock::Main().NowSeconds();
    _status = LastFetchStatus::SUCCESS;
    StoreCache();
}

engine::Task<> DesktopRemoteConfig::FetchAndActivateAsync() {
    if (!std::exchange(_askedServer, false)) {
        co_await FetchAsync(kDefaultCacheAgeSeconds);
    } else if (_status != LastFetchStatus::SUCCESS) {
        // The server was asked in this run already and did not answer: asking again
        // would double the wait on a server that hangs. The cached document still
        // serves within the default cache age.
        const int64_t age = engine::Clock::Main().NowSeconds() - _fetchedAt;
        if (_fetched && age >= 0 && age < kDefaultCacheAgeSeconds) _status = LastFetchStatus::SUCCESS;
    }
    if (_status == LastFetchStatus::SUCCESS && _fetched) _active = *_fetched;
}

ConfigValue DesktopRemoteConfig::GetValue(const std::string& key) const {
    ConfigValue value;
    auto it = _active.find(key);
    if (it == _active.end()) return value;
    value.StringValue = it->second;
    try {
        size_t used = 0;
        long long v = std::stoll(it->second, &used);
        // Only text consumed to its end counts as a number: "12" gives 12, while "12abc" stops
        // after 2 of 5 characters and leaves LongValue empty. Text without a leading number, or
        // one out of range, makes stoll throw, with the same result.
        if (used == it->second.size()) value.LongValue = v;
    } catch (const std::exception&) {
    }
    return value;
}

}  // namespace sdk
