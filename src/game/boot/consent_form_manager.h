#pragma once
// The consent-form service's own flow, started by the preload screen; nothing waits for
// it. It updates the consent information and, while consent is required and a form is
// available, loads and shows the form until the player's answer settles it.
//
// A form that fails to load or to show is asked for again after a pause that doubles
// from one second up to a minute; a form that shows and is dismissed without settling
// consent is asked for again at once.
#include <memory>
#include <optional>

#include "engine/scene/component.h"
#include "engine/task/task.h"
#include "sdk/consent/consent_form.h"

namespace game {

class ConsentFormManager : public engine::Component {
public:
    static inline ConsentFormManager* Instance = nullptr;  // the first one wins
    static constexpr float kFirstRetrySeconds = 1;
    static constexpr float kMaxRetrySeconds = 60;

    // The consent-form service (the scene sets the local one on desktop).
    std::shared_ptr<sdk::consent::IConsentInformation> Information;

    // Completes when the consent-form flow has come to rest.
    engine::Task<> Load();
    bool Initialized = false;
    // The pause before the next load (0 before any failure).
    float RetryDelay() const { return _retryDelay; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Init();
    void OnConsentInfoUpdated(std::optional<sdk::consent::FormError> error);
    void LoadConsentForm();
    void OnLoadConsentForm(sdk::consent::FormPtr form, std::optional<sdk::consent::FormError> error);
    void OnShowForm(std::optional<sdk::consent::FormError> error);
    void Failed();
    engine::Task<> LoadAfter(float seconds);

    sdk::consent::FormPtr _consentForm;
    float _retryDelay = 0;
    engine::Task<> _pause;
};

}  // namespace game
