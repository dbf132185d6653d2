#include "game/game_assembly.h"

#include <memory>

#include "engine/io/assets_dir.h"
#include "engine/ui/canvas_scaler.h"
#include "game/boot/consent_form_manager.h"
#include "game/boot/main.h"
#include "game/boot/preload_scene.h"
#include "game/boot/welcome_scene.h"
#include "game/puzzle/game_scene.h"
#include "game/rewards/claim_coin_dialog.h"
#include "game/rewards/earn_coin_anim_panel.h"
#include "game/rewards/iap_manager.h"
#include "game/rewards/store_panel.h"
#include "game/services/advert_manager.h"
#include "game/services/app_review_manager.h"
#include "game/services/app_services_manager.h"
#include "game/services/attribution_manager.h"
#include "game/services/auth_manager.h"
#include "game/services/consent_manager.h"
#include "game/services/gcach_ids.h"
#include "game/services/native_layer.h"
#include "game/services/services_init_manager.h"
#include "game/services/social_login_manager.h"
#include "game/services/social_manager.h"
#include "game/state/json_manager.h"
#include "game/state/storage_manager.h"
#include "game/state/sync_manager.h"
#include "game/ui/audio_manager.h"
#include "game/ui/canvas_shape.h"
#include "game/ui/dialog_manager.h"
#include "game/ui/haptic_manager.h"
#include "game/ui/language.h"
#include "game/ui/localization_manager.h"
#include "game/ui/menu_layout.h"
#include "game/ui/safe_area.h"
#include "game/ui/save_notice.h"
#include "game/ui/slide_panel.h"
#include "game/ui/transition_manager.h"
#include "game/ui/youtube_dialog.h"
#include "sdk/ads/house_ads.h"
#include "sdk/consent/local_consent.h"
#include "sdk/game_services/local_game_services.h"
#include "sdk/purchasing/sandbox_store.h"
#include "sdk/social_login/local_account.h"

namespace game {

namespace {
template <class T>
T* AddManager(engine::Node* managers, const char* name) {
    return managers->AddChild(name)->AddComponent<T>();
}

// The sixteen effects, assets/sounds/<Name>.ogg. The manager's node wakes only once
// they are listed, since the manager makes its players when it wakes.
AudioManager* AddAudioManager(engine::Node* managers) {
    engine::Node* node = managers->AddChild("AudioManager");
    node->SetActive(false);
    auto* audio = node->AddComponent<AudioManager>();
    for (int i = 0; i < AudioManager::kNameCount; ++i) {
        auto name = static_cast<AudioManager::Names>(i);
        std::string file = std::string("sounds/") + AudioManager::NameOf(name) + ".ogg";
        audio->Sounds.push_back({name, engine::Audio::Load(engine::AssetPath(file)), nullptr});
    }
    node->SetActive(true);
    return audio;
}

// The game-services sign-in and the social login over the desktop's local services.
// The login starts when its manager is created, so its service is set first.
void AddSignIn(engine::Node* managers, engine::Node* notices) {
    std::vector<std::string> ids;
    for (const GCACHIds::Entry& entry : GCACHIds::kAll) ids.push_back(GCACHIds::IdentifierOf(entry.constant));
    AddManager<SocialManager>(managers, "SocialManager")->Services =
        std::make_shared<sdk::game_services::LocalGameServices>(ids, notices, [](const std::string& id) {
            return Localized("achievement_unlocked") + ": " + GCACHIds::LocalizedName(id);
        });
    AddManager<AuthManager>(managers, "AuthManager");
    engine::Node* login = managers->AddChild("SocialLoginManager");
    login->SetActive(false);
    login->AddComponent<SocialLoginManager>()->Sdk = std::make_shared<sdk::social_login::LocalAccount>();
    login->SetActive(true);
}

// One asset per pack, assets/levels/<LevelType member>.json.
std::vector<JSONFile> LevelPackFiles() {
    std::vector<JSONFile> files;
    for (LevelType type : kAllLevelTypes)
        files.push_back({static_cast<int32_t>(type), {engine::AssetPath("levels/" + LevelTypeName(type) + ".json")}});
    return files;
}
}  // namespace

void BuildGame(engine::Scene& scene) {
    engine::Node* root = scene.Root();
    // The canvas takes the screen's shape: 800 wide on a tall screen, 1280 high on a wide one.
    auto* canvas = root->AddComponent<engine::CanvasScaler>();
    root->AddComponent<CanvasAspectRatio>();
    auto fitSafeArea = [canvas](engine::Node* node) { node->AddComponent<SafeArea>()->canvas = canvas; };

    engine::Node* managers = root->AddChild("Managers");
    AddManager<StorageManager>(managers, "StorageManager");
    AddManager<TransitionManager>(managers, "TransitionManager");
    AddAudioManager(managers);
    AddManager<HapticManager>(managers, "HapticManager");
    AddManager<ConsentManager>(managers, "ConsentManager");
    auto localConsent = std::make_shared<sdk::consent::LocalConsent>();
    localConsent->Texts = [](const std::string& key) { return Localized(key); };
    AddManager<ConsentFormManager>(managers, "ConsentFormManager")->Information = localConsent;
    AddManager<ServicesInitManager>(managers, "ServicesInitManager");
    AddManager<AppReviewManager>(managers, "AppReviewManager");
    AddManager<AttributionManager>(managers, "AttributionManager");
    AddManager<AppServicesManager>(managers, "AppServicesManager");
    AddManager<AdvertManager>(managers, "AdvertManager");
    AddManager<JsonManager>(managers, "JsonManager")->JSONFiles = LevelPackFiles();
    AddManager<LocalizationManager>(managers, "LocalizationManager")->JsonFileList =
        LocalizationManager::GameLanguageFiles();
    auto* sync = AddManager<SyncManager>(managers, "SyncManager");
    // The achievement toasts show in the safe area, above every screen (moved to the top
    // of the drawing order once the screens are built).
    engine::Node* notices = root->AddChild("AchievementNotices");
    notices->Stretch();
    fitSafeArea(notices);
    AddSignIn(managers, notices);
    auto* iap = AddManager<IAPManager>(managers, "IAPManager");

    // Screens are created active so that each registers its Instance now.
    engine::Node* puzzleNode = root->AddChild("GameScene");
    auto* puzzle = puzzleNode->AddComponent<GameScene>();
    BuildGameSceneLayout(puzzleNode, *puzzle);
    fitSafeArea(puzzleNode);
    puzzleNode->SetAnchoredPosition({puzzleNode->Size().x, 0});

    engine::Node* welcomeNode = root->AddChild("WelcomeScene");
    auto* welcome = welcomeNode->AddComponent<WelcomeScene>();
    BuildWelcomeLayout(welcomeNode, *welcome);
    fitSafeArea(welcomeNode);
    welcomeNode->SetActive(false);

    engine::Node* preloadNode = root->AddChild("PreloadScene");
    auto* preload = preloadNode->AddComponent<PreloadScene>();
    BuildPreloadLayout(preloadNode, *preload);
    fitSafeArea(preloadNode);

    // Dialogs that belong to no single screen, above the screens.
    engine::Node* dialogs = root->AddChild("Dialogs");
    dialogs->Stretch();
    fitSafeArea(dialogs);
    auto* dialogManager = dialogs->AddComponent<DialogManager>();
    dialogManager->HintDialog = puzzle->HintDialog;
    dialogManager->YoutubeDialog = BuildYoutubeDialogLayout(dialogs->AddChild("YoutubeDialog"));
    dialogManager->SupportDialog = BuildSupportDialogLayout(dialogs->AddChild("SupportDialog"));
    dialogManager->SignoutDialog = BuildSignoutDialogLayout(dialogs->AddChild("SignoutDialog"));
    dialogManager->LanguageDialog = BuildLanguageDialogLayout(dialogs->AddChild("LanguageDialog"));
    if (SlidePanel* menu = puzzle->SlidePanel) {
        menu->SupportDialog = dialogManager->SupportDialog;
        menu->SignoutDialog = dialogManager->SignoutDialog;
        menu->MoreAppDialog = BuildMoreAppBackdrop(dialogs->AddChild("MoreAppDialog"));
        menu->OnHomeChosen.Add(puzzle, [puzzle] { puzzle->ShowWelcomeScene(true); });
        menu->OnStoreChosen.Add(puzzle, [puzzle] {
            if (puzzle->StorePanel && !puzzle->StorePanel->IsShowing()) puzzle->StorePanel->Show();
        });
        menu->OnRestoreChosen.Add(menu, [] {
            if (IAPManager::instance) IAPManager::instance->RestorePurchases();
        });
    }

    // The claim dialog sits in the puzzle screen under the flying coins, which leave from it.
    engine::Node* claimNode = puzzleNode->AddChild("ClaimCoinDialog");
    claimNode->SetSiblingIndex(puzzle->EarnCoinAnimPanel->GetNode()->SiblingIndex());
    dialogManager->ClaimCoinDialog = claimNode->AddComponent<ClaimCoinDialog>();
    BuildClaimCoinDialogLayout(claimNode, *dialogManager->ClaimCoinDialog);

    BuildSaveNotice(root);
    // The cloud read's overlay covers the screens and dialogs while it runs.
    BuildSyncOverlay(root, *sync);

    // The desktop ad service draws its ads above the screens and dialogs.
    auto* houseAds = root->AddChild("HouseAds")->AddComponent<sdk::HouseAds>();
    houseAds->Texts = [](const std::string& key) { return Localized(key); };
    houseAds->GetNode()->AddComponent<FollowLanguage>()->OnChange = [houseAds] { houseAds->RefreshTexts(); };
    if (AdvertManager::Instance) AdvertManager::Instance->SetMediation(houseAds);

    // The desktop's sandbox store; its confirmation dialog draws above the screens.
    engine::Node* storeNode = root->AddChild("SandboxStore");
    storeNode->Stretch();
    iap->Module = storeNode->AddComponent<sdk::purchasing::SandboxStore>();

    // The desktop's consent form of the ad partner, when one is asked for, above the screens.
    engine::Node* consentNode = root->AddChild("ConsentForms");
    consentNode->Stretch();
    localConsent->SetFormParent(consentNode);

    // What a phone shows in its own views (web pages, alerts, toasts), above everything.
    engine::Node* nativeLayer = root->AddChild("NativeLayer");
    nativeLayer->Stretch();
    nativeLayer->AddComponent<NativeLayer>();

    notices->SetSiblingIndex(static_cast<int>(root->ChildCount()) - 1);
    root->AddChild("Main")->AddComponent<Main>();
}

}  // namespace game
