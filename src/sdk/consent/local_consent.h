#pragma once
// The desktop's consent-form service, driven by settings:
//   "consent_form_status"         "not_required" (default), "required" or "obtained"
//   "consent_form_update_fails"   true: every information update fails
//   "consent_form_load_failures"  how many form loads fail before one succeeds (0)
// A shown form is a modal card under the form parent (above the screens) that asks
// whether the ad partner may pick ads for the player; either answer makes the status
// "obtained" and is kept with the choice in "consent_form.json" in the data directory,
// so the form does not come back. Without a form parent the form answers "no" at once.
#include <functional>
#include <memory>
#include <string>

#include "engine/scene/node.h"
#include "sdk/consent/consent_form.h"

namespace sdk::consent {

class LocalConsent : public IConsentInformation, public std::enable_shared_from_this<LocalConsent> {
public:
    static constexpr const char* kFileName = "consent_form.json";

    void RequestConsentInfoUpdate(const RequestParameters& parameters, ErrorCallback updated) override;
    bool IsConsentFormAvailable() const override;
    ConsentStatus GetConsentStatus() const override { return _status; }
    void LoadForm(std::function<void(FormPtr, std::optional<FormError>)> loaded) override;

    static constexpr const char* kFormName = "ConsentForm";

    // Where a shown form is drawn (a node stretched over the screen, above the screens).
    void SetFormParent(engine::Node* parent) { _formParent = parent; }
    engine::Node* FormParent() const { return _formParent; }

    // The player's answer on the form: personalised ads allowed or not.
    void Answer(bool personalisedAds);
    bool PersonalisedAds() const { return _personalisedAds; }

    // The form's texts in the player's language, by interface key ("consent_form_title",
    // ...); the English text stands when it is not set.
    std::function<std::string(const std::string& key)> Texts;
    std::string Say(const char* key, const char* english) const;

private:
    engine::Node* _formParent = nullptr;
    bool _personalisedAds = false;
    ConsentStatus _status = ConsentStatus::UNKNOWN;
    int _loadsFailed = 0;
};

}  // namespace sdk::consent
