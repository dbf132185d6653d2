#include "sdk/consent/local_consent.h"

#include <nlohmann/json.hpp>

#include "engine/io/atomic_file.h"
#include "engine/io/data_dir.h"
#include "engine/platform/log.h"
#include "engine/platform/settings.h"
#include "engine/task/task.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "sdk/stand_in_ui.h"

namespace sdk::consent {

namespace {
// Runs `action` in the next frame, as a service's callback would come.
engine::Task<> RunNextFrame(std::function<void()> action) {
    co_await engine::NextFrame{};
    action();
}
// The action is passed by value down to the coroutine, which keeps its parameters in its own
// frame; a reference would dangle once this function has returned.
void Later(std::function<void()> action) { auto detached = RunNextFrame(std::move(action)); }

// An unrecognised text is logged and treated as "not_required", so a typing error in the setting
// does not bring up the form.
ConsentStatus FromText(const std::string& text) {
    if (text == "required") return ConsentStatus::REQUIRED;
    if (text == "obtained") return ConsentStatus::OBTAINED;
    if (text != "not_required") engine::Log::Error("consent form: \"" + text + "\" is not a status; not required");
    return ConsentStatus::NOT_REQUIRED;
}

using engine::Color;

// A button of the form: 520 x 96 with its label.
engine::Button* FormButton(engine::Node* parent, const char* name, engine::Vector2 at, const std::string& text,
                           Color face, Color ink) {
    return AddFlatButton(parent, name, at, {520, 96}, {480, 80}, text, 34, face, ink);
}

class LocalForm : public IConsentForm {
public:
    explicit LocalForm(std::weak_ptr<LocalConsent> owner) : _owner(std::move(owner)) {}
    void Show(ErrorCallback dismissed) override {
        auto owner = _owner.lock();
        // A service that no longer exists is handled like one without a form parent.
        engine::Node* parent = owner ? owner->FormParent() : nullptr;
        if (!parent) {
            engine::Log::Message("consent form: no place to show it; answered without personalised ads");
            // The lambda copies the weak pointer instead of capturing this, so the form may be
            // released before the next frame. If the service is gone by then, no answer is
            // recorded but the callback still runs.
            Later([owner = _owner, dismissed = std::move(dismissed)] {
                if (auto o = owner.lock()) o->Answer(false);
                dismissed(std::nullopt);
            });
            return;
        }
        engine::Log::Message("consent form: shown");
        Build(*parent, std::move(dismissed));
    }

private:
    void Build(engine::Node& parent, ErrorCallback dismissed) {
        parent.SetActive(true);
        parent.SetAsLastSibling();
        engine::Node* form = parent.AddChild(LocalConsent::kFormName);
        form->Stretch();
        form->AddComponent<engine::Image>(Color::Rgb255(0, 0, 0, 150));  // the game waits for the answer
        engine::Node* card = form->AddChild("Card");
        card->Place({0, 0}, {640, 640});
        card->AddComponent<engine::Image>(Color::White())->cornerRadius = 30;
        const Color ink = Color::Rgb255(40, 44, 60);
        const Color soft = Color::Rgb255(120, 124, 140);
        auto owner = _owner.lock();
        auto say = [&owner](const char* key, const char* english) {
            return owner ? owner->Say(key, english) : std::string(english);
        };
        AddLabel(card, "Partner", {0, 270}, {580, 40}, say("consent_form_partner", "OUR AD PARTNER"), 24, soft, true);
        AddLabel(card, "Title", {0, 200}, {580, 70}, say("consent_form_title", "Your privacy choices"), 44, ink, true);
        engine::Text* body = AddLabel(card, "Text", {0, 70}, {560, 170},
                                      say("consent_form_text",
                                          "May our ad partner use data from this device to choose the ads you see? "
                                          "You get ads either way."),
                                      28, soft, false);
        body->SetWrap(true);
        auto answer = std::make_shared<ErrorCallback>(std::move(dismissed));
        auto reply = [owner = _owner, form, answer](bool personalised) {
            if (!form->ActiveSelf()) return;  // answered already
            form->SetActive(false);
            form->SetName("ConsentFormClosed");
            form->Destroy();
            if (auto o = owner.lock()) o->Answer(personalised);
            if (*answer) (*answer)(std::nullopt);
        };
        FormButton(card, "ConsentButton", {0, -110}, say("consent_form_yes", "CONSENT"), Color::Rgb255(66, 133, 244),
                   Color::White())
            ->OnClick.Add(form, [reply] { reply(true); });
        FormButton(card, "DoNotConsentButton", {0, -230}, say("consent_form_no", "DO NOT CONSENT"),
                   Color::Rgb255(226, 230, 238), ink)
            ->OnClick.Add(form, [reply] { reply(false); });
    }

    std::weak_ptr<LocalConsent> _owner;
};
}  // namespace

void LocalConsent::RequestConsentInfoUpdate(const RequestParameters&, ErrorCallback updated) {
    const engine::Settings& settings = engine::Settings::Main();
    if (settings.GetBool("consent_form_update_fails", false)) {
        Later([updated = std::move(updated)] {
            updated(FormError{1, "the consent information could not be updated"});
        });
        return;
    }
    _status = FromText(settings.GetString("consent_form_status", "not_required"));
    if (_status == ConsentStatus::REQUIRED) {
        auto text = engine::ReadFile(engine::DataPath(kFileName));
        nlohmann::json doc = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
        if (text && (!doc.is_object() || !doc.value("status", nlohmann::json()).is_string()))
            engine::Log::Error(std::string("consent form: ") + kFileName + " is damaged; the form is asked for again");
        if (doc.is_object() && doc.value("status", nlohmann::json()) == "obtained") {
            _status = ConsentStatus::OBTAINED;
            const nlohmann::json ads = doc.value("personalised_ads", nlohmann::json(false));
            _personalisedAds = ads.is_boolean() && ads.get<bool>();
        }
    }
    Later([updated = std::move(updated)] { updated(std::nullopt); });
}

std::string LocalConsent::Say(const char* key, const char* english) const {
    if (!Texts) return english;
    std::string text = Texts(key);
    // A lookup that returns nothing or echoes the key counts as untranslated: "consent_form_yes"
    // coming back as itself shows "CONSENT".
    return text.empty() || text == key ? english : text;
}

// True after any successful update, whatever the status, including NOT_REQUIRED; callers must
// check the status to know whether to ask.
bool LocalConsent::IsConsentFormAvailable() const { return _status != ConsentStatus::UNKNOWN; }

void LocalConsent::LoadForm(std::function<void(FormPtr, std::optional<FormError>)> loaded) {
    const int failures = engine::Settings::Main().GetInt("consent_form_load_failures", 0);
    // With the setting at 2, the first two loads fail and the third succeeds. The count lasts as
    // long as this object and is not reset by a success.
    if (_loadsFailed < failures) {
        ++_loadsFailed;
        Later([loaded = std::move(loaded)] { loaded(nullptr, FormError{2, "the consent form could not be loaded"}); });
        return;
    }
    // weak_from_this gives a usable pointer only if the service itself is owned by a shared_ptr;
    // otherwise the form finds no owner and cannot record an answer.
    FormPtr form = std::make_shared<LocalForm>(weak_from_this());
    Later([loaded = std::move(loaded), form] { loaded(form, std::nullopt); });
}

void LocalConsent::Answer(bool personalisedAds) {
    _status = ConsentStatus::OBTAINED;
    _personalisedAds = personalisedAds;
    engine::Log::Message(std::string("consent form: answered (personalised ads ") +
                         (personalisedAds ? "allowed" : "refused") + ")");
    engine::WriteFileAtomic(engine::DataPath(kFileName),
                            nlohmann::json{{"status", "obtained"}, {"personalised_ads", personalisedAds}}.dump());
}

}  // namespace sdk::consent
