/*
 * Drives the consent form through a chain of service callbacks: information update, form load,
 * form show, then either another load or Initialized. Load starts the chain and polls that flag
 * once a second until it is set or the node is gone. Failed loads and shows share one retry delay.
 */
#include "game/boot/consent_form_manager.h"

#include <algorithm>

#include "engine/platform/log.h"
#include "game/instance.h"

namespace game {

namespace con = sdk::consent;

void ConsentFormManager::Awake() { RegisterInstance(Instance, this, InstanceRule::FIRST_WINS); }
void ConsentFormManager::OnDestroy() { UnregisterInstance(Instance, this); }

namespace {
// Callbacks of the service may come after the manager's node is gone.
template <class F>
auto Guarded(engine::Node* node, F f) {
    // The wrapped callbacks capture a raw this, so the token is tested before f runs.
    return [life = node->LifeToken(), f = std::move(f)](auto&&... args) {
        if (!life.expired()) f(std::forward<decltype(args)>(args)...);
    };
}
}  // namespace

engine::Task<> ConsentFormManager::Load() {
    // Taken before the first wait; the loop tests it ahead of Initialized, which is a member and
    // gone with the component.
    std::weak_ptr<void> life = GetNode()->LifeToken();
    Init();
    while (!life.expired() && !Initialized) co_await engine::Seconds(1.0f);
    co_await engine::NextFrame{};
}

void ConsentFormManager::Init() {
    if (!Information) {
        engine::Log::Error("consent form: no consent-form service; the flow stays unsettled");
        return;
    }
    Information->RequestConsentInfoUpdate(
        con::RequestParameters{false},
        Guarded(GetNode(), [this](std::optional<con::FormError> error) { OnConsentInfoUpdated(std::move(error)); }));
}

void ConsentFormManager::OnConsentInfoUpdated(std::optional<con::FormError> error) {
    if (error) {
        engine::Log::Message("OnConsentInfoUpdated");
        engine::Log::Error(error->message);
        return;
    }
    // Consent that is required but has no form available also counts as settled.
    if (Information->IsConsentFormAvailable() && Information->GetConsentStatus() == con::ConsentStatus::REQUIRED)
        LoadConsentForm();
    else
        Initialized = true;
}

void ConsentFormManager::LoadConsentForm() {
    // A positive delay means the last attempt failed, so the load moves into a paused task kept in
    // _pause.
    if (_retryDelay > 0) {
        _pause = LoadAfter(_retryDelay);
        return;
    }
    Information->LoadForm(Guarded(GetNode(), [this](con::FormPtr form, std::optional<con::FormError> error) {
        OnLoadConsentForm(std::move(form), std::move(error));
    }));
}

engine::Task<> ConsentFormManager::LoadAfter(float seconds) {
    std::weak_ptr<void> life = GetNode()->LifeToken();
    co_await engine::Seconds(seconds);
    if (life.expired()) co_return;
    // Calls the service directly: _retryDelay is still positive here, so LoadConsentForm would
    // only start another pause.
    Information->LoadForm(Guarded(GetNode(), [this](con::FormPtr form, std::optional<con::FormError> error) {
        OnLoadConsentForm(std::move(form), std::move(error));
    }));
}

void ConsentFormManager::Failed() {
    // Successive failures give 1, 2, 4, 8, 16, 32, then 60 seconds, as 64 is capped.
    _retryDelay = _retryDelay <= 0 ? kFirstRetrySeconds : std::min(kMaxRetrySeconds, _retryDelay * 2);
}

void ConsentFormManager::OnLoadConsentForm(con::FormPtr form, std::optional<con::FormError> error) {
    // A missing form without an error is retried like a failure.
    if (error || !form) {
        engine::Log::Message("OnLoadConsentForm");
        engine::Log::Error(error ? error->message : "no form came back");
        Failed();
        LoadConsentForm();
        return;
    }
    _consentForm = std::move(form);
    _consentForm->Show(Guarded(GetNode(), [this](std::optional<con::FormError> e) { OnShowForm(std::move(e)); }));
}

void ConsentFormManager::OnShowForm(std::optional<con::FormError> error) {
    if (error) {
        engine::Log::Message("OnShowForm");
        engine::Log::Error(error->message);
        Failed();
        LoadConsentForm();
        return;
    }
    // Cleared only after a successful show, so a form that loads but fails to show keeps doubling
    // the delay. It must precede the call below, which would otherwise pause.
    _retryDelay = 0;
    if (Information->GetConsentStatus() == con::ConsentStatus::REQUIRED)
        LoadConsentForm();
    else
        Initialized = true;
}

}  // namespace game
