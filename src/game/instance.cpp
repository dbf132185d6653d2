/*
 * Returns the process-wide state to empty so that another scene can be built in the same process.
 * It works through three groups: the static object pointers, the listeners of static events, and
 * the state held by Config, analytics and the platform layer. Nothing registers itself for this,
 * so a new static slot or event has to be added to the list by hand.
 */
#include "game/instance.h"

#include "game/boot/consent_form_manager.h"
#include "game/boot/preload_scene.h"
#include "game/boot/welcome_scene.h"
#include "game/puzzle/game_scene.h"
#include "game/puzzle/holder_tile.h"
#include "game/puzzle/letter_tile.h"
#include "game/rewards/chest.h"
#include "game/rewards/iap_manager.h"
#include "game/services/advert_manager.h"
#include "game/services/analytics_manager.h"
#include "game/services/app_review_manager.h"
#include "game/services/app_services_manager.h"
#include "game/services/attribution_manager.h"
#include "game/services/auth_manager.h"
#include "game/services/consent_manager.h"
#include "game/services/native_bridge.h"
#include "game/services/native_layer.h"
#include "game/services/services_init_manager.h"
#include "game/services/social_login_manager.h"
#include "game/services/social_manager.h"
#include "game/state/config.h"
#include "game/state/json_manager.h"
#include "game/state/storage_manager.h"
#include "game/state/sync_manager.h"
#include "game/ui/audio_manager.h"
#include "game/ui/dialog_manager.h"
#include "game/ui/haptic_manager.h"
#include "game/ui/language_dialog.h"
#include "game/ui/localization_manager.h"
#include "game/ui/transition_manager.h"
#include "game/ui/youtube_dialog.h"
#include "sdk/app_services/analytics.h"
#include "sdk/app_services/app_services.h"
#include "sdk/attribution/attribution.h"

namespace game {

// Call it between two scenes, after the old one is destroyed and before the next is built. Run
// later, it would also wipe the slots and listeners of the new scene, because it does not check
// whose they are.
void ResetInstances() {
    // Slots: their objects are gone with the scene; a slot left set would point at one.
    ConsentFormManager::Instance = nullptr;
    ConsentManager::Instance = nullptr;
    // This slot and the next are registered with FIRST_WINS, so a stale pointer here would stand
    // in the way of the next scene's object.
    PreloadScene::Instance = nullptr;
    WelcomeScene::Instance = nullptr;
    GameScene::Instance = nullptr;
    IAPManager::instance = nullptr;
    // The store's two pointers are static as well and do not go away with the manager, so they are
    // cleared beside its slot.
    IAPManager::m_StoreController = nullptr;
    IAPManager::m_StoreExtensionProvider = nullptr;
    AppReviewManager::Instance = nullptr;
    AppServicesManager::Instance = nullptr;
    AdvertManager::Instance = nullptr;
    AttributionManager::Instance = nullptr;
    AuthManager::Instance = nullptr;
    NativeLayer::Instance = nullptr;
    ServicesInitManager::Instance = nullptr;
    SocialLoginManager::Instance = nullptr;
    SocialManager::Instance = nullptr;
    JsonManager::Instance = nullptr;
    StorageManager::Instance = nullptr;
    SyncManager::Instance = nullptr;
    AudioManager::Instance = nullptr;
    DialogManager::Instance = nullptr;
    HapticManager::Instance = nullptr;
    LocalizationManager::Instance = nullptr;
    TransitionManager::Instance = nullptr;

    // Static events: a listener of an earlier scene would be called on a dead object.
    PreloadScene::OnConsentComplete.Clear();
    // Clear drops every listener at once, whether or not its owner unsubscribed when it was
    // destroyed.
    LetterTile::OnClick.Clear();
    LetterTile::OnMoveHolderIndex.Clear();
    HolderTile::OnKeyConsume.Clear();
    HolderTile::OnChestConsume.Clear();
    Chest::OnClickCall.Clear();
    NativeBridge::OnMoreAppBack.Clear();
    StorageManager::OnSaveFailed.Clear();
    LocalizationManager::OnLangChange.Clear();
    SocialLoginManager::OnLoggedIn.Clear();
    LanguageDialog::OnChosen.Clear();
    YoutubeDialog::OnRewardPaid.Clear();

    // The game state and what the game installed in the platform layer.
    Config::ResetInstance();
    // The record of logged events is static too, so without this the next scene would start with
    // the events of the last.
    AnalyticsManager::ClearLoggedEvents();
    // Null takes the place of whatever was installed in these three sdk slots, so the next scene
    // does not inherit the earlier services.
    sdk::SetAnalytics(nullptr);
    sdk::SetAttribution(nullptr);
    sdk::SetAppServices(nullptr);
}

}  // namespace game
