#include "game/boot/consent_manager.h"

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

bool ConsentManager::IsConsentRequired() {
    // Stand-in until the region check is built (later piece of work): consent is never asked.
    return false;
}

}  // namespace game
