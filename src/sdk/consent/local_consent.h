#pragma once
// The desktop's consent-form service, driven by settings:
//   "consent_form_status"         "not_required" (default), "required" or "obtained"
//   "consent_form_update_fails"   true: every information update fails
//   "consent_form_load_failures"  how many form loads fail before one succeeds (0)
// A shown form is answered at once: the status becomes "obtained" and is kept in
// "consent_form.json" in the data directory, so the form does not come back.
#include <memory>

#include "sdk/consent/consent_form.h"

namespace sdk::consent {

class LocalConsent : public IConsentInformation, public std::enable_shared_from_this<LocalConsent> {
public:
    static constexpr const char* kFileName = "consent_form.json";

    void RequestConsentInfoUpdate(const RequestParameters& parameters, ErrorCallback updated) override;
    bool IsConsentFormAvailable() const override;
    ConsentStatus GetConsentStatus() const override { return _status; }
    void LoadForm(std::function<void(FormPtr, std::optional<FormError>)> loaded) override;

    void Answer();  // the form was shown and answered

private:
    ConsentStatus _status = ConsentStatus::UNKNOWN;
    int _loadsFailed = 0;
};

}  // namespace sdk::consent
