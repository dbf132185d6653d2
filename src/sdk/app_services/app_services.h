#pragma once
// The app services besides analytics: the dependency check, push messaging and remote
// configuration. Asynchronous calls are tasks that finish on the main thread.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/event/event.h"
#include "engine/task/task.h"

namespace sdk {

enum class DependencyStatus {
    AVAILABLE,
    UNAVAILABLE_DISABLED,
    UNAVAILABLE_INVALID,
    UNAVAILABLE_MISSING,
    UNAVAILABLE_OTHER
};
std::string DependencyStatusName(DependencyStatus status);

enum class LastFetchStatus { SUCCESS, FAILURE, PENDING, OTHER };

// A key's value: its text, and its reading as a 64-bit whole number where it has one.
struct ConfigValue {
    std::string StringValue;
    std::optional<int64_t> LongValue;
};

class IRemoteConfig {
public:
    virtual ~IRemoteConfig() = default;
    // Fetches the values unless the last fetch is younger than maxCacheAgeSeconds; the
    // task ends with the outcome (a failure too). Nothing is activated.
    virtual engine::Task<> FetchAsync(double maxCacheAgeSeconds) = 0;
    // Fetches (within the default cache age) and makes the fetched values the active ones.
    virtual engine::Task<> FetchAndActivateAsync() = 0;
    virtual LastFetchStatus GetLastFetchStatus() const = 0;
    // The active value of the key; an empty text when the key is not defined.
    virtual ConfigValue GetValue(const std::string& key) const = 0;
};

struct TokenReceivedEventArgs {
    std::string Token;
};
struct MessageReceivedEventArgs {
    std::map<std::string, std::string> Data;
};

class IMessaging {
public:
    virtual ~IMessaging() = default;
    engine::Event<const TokenReceivedEventArgs&> TokenReceived;
    engine::Event<const MessageReceivedEventArgs&> MessageReceived;
};

class IAppServices {
public:
    virtual ~IAppServices() = default;
    virtual engine::Task<DependencyStatus> CheckAndFixDependenciesAsync() = 0;
    virtual IRemoteConfig& RemoteConfig() = 0;
    virtual IMessaging& Messaging() = 0;
};

// The app services in use: the desktop ones unless replaced.
IAppServices& AppServices();
// Replaces them (a double in tests); nullptr restores the desktop ones.
void SetAppServices(std::unique_ptr<IAppServices> services);

}  // namespace sdk
