/*
 * Takes the player through consent and reports when it is settled. CheckConsent either stores both
 * grants and goes straight to Finish, or opens the terms panel, whose accept button leads to the
 * ad panel, whose two buttons both lead to Finish. The panels share one native web view, so it is
 * hidden before the next page is asked for. The service start-up launched by Start runs apart from
 * this path and shares no state with it here.
 */
#include "game/boot/preload_scene.h"

#include <exception>
#include <utility>

#include "engine/platform/log.h"
#include "engine/platform/settings.h"
#include "engine/ui/canvas.h"
#include "game/boot/consent_form_manager.h"
#include "game/instance.h"
#include "game/services/consent_manager.h"
#include "game/services/native_bridge.h"
#include "game/services/services_init_manager.h"
#include "game/ui/localization_manager.h"

namespace game {

void PreloadScene::Awake() { RegisterInstance(Instance, this, InstanceRule::FIRST_WINS); }
void PreloadScene::OnDestroy() { UnregisterInstance(Instance, this); }

// The task is kept in a member and not awaited, so Start returns without waiting for the services.
void PreloadScene::Start() { _servicesTask = StartServices(); }

// Each load has its own try block, so a failure in the first is logged and the consent form still
// gets its turn. The form's load begins only after the services' load has ended or failed.
engine::Task<> PreloadScene::StartServices() {
    try {
        if (ServicesInitManager::Instance)
            co_await ServicesInitManager::Instance->Load();
        else
            engine::Log::Error("preload: no ServicesInitManager");
    } catch (const std::exception& e) {
        engine::Log::Exception(e, "engine services start-up");
    }
    try {
        if (ConsentFormManager::Instance)
            co_await ConsentFormManager::Instance->Load();
        else
            engine::Log::Error("preload: no ConsentFormManager");
    } catch (const std::exception& e) {
        engine::Log::Exception(e, "consent form");
    }
}

void PreloadScene::Update(float deltaTime) {
    // Scaling by the frame time keeps the speed independent of the frame rate: a frame of 0.5 s
    // turns each gear by -20 * 0.5 = -10 degrees.
    for (engine::Node* gear : {SmallGear, BigGear})
        if (gear) gear->SetRotationZ(gear->RotationZ() + kGearDegreesPerSecond * deltaTime);
}

void PreloadScene::CheckConsent() {
    ConsentManager* consent = ConsentManager::Instance;
    // The migration runs before the question below, so IsConsentRequired is asked with the older
    // grants already carried over.
    if (consent) consent->MigrateStoredGrants();
    if (consent && consent->IsConsentRequired()) {
        ShowTermsPanel();
        return;
    }
    // Reached when no consent is required or there is no manager. Both cases go on to Finish, so a
    // missing manager does not hold up the start.
    if (consent) {
        consent->SetPrivacyTermsGranded(true);
        consent->SetAdTermsGranted(true);
    } else {
        engine::Log::Error("preload: no ConsentManager; the grants stay as they are");
    }
    Finish();
}

std::string PreloadScene::ConsentPage(const char* path) {
    // The paths begin with a slash, so trailing ones are cut from the host: "host//" and
    // "/license" give "host/license".
    std::string host = engine::Settings::Main().GetString("consent_pages_host");
    while (!host.empty() && host.back() == '/') host.pop_back();
    static bool told = false;  // once a run, not once a page
    // The exchange is evaluated only for an empty host, so a configured host never uses up the
    // single message.
    if (host.empty() && !std::exchange(told, true))
        engine::Log::Message(
            "consent: the setting consent_pages_host is not set; the consent pages are named by their paths alone");
    return host + path;
}

void PreloadScene::ShowPage(const char* path, engine::Node* top, engine::Node* bottom) {
    const engine::Canvas* canvas = engine::Canvas::Current();
    const float scale = canvas ? canvas->PixelScale() : 1.0f;
    // The cast truncates, so adding 0.5 rounds to the nearest pixel: a height of 90 at scale 1.25
    // is 112.5 and becomes 113. A missing area gives no margin.
    auto margin = [scale](engine::Node* area) { return area ? static_cast<int>(area->Size().y * scale + 0.5f) : 0; };
    NativeBridge::Methods().ShowWebView(ConsentPage(path), kSideMargin, margin(top), kSideMargin, margin(bottom));
}

void PreloadScene::ShowTermsPanel() {
    if (TermPanel) TermPanel->SetActive(true);
    ShowPage(kLicensePath, TermPanelTopRT, TermPanelBottomRT);
}

void PreloadScene::OnTermAcceptClick() {
    if (ConsentManager::Instance) ConsentManager::Instance->SetPrivacyTermsGranded(true);
    if (TermPanel) TermPanel->SetActive(false);
    // The web view must be hidden before ShowAdPanel opens its page in it; the other way round,
    // the new page would be hidden.
    NativeBridge::Methods().HideWebView();
    ShowAdPanel();
}

// The panel and its page stay up and Finish is not reached, so the start waits until the player
// accepts.
void PreloadScene::OnTermDeclineClick() {
    if (ConsentManager::Instance) ConsentManager::Instance->SetPrivacyTermsGranded(false);
    NativeBridge::Methods().ShowSimpleAlert(Localized("alert_important"), Localized("alert_terms_declined"));
}

void PreloadScene::ShowAdPanel() {
    if (AdPanel) AdPanel->SetActive(true);
    ShowPage(kAdConsentPath, AdPanelTopRT, AdPanelBottomRT);
}

void PreloadScene::OnAdAcceptClick() {
    if (ConsentManager::Instance) ConsentManager::Instance->SetAdTermsGranted(true);
    HideAdPanel();
}

// Declining ads still completes the gate; only the stored grant differs from accepting.
void PreloadScene::OnAdDeclineClick() {
    if (ConsentManager::Instance) ConsentManager::Instance->SetAdTermsGranted(false);
    HideAdPanel();
}

void PreloadScene::HideAdPanel() {
    if (AdPanel) AdPanel->SetActive(false);
    NativeBridge::Methods().HideWebView();
    Finish();
}

void PreloadScene::Finish() {
    // The flag is stored before the event is raised, so a listener already finds it set.
    if (ConsentManager::Instance) ConsentManager::Instance->SetConsentDialogShown(true);
    if (OnConsentComplete) OnConsentComplete.Raise();
}

}  // namespace game
