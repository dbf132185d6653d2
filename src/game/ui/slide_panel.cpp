/*
 * Runs the side menu: Show and Hide animate a dimming layer and a column, and the click handlers
 * pass the player's choice to a manager, a dialog, a stored switch or an event. _open holds what
 * was last asked, while the node stays active until the closing slide ends, so a menu on its way
 * out is active but not open. Show and Hide stop the running tweens before they start new ones, so
 * that an old and a new tween do not move the same column at once. The switches live in the
 * preferences, and Show reads them again at each opening.
 */
#include "game/ui/slide_panel.h"

#include "engine/platform/log.h"
#include "engine/tween/tweens.h"
#include "game/services/analytics_manager.h"
#include "game/services/app_review_manager.h"
#include "game/services/attribution_manager.h"
#include "game/services/native_bridge.h"
#include "game/services/signout_dialog.h"
#include "game/services/social_login_manager.h"
#include "game/state/native_data.h"
#include "game/ui/audio_manager.h"
#include "game/ui/dialog_manager.h"
#include "game/ui/language_dialog.h"
#include "game/ui/more_app_dialog.h"
#include "game/ui/support_dialog.h"
#include "game/ui/youtube_dialog.h"

namespace game {

namespace {

// Shows one icon of the pair and hides the other; an icon that is not set is skipped.
void ShowPair(const std::array<engine::Node*, 2>& icons, bool on) {
    if (icons[0]) icons[0]->SetActive(on);
    if (icons[1]) icons[1]->SetActive(!on);
}

// Without a login manager the player counts as logged out, so Show offers the login entry.
bool LoggedIn() { return SocialLoginManager::Instance && SocialLoginManager::Instance->LoggedIn(); }

}  // namespace

void SlidePanel::StopTweens() {
    // The list is emptied before the first Kill, so the loop walks a vector of its own that
    // nothing reached from a kill can change.
    auto running = std::move(_tweens);
    _tweens.clear();
    for (auto& t : running) t->Kill(false);
}

void SlidePanel::Show() {
    StopTweens();
    _open = true;
    GetNode()->SetActive(true);
    GetNode()->SetAsLastSibling();
    const float width = Body ? Body->Size().x : 0;
    if (Ovelay) {
        Ovelay->SetColor(engine::Color(0, 0, 0, 0));
        engine::Image* overlay = Ovelay;
        _tweens.push_back(engine::Tweens::To([overlay] { return overlay->GetColor(); },
                                             [overlay](engine::Color c) { overlay->SetColor(c); },
                                             engine::Color(0, 0, 0, kOverlayAlpha), kFadeSeconds)
                              ->SetTarget(overlay->GetNode()));
    }
    if (Body) {
        engine::Node* body = Body;
        // Starts one column width to the right and slides to 0: a column 500 wide starts at x 500.
        // Show restarts from there even if a closing slide was half way.
        body->SetAnchoredPosition({width, 0});
        _tweens.push_back(engine::Tweens::To([body] { return body->AnchoredPosition(); },
                                             [body](engine::Vector2 p) { body->SetAnchoredPosition(p); },
                                             engine::Vector2(0, 0), kSlideSeconds)
                              ->SetTarget(body));
    }
    PlaySound(AudioManager::Names::SideBarOpen);
    ShowPair(SoundIcon, NativeData().GetKey(PrefKeys::PLAY_SOUND, true));
    // The vibration icon too, so that it never shows a switch left from another run.
    ShowPair(VibrateIcon, NativeData().GetKey(PrefKeys::VIBRATE, true));
    const bool loggedIn = LoggedIn();
    if (FacebookLogin) FacebookLogin->SetActive(!loggedIn);
    if (FacebookLogout) FacebookLogout->SetActive(loggedIn);
}

void SlidePanel::Hide() {
    // A hidden menu starts no tween and plays no sound. One that is still sliding out passes this
    // check and starts its closing slide anew from where the column is.
    if (!GetNode()->ActiveInHierarchy()) return;
    StopTweens();
    _open = false;
    if (Ovelay) {
        engine::Image* overlay = Ovelay;
        _tweens.push_back(engine::Tweens::To([overlay] { return overlay->GetColor(); },
                                             [overlay](engine::Color c) { overlay->SetColor(c); },
                                             engine::Color(0, 0, 0, 0), kFadeSeconds)
                              ->SetTarget(overlay->GetNode()));
    }
    engine::Node* node = GetNode();
    if (Body) {
        engine::Node* body = Body;
        _tweens.push_back(engine::Tweens::To([body] { return body->AnchoredPosition(); },
                                             [body](engine::Vector2 p) { body->SetAnchoredPosition(p); },
                                             engine::Vector2(body->Size().x, 0), kSlideSeconds)
                              ->SetEase(engine::Ease::Linear)
                              ->SetTarget(body)
                              ->OnComplete([this, node] {
                                  // The node is switched off at the end of the slide, which at
                                  // 0.25 s outlasts the 0.1 s fade. Testing _open keeps a menu
                                  // that was opened again in the meantime from vanishing.
                                  if (!_open) node->SetActive(false);
                              }));
    } else {
        // With no column there is no slide to wait for, so the node goes at once.
        node->SetActive(false);
    }
    PlaySound(AudioManager::Names::SideBarClose);
}

bool SlidePanel::HandleBack() {
    // The page is asked first: OnMoreAppsClick closes the menu as it opens the page, so IsOpen is
    // already false while the page shows.
    if (MoreAppDialog && MoreAppDialog->HandleBack()) return true;
    if (!IsOpen()) return false;
    Hide();
    return true;
}

void SlidePanel::OnHomeClick() {
    // Hide clears _open at once, so listeners of the event already find IsOpen false, though the
    // slide still runs.
    Hide();
    OnHomeChosen.Raise();
}

void SlidePanel::OnBuyCoinClick() {
    Hide();
    OnStoreChosen.Raise();
}

void SlidePanel::OnMoreAppsClick() {
    if (MoreAppDialog) MoreAppDialog->Show();
    Hide();
}

void SlidePanel::OnToggleSoundClick() {
    NativeData prefs;
    // A switch that was never stored reads as on, the same default Show uses. The first tap
    // therefore stores off and shows icon [1].
    const bool on = !prefs.GetKey(PrefKeys::PLAY_SOUND, true);
    prefs.SetKey(PrefKeys::PLAY_SOUND, on);
    ShowPair(SoundIcon, on);
}

void SlidePanel::OnToggleVibrateClick() {
    NativeData prefs;
    const bool on = !prefs.GetKey(PrefKeys::VIBRATE, true);
    prefs.SetKey(PrefKeys::VIBRATE, on);
    ShowPair(VibrateIcon, on);
}

void SlidePanel::OnRateTheAppClick() {
    Hide();
    if (AppReviewManager::Instance)
        AppReviewManager::Instance->Show();
    else
        engine::Log::Error("side menu: no AppReviewManager; no review prompt");
    if (AttributionManager::Instance) AttributionManager::Instance->RateTheAppEvent();
    AnalyticsManager::LogEvent("rate_the_app");
}

void SlidePanel::OnSupportClick() {
    Hide();
    if (SupportDialog) SupportDialog->Show();
}

void SlidePanel::OnLanguageClick() {
    DialogManager* dialogs = DialogManager::Instance;
    if (dialogs && dialogs->LanguageDialog) dialogs->LanguageDialog->Show();
}

void SlidePanel::OnShareClick() {
    NativeBridge::Methods().Share();
    Hide();
}

void SlidePanel::OnRestorePurchaseClick() {
    OnRestoreChosen.Raise();
    Hide();
}

void SlidePanel::OnFacebookLogin() {
    if (SocialLoginManager::Instance && !LoggedIn()) SocialLoginManager::Instance->Login();
    Hide();
}

void SlidePanel::OnFacebookLogout() {
    // Signing out is left to the dialog; this entry only opens it, and the menu closes even if
    // nobody is logged in.
    if (LoggedIn() && SignoutDialog) SignoutDialog->Show(0);
    Hide();
}

void SlidePanel::OnYoutubeClick() {
    const bool collected = NativeData().GetKey(PrefKeys::YOUTUBE_SUBSCRIBED, false);
    // The page opens on each tap, also after the reward was collected; the earlier mark only
    // decides whether a payment is tried.
    OpenChannelPage();
    if (!collected) PayChannelReward();
    Hide();
}

}  // namespace game
