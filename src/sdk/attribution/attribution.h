#pragma once
// The mobile attribution service: started once with the application token and the
// player's measurement consent; events are identified by short tokens and carry
// callback and partner parameters (key, text value), kept in the order added.
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace sdk {

struct AttributionConfig {
    std::string appToken;
    std::string environment;  // "production" or "sandbox"
    bool allowSuppressLogLevel = false;
};

struct AttributionEvent {
    explicit AttributionEvent(std::string eventToken) : token(std::move(eventToken)) {}
    void AddCallbackParameter(std::string key, std::string value) {
        callbackParameters.emplace_back(std::move(key), std::move(value));
    }
    void AddPartnerParameter(std::string key, std::string value) {
        partnerParameters.emplace_back(std::move(key), std::move(value));
    }
    std::string token;
    std::vector<std::pair<std::string, std::string>> callbackParameters;
    std::vector<std::pair<std::string, std::string>> partnerParameters;
};

class IAttribution {
public:
    virtual ~IAttribution() = default;
    virtual void SetMeasurementConsent(bool granted) = 0;
    virtual void Start(const AttributionConfig& config) = 0;
    virtual void TrackEvent(const AttributionEvent& event) = 0;
    // The service's identifier of this install.
    virtual std::string DeviceId() = 0;
};

// The attribution service in use: the desktop one (a JSON-lines file) unless replaced.
IAttribution& Attribution();
// Replaces it (a double in tests); nullptr restores the desktop one.
void SetAttribution(std::unique_ptr<IAttribution> attribution);

}  // namespace sdk
