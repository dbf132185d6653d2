#include "sdk/consent/local_consent.h"

#include <nlohmann/json.hpp>

#include "engine/io/atomic_file.h"
#include "engine/io/data_dir.h"
#include "engine/platform/log.h"
#include "engine/platform/settings.h"
#include "engine/task/task.h"

namespace sdk::consent {

namespace {
// Runs `action` in the next frame, as a service's callback would come.
engine::Task<> RunNextFrame(std::function<void()> action) {
    co_await engine::NextFrame{};
    action();
}
void Later(std::function<void()> action) { auto detached = RunNextFrame(std::move(action)); }

ConsentStatus FromText(const std::string& text) {
    if (text == "required") return ConsentStatus::REQUIRED;
    if (text == "obtained") return ConsentStatus::OBTAINED;
    if (text != "not_required") engine::Log::Error("consent form: \"" + text + "\" is not a status; not required");
    return ConsentStatus::NOT_REQUIRED;
}

class LocalForm : public IConsentForm {
public:
    explicit LocalForm(std::weak_ptr<LocalConsent> owner) : _owner(std::move(owner)) {}
    void Show(ErrorCallback dismissed) override {
        engine::Log::Message("consent form: shown and answered");
        Later([owner = _owner, dismissed = std::move(dismissed)] {
            if (auto o = owner.lock()) o->Answer();
            dismissed(std::nullopt);
        });
    }

private:
    std::weak_ptr<LocalConsent> _owner;
};
}  // namespace

void LocalConsent::RequestConsentInfoUpdate(const RequestParameters&, ErrorCallback updated) {
    const engine::Settings& settings = engine::Settings::Main();
    if (settings.GetBool("consent_form_update_fails", false)) {
        Later([updated = std::move(updated)] { updated(FormError{1, "the consent information could not be updated"}); });
        return;
    }
    _status = FromText(settings.GetString("consent_form_status", "not_required"));
    if (_status == ConsentStatus::REQUIRED) {
        auto text = engine::ReadFile(engine::DataPath(kFileName));
        nlohmann::json doc = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
        if (doc.is_object() && doc.value("status", "") == "obtained") _status = ConsentStatus::OBTAINED;
    }
    Later([updated = std::move(updated)] { updated(std::nullopt); });
}

bool LocalConsent::IsConsentFormAvailable() const { return _status != ConsentStatus::UNKNOWN; }

void LocalConsent::LoadForm(std::function<void(FormPtr, std::optional<FormError>)> loaded) {
    const int failures = engine::Settings::Main().GetInt("consent_form_load_failures", 0);
    if (_loadsFailed < failures) {
        ++_loadsFailed;
        Later([loaded = std::move(loaded)] { loaded(nullptr, FormError{2, "the consent form could not be loaded"}); });
        return;
    }
    FormPtr form = std::make_shared<LocalForm>(weak_from_this());
    Later([loaded = std::move(loaded), form] { loaded(form, std::nullopt); });
}

void LocalConsent::Answer() {
    _status = ConsentStatus::OBTAINED;
    engine::WriteFileAtomic(engine::DataPath(kFileName), nlohmann::json{{"status", "obtained"}}.dump());
}

}  // namespace sdk::consent
