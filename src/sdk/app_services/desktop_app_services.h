#pragma once
// Desktop app services. Remote configuration is one JSON object of key -> value (text,
// or numbers written as text) at the configured "remote_config_url": an https://
// address (http:// only to this machine) or a file:// path. A fetched document is kept
// in "remote_config.json" in the data directory with its time, so a later start within
// the cache age works without the network. The server is asked at most once per run:
// fetch-and-activate after a fetch uses what that fetch brought (or the cache). With no address configured the
// dependency check reports the services unavailable.
#include <map>
#include <optional>
#include <string>

#include "sdk/app_services/app_services.h"

namespace sdk {

class DesktopRemoteConfig : public IRemoteConfig {
public:
    static constexpr double kDefaultCacheAgeSeconds = 12 * 60 * 60;
    static constexpr double kTimeoutSeconds = 15;
    static constexpr const char* kCacheFile = "remote_config.json";

    void SetAddress(std::string address) { _address = std::move(address); }

    engine::Task<> FetchAsync(double maxCacheAgeSeconds) override;
    engine::Task<> FetchAndActivateAsync() override;
    LastFetchStatus GetLastFetchStatus() const override { return _status; }
    ConfigValue GetValue(const std::string& key) const override;

private:
    // The document at the address, or nothing (with a log line).
    engine::Task<std::optional<std::map<std::string, std::string>>> Download();
    void LoadCache();
    void StoreCache() const;

    std::string _address;
    LastFetchStatus _status = LastFetchStatus::PENDING;
    bool _cacheLoaded = false;
    bool _askedServer = false;  // a download was just tried: the next fetch-and-activate asks no more
    std::optional<std::map<std::string, std::string>> _fetched;
    int64_t _fetchedAt = 0;  // local epoch seconds
    std::map<std::string, std::string> _active;
};

class DesktopAppServices : public IAppServices {
public:
    engine::Task<DependencyStatus> CheckAndFixDependenciesAsync() override;
    IRemoteConfig& RemoteConfig() override { return _remoteConfig; }
    IMessaging& Messaging() override { return _messaging; }

    // Parses a remote-configuration document; nothing when it is not an object of
    // plain values.
    static std::optional<std::map<std::string, std::string>> ParseDocument(const std::string& text, std::string* why);

private:
    DesktopRemoteConfig _remoteConfig;
    IMessaging _messaging;
};

}  // namespace sdk
