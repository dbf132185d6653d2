/*
 * Keeps a backdrop node in step with a page that the native side draws: Show raises both,
 * HandleBack takes both down, and the page's own back event hides the backdrop.
 */
#include "game/ui/more_app_dialog.h"

#include "game/services/analytics_manager.h"
#include "game/services/attribution_manager.h"
#include "game/services/native_bridge.h"

namespace game {

void MoreAppDialog::Awake() {
    // Registered under this, so that OnDestroy can remove it; left in place, the lambda would call
    // Hide on a destroyed object.
    NativeBridge::OnMoreAppBack.Add(this, [this] { Hide(); });
}

void MoreAppDialog::OnDestroy() { NativeBridge::OnMoreAppBack.RemoveAll(this); }

void MoreAppDialog::Show() {
    if (AttributionManager::Instance) AttributionManager::Instance->MoreAppClickedEvent();
    AnalyticsManager::LogEvent("more_apps_install_clicked");
    GetNode()->SetActive(true);
    NativeBridge::Methods().ShowMoreApp();
}

bool MoreAppDialog::HandleBack() {
    if (!IsShowing()) return false;
    NativeBridge::Methods().HideWebView();
    Hide();
    return true;
}

void MoreAppDialog::Hide() { GetNode()->SetActive(false); }

}  // namespace game
