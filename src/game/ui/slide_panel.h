#pragma once
// The side menu that slides in from the right edge of the puzzle screen: home, the coin
// store, more games, the sound and vibration switches, rating, support, language,
// sharing, restoring purchases, the account login and logout, and the video channel's
// reward. Some entries close the menu before they act, some after, and the switches
// and the language leave it open (the language choice closes it).
#include <array>

#include "engine/event/event.h"
#include "engine/scene/component.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"

namespace game {

class SignoutDialog;
class SupportDialog;
class MoreAppDialog;

class SlidePanel : public engine::Component {
public:
    static constexpr float kOverlayAlpha = 150.0f / 255.0f;
    static constexpr float kFadeSeconds = 0.1f;
    static constexpr float kSlideSeconds = 0.25f;

    engine::Image* Ovelay = nullptr;             // dimming layer behind the menu
    engine::Node* Body = nullptr;                // the sliding column
    std::array<engine::Node*, 2> SoundIcon{};    // [0] while sound is on, [1] while off
    std::array<engine::Node*, 2> VibrateIcon{};  // [0] while vibration is on, [1] while off
    engine::Node* FacebookLogin = nullptr;       // shown while logged out
    engine::Node* FacebookLogout = nullptr;      // shown while logged in
    game::SignoutDialog* SignoutDialog = nullptr;
    // The pop-ups the menu opens.
    game::SupportDialog* SupportDialog = nullptr;
    game::MoreAppDialog* MoreAppDialog = nullptr;
    // What the menu asks of the screens and the purchases, raised by its entries once
    // it is closing; the scene assembly connects them (the menu knows no screen).
    engine::Event<> OnHomeChosen;     // back to the welcome screen
    engine::Event<> OnStoreChosen;    // open the coin store
    engine::Event<> OnRestoreChosen;  // restore the purchases

    void Show();
    void Hide();
    // Open, or opening: shown and not asked to close since.
    bool IsOpen() const { return _open && GetNode()->ActiveInHierarchy(); }
    // The back key: closes the more-apps page, else the menu. False when neither shows.
    bool HandleBack();

    void OnHomeClick();
    void OnBuyCoinClick();
    void OnMoreAppsClick();
    void OnToggleSoundClick();
    void OnToggleVibrateClick();
    void OnRateTheAppClick();
    void OnSupportClick();
    void OnLanguageClick();
    void OnShareClick();
    void OnRestorePurchaseClick();
    void OnFacebookLogin();
    void OnFacebookLogout();
    void OnYoutubeClick();

private:
    void StopTweens();
    std::vector<engine::TweenPtr> _tweens;
    bool _open = false;
};

// The menu's nodes under the puzzle screen; the dialogs it opens come from the holder.
SlidePanel* BuildSlidePanelLayout(engine::Node* screen);

}  // namespace game
