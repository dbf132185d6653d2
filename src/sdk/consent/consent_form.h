#pragma once
// The consent-form service as the game talks to it: update the consent information,
// ask whether a form is available and what the consent status is, load a form and show
// it. Every answer comes through a callback on the main thread, in a later frame.
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace sdk::consent {

enum class ConsentStatus { UNKNOWN, NOT_REQUIRED, REQUIRED, OBTAINED };

struct RequestParameters {
    bool tagForUnderAgeOfConsent = false;
};

struct FormError {
    int code = 0;
    std::string message;
};
using ErrorCallback = std::function<void(std::optional<FormError>)>;

class IConsentForm {
public:
    virtual ~IConsentForm() = default;
    // Shows the form; the callback runs when the player has dismissed it (or it failed).
    virtual void Show(ErrorCallback dismissed) = 0;
};
using FormPtr = std::shared_ptr<IConsentForm>;

class IConsentInformation {
public:
    virtual ~IConsentInformation() = default;
    virtual void RequestConsentInfoUpdate(const RequestParameters& parameters, ErrorCallback updated) = 0;
    virtual bool IsConsentFormAvailable() const = 0;
    virtual ConsentStatus GetConsentStatus() const = 0;
    virtual void LoadForm(std::function<void(FormPtr, std::optional<FormError>)> loaded) = 0;
};

}  // namespace sdk::consent
