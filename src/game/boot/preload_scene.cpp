#include "game/boot/preload_scene.h"

#include <exception>

#include "engine/platform/log.h"
#include "game/boot/consent_form_manager.h"
#include "game/boot/consent_manager.h"
#include "game/instance.h"
#include "game/services/services_init_manager.h"

namespace game {

void PreloadScene::Awake() { RegisterInstance(Instance, this, InstanceRule::FIRST_WINS); }
void PreloadScene::OnDestroy() { UnregisterInstance(Instance, this); }

void PreloadScene::Start() { _servicesTask = StartServices(); }

engine::Task<> PreloadScene::StartServices() {
    try {
        if (ServicesInitManager::Instance) co_await ServicesInitManager::Instance->Load();
        else engine::Log::Error("preload: no ServicesInitManager");
    } catch (const std::exception& e) {
        engine::Log::Exception(e, "engine services start-up");
    }
    try {
        if (ConsentFormManager::Instance) co_await ConsentFormManager::Instance->Load();
        else engine::Log::Error("preload: no ConsentFormManager");
    } catch (const std::exception& e) {
        engine::Log::Exception(e, "consent form");
    }
}

void PreloadScene::Update(float deltaTime) {
    for (engine::Node* gear : {SmallGear, BigGear})
        if (gear) gear->SetRotationZ(gear->RotationZ() + kGearDegreesPerSecond * deltaTime);
}

void PreloadScene::CheckConsent() {
    ConsentManager* consent = ConsentManager::Instance;
    if (consent && consent->IsConsentRequired()) {
        ShowTermsPanel();
        return;
    }
    if (consent) {
        consent->SetPrivacyTermsGranded(true);
        consent->SetAdTermsGranted(true);
    } else {
        engine::Log::Error("preload: no ConsentManager; the grants stay as they are");
    }
    Finish();
}

void PreloadScene::ShowTermsPanel() {
    // Stand-in until the consent panels are built (later piece of work): nothing to ask, so the gate ends here.
    engine::Log::Message("preload: consent panels are not built yet; going on without asking");
    Finish();
}

void PreloadScene::Finish() {
    if (ConsentManager::Instance) ConsentManager::Instance->SetConsentDialogShown(true);
    if (OnConsentComplete) OnConsentComplete.Raise();
}

}  // namespace game
