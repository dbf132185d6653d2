/*
 * Keeps the player's consent answers in the preference store and decides whether they must be
 * asked for. The decision joins a region check over the network, remembered in this object after
 * its first run, with the stored flag that the dialog was shown. MigrateStoredGrants has to run
 * before new answers are stored, because without the format mark it deletes whatever answers it
 * finds.
 */
#include "game/services/consent_manager.h"

#include <cctype>
#include <stdexcept>

#include "engine/io/pref_store.h"
#include "engine/net/http.h"
#include "engine/platform/log.h"
#include "engine/platform/settings.h"
#include "game/instance.h"
#include "game/state/config.h"

namespace game {

void ConsentManager::Awake() { RegisterInstance(Instance, this, InstanceRule::FIRST_WINS); }
void ConsentManager::OnDestroy() { UnregisterInstance(Instance, this); }

namespace {
// The game state's preference entries; before Config.Load any NativeData will do, as
// they all read and write the same store.
NativeData& Prefs() {
    static NativeData beforeLoad;
    auto& native = Config::Instance().NativeData;
    return native ? *native : beforeLoad;
}
}  // namespace

bool ConsentManager::ConsentDialogShown() const { return Prefs().GetKey(PrefKeys::CONSENT_SHOWN, false); }
void ConsentManager::SetConsentDialogShown(bool value) { Prefs().SetKey(PrefKeys::CONSENT_SHOWN, value); }
bool ConsentManager::PrivacyTermsGranded() const { return Prefs().GetKey(PrefKeys::PRIVACY_TERMS_GRANTED, false); }
void ConsentManager::SetPrivacyTermsGranded(bool value) { Prefs().SetKey(PrefKeys::PRIVACY_TERMS_GRANTED, value); }
bool ConsentManager::AdTermsGranted() const { return Prefs().GetKey(PrefKeys::AD_TERMS_GRANTED, false); }
void ConsentManager::SetAdTermsGranted(bool value) { Prefs().SetKey(PrefKeys::AD_TERMS_GRANTED, value); }

std::string ConsentManager::EU_QUERY_URL() {
    std::string host = engine::Settings::Main().GetString("consent_query_host");
    if (host.empty()) return {};
    while (!host.empty() && host.back() == '/') host.pop_back();
    return host + kQueryPath;
}

// Only the text "false" right after the member, with blanks allowed between, gives a no. So a
// value of " false" means not applicable, while "true", "null" or nothing but blanks means
// applicable.
bool ConsentManager::ParseGDPRApplicable(const std::string& reply) {
    const std::string member = kMember;
    const size_t p = reply.find(member);
    if (p == std::string::npos) return true;
    size_t i = p + member.size();
    if (i >= reply.size()) return true;
    while (i < reply.size() && std::isspace(static_cast<unsigned char>(reply[i]))) ++i;
    // The index may equal the length here, after trailing blanks; compare allows that and finds an
    // empty text, which differs from "false".
    return reply.compare(i, 5, "false") != 0;
}

// The first call holds up its thread until the reply or the time-out. Its result is kept even when
// the check failed, so a failure is not retried by this object.
bool ConsentManager::IsGDPRApplicable() {
    if (m_isGDPRApplicable) return *m_isGDPRApplicable;
    bool applicable = true;
    const std::string url = EU_QUERY_URL();
    if (url.empty()) {
        engine::Log::Message("consent: no region check address is configured (consent_query_host); consent is asked");
    } else {
        try {
            const int timeout = engine::Settings::Main().GetInt("consent_query_timeout", kDefaultTimeoutSeconds);
            // A configured time-out of zero or less is replaced by the default of 10 seconds.
            engine::HttpResponse reply = engine::BlockingGet(url, timeout > 0 ? timeout : kDefaultTimeoutSeconds);
            // A status of 0 means that no HTTP answer came, so the transport's error text is
            // reported instead. The throw lands in the catch below, which gives one path for every
            // failure.
            if (!reply.Ok())
                throw std::runtime_error(reply.status ? "the region check answered " + std::to_string(reply.status)
                                                      : "the region check failed: " + reply.error);
            applicable = ParseGDPRApplicable(reply.body);
        } catch (const std::exception& e) {
            engine::Log::Exception(e, "consent");
            applicable = true;
        }
    }
    m_isGDPRApplicable = applicable;
    return applicable;
}

// The region check stands first, so the first call may wait for the network even when the dialog
// was already shown.
bool ConsentManager::IsConsentRequired() { return IsGDPRApplicable() && !ConsentDialogShown(); }

void ConsentManager::MigrateStoredGrants() {
    engine::PrefStore& store = engine::PrefStore::Main();
    // A missing mark reads as an empty optional and so differs from the expected value, as does a
    // mark with another value; both go on to the clearing.
    if (store.GetString(kFormatKey) == std::optional<std::string>(kFormatValue)) return;
    NativeData& prefs = Prefs();
    bool cleared = false;
    for (PrefKeys key : {PrefKeys::CONSENT_SHOWN, PrefKeys::PRIVACY_TERMS_GRANTED, PrefKeys::AD_TERMS_GRANTED}) {
        if (!prefs.HasKey(key)) continue;
        store.DeleteKey(prefs.KeyText(key));
        cleared = true;
    }
    if (cleared) engine::Log::Message("consent: grants stored without asking by an earlier version are cleared");
    // Written last: if the run ends during the clearing, the next one finds no mark and clears
    // again.
    store.SetString(kFormatKey, kFormatValue);
}

}  // namespace game
