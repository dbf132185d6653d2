/*
 * Sells the products through the store module and applies what the store delivers. Start asks the
 * module to initialise; OnInitialized then stores the controller and the extension provider, and
 * buying and restoring are refused until both are there. A delivery arrives in ProcessPurchase,
 * which finds the product by its sku, skips a transaction already applied, credits coins or
 * removes ads, and answers Complete only when the player's record is on disk. The order of writes
 * matters: the record is flushed before the transaction is marked in the preferences.
 */
#include "game/rewards/iap_manager.h"

#include <algorithm>
#include <climits>
#include <nlohmann/json.hpp>

#include "engine/io/pref_store.h"
#include "engine/io/save_writer.h"
#include "engine/platform/log.h"
#include "engine/platform/system.h"
#include "game/instance.h"
#include "game/puzzle/game_scene.h"
#include "game/rewards/claim_coin_dialog.h"
#include "game/rewards/store_panel.h"
#include "game/services/advert_manager.h"
#include "game/services/analytics_manager.h"
#include "game/services/gcach_ids.h"
#include "game/services/native_bridge.h"
#include "game/services/social_manager.h"
#include "game/state/coin_balance.h"
#include "game/state/config.h"
#include "game/state/storage_manager.h"
#include "game/state/sync_manager.h"
#include "game/ui/dialog_manager.h"
#include "game/ui/localization_manager.h"

namespace game {

namespace pur = sdk::purchasing;
using pur::ProductType;

// Row order matters because ProductOf uses the enum value as the index: GOLD_MINE is 4 and must
// stay the fifth row. Each sku must be unique, since a delivery is matched to its row by sku
// alone. A sale row pays the same coins as its ordinary pack (250 for both HUGE_PACK and
// HUGE_PACK_SALE) and differs in sku and price.
const std::array<ProductInfo, kProductCount>& Products() {
    using namespace GCACHIds;
    static const std::array<ProductInfo, kProductCount> table{{
        {ProductNames::NO_AD, "com.vykworks.qbo.noads1.99", ProductType::NonConsumable, 0, nullptr, "Remove ads",
         "$1.99"},
        {ProductNames::BIG_PACK, "com.vykworks.qbo.bigpack0.99", ProductType::Consumable, 100, achievement_i_love_coins,
         "100 coins", "$0.99"},
        {ProductNames::HUGE_PACK, "com.vykworks.qbo.hugepack1.99", ProductType::Consumable, 250,
         achievement_i_love_coins, "250 coins", "$1.99"},
        {ProductNames::BIGGER_PACK, "com.vykworks.qbo.biggerpack4.99", ProductType::Consumable, 750,
         achievement_i_love_coins, "750 coins", "$4.99"},
        {ProductNames::GOLD_MINE, "com.vykworks.qbo.goldmine9.99", ProductType::Consumable, 2000,
         achievement_big_spender, "Gold mine: 2000 coins", "$9.99"},
        {ProductNames::TREASURE, "com.vykworks.qbo.treasure19.99", ProductType::Consumable, 5000,
         achievement_high_rollers_club, "Treasure: 5000 coins", "$19.99"},
        {ProductNames::NO_AD_SALE, "com.vykworks.qbo.noads0.99", ProductType::NonConsumable, 0, nullptr, "Remove ads",
         "$0.99"},
        {ProductNames::HUGE_PACK_SALE, "com.vykworks.qbo.hugepack0.99", ProductType::Consumable, 250,
         achievement_i_love_coins, "250 coins", "$0.99"},
        {ProductNames::BIGGER_PACK_SALE, "com.vykworks.qbo.biggerpack2.99", ProductType::Consumable, 750,
         achievement_i_love_coins, "750 coins", "$2.99"},
        {ProductNames::GOLD_MINE_SALE, "com.vykworks.qbo.goldmine4.99", ProductType::Consumable, 2000,
         achievement_big_spender, "Gold mine: 2000 coins", "$4.99"},
        {ProductNames::TREASURE_SALE, "com.vykworks.qbo.treasuresale9.99", ProductType::Consumable, 5000,
         achievement_high_rollers_club, "Treasure: 5000 coins", "$9.99"},
    }};
    return table;
}

const ProductInfo& ProductOf(ProductNames name) {
    const int i = static_cast<int>(name);
    // A value outside 0 to 10 gets row 0, NO_AD, instead of reading past the table.
    return Products()[i >= 0 && i < kProductCount ? i : 0];
}

IAPManager::IAPManager() {
    for (const ProductInfo& p : Products()) ProductSKU[p.name] = p.sku;
}

void IAPManager::Awake() {
    // A later manager leaves before it registers, so the instance and the store pointers stay with
    // the first one.
    if (instance && instance != this) {
        GetNode()->Destroy();
        return;
    }
    RegisterInstance(instance, this, InstanceRule::FIRST_WINS);
}

void IAPManager::Start() {
    if (instance == this && !m_StoreController) InitializePurchasing();
}

void IAPManager::OnDestroy() {
    // A duplicate being destroyed must not clear the static store pointers, which the registered
    // manager still uses.
    if (instance != this) return;
    UnregisterInstance(instance, this);
    m_StoreController = nullptr;  // the module goes with the scene
    m_StoreExtensionProvider = nullptr;
}

void IAPManager::InitializePurchasing() {
    // The flag covers the wait between the request and its answer, when IsInitialized is still
    // false. A failed attempt clears it, so a later call may try again.
    if (IsInitialized() || _initializing) return;
    if (!Module) {
        engine::Log::Error("IAPManager: no purchasing module; the store cannot sell");
        return;
    }
    std::vector<pur::ProductDefinition> products;
    for (const ProductInfo& p : Products()) products.push_back({p.sku, p.type, p.title, p.price});
    // Set before the call: if the module answers before Initialize returns, setting it afterwards
    // would leave it on and block later attempts.
    _initializing = true;
    Module->Initialize(*this, std::move(products));
}

// Both pointers are required, because buying uses the controller and RestorePurchases the
// extension provider, without further null checks on either.
bool IAPManager::IsInitialized() const { return m_StoreController && m_StoreExtensionProvider; }

void IAPManager::OnInitialized(pur::IStoreController* controller, pur::IExtensionProvider* extensions) {
    engine::Log::Message("OnInitialized: PASS");
    _initializing = false;
    m_StoreController = controller;
    m_StoreExtensionProvider = extensions;
}

void IAPManager::OnInitializeFailed(pur::InitializationFailureReason reason) {
    engine::Log::Error(std::string("OnInitializeFailed InitializationFailureReason:") + pur::ReasonName(reason));
    _initializing = false;
}

void IAPManager::OnInitializeFailed(pur::InitializationFailureReason reason, const std::string& message) {
    engine::Log::Error(std::string("OnInitializeFailed InitializationFailureReason:") + pur::ReasonName(reason) + " " +
                       message);
    _initializing = false;
}

void IAPManager::BuyProduct(ProductNames ProductName) {
    // A lookup with find leaves the map as it is; operator[] would add an empty sku for an unknown
    // name.
    auto it = ProductSKU.find(ProductName);
    if (it == ProductSKU.end()) {
        engine::Log::Error("BuyProduct: " + std::to_string(static_cast<int>(ProductName)) + " is not a product");
        return;
    }
    engine::Log::Message("Buying..." + it->second);
    BuyProductID(it->second);
}

// Only starts the purchase and credits nothing. The outcome comes back through ProcessPurchase or
// OnPurchaseFailed.
void IAPManager::BuyProductID(const std::string& productId) {
    if (!IsInitialized()) {
        engine::Log::Error("BuyProductID FAIL. Not initialized.");
        return;
    }
    const pur::Product* product = m_StoreController->WithID(productId);
    if (!product || !product->availableToPurchase) {
        engine::Log::Error(
            "BuyProductID: FAIL. Not purchasing product, either is not found or is not available for purchase");
        return;
    }
    engine::Log::Message("Purchasing product asychronously: '" + product->definition.id + "'");
    m_StoreController->InitiatePurchase(*product);
}

pur::ProcessingResult IAPManager::ProcessPurchase(const pur::Product& purchased) {
    const std::string& id = purchased.definition.id;
    const ProductInfo* info = nullptr;
    for (const ProductInfo& p : Products())
        if (id == p.sku) info = &p;  // exact, byte for byte
    if (!info) {
        engine::Log::Error("Purchase Failed");
        return pur::ProcessingResult::Complete;
    }
    // Deliveries without a transaction id cannot be told apart, so they skip this test and are not
    // marked later either.
    if (!purchased.transactionID.empty() && AlreadyApplied(purchased.transactionID)) {
        engine::Log::Message("purchase " + purchased.transactionID + " of " + id +
                             " was applied before; completed again");
        // The earlier delivery may have ended as Pending because the record was not on disk, so
        // the disk is checked again here rather than answering Complete outright.
        return CompletedOnceOnDisk(id);
    }
    // ApplyCoins flushes and marks the transaction itself, before it opens any dialog; for ad
    // removal those two steps are done here.
    if (info->type == ProductType::Consumable) {
        ApplyCoins(*info, purchased.transactionID);
    } else {
        ApplyAdRemoval();
        engine::SaveWriter::Main().Flush();  // ad removal on disk before the mark
        if (!purchased.transactionID.empty()) MarkApplied(purchased.transactionID);
    }
    return CompletedOnceOnDisk(id);
}

pur::ProcessingResult IAPManager::CompletedOnceOnDisk(const std::string& id) {
    // The store forgets a purchase it was told is complete: that may only happen once
    // the coins (or ad removal) and the purchase's mark are on disk. Otherwise it stays
    // pending and the store delivers it again at the next start, when it pays nothing
    // twice (the mark is in the same write as what it paid).
    engine::SaveWriter::Main().Flush();
    // Without a StorageManager nothing can confirm the write, so the answer is Pending.
    StorageManager* storage = StorageManager::Instance;
    if (storage && storage->OnDisk(LocalData::kFileName)) return pur::ProcessingResult::Complete;
    engine::Log::Error("purchase of " + id + ": the player's record is not on disk yet; the purchase stays pending");
    return pur::ProcessingResult::Pending;
}

void IAPManager::ApplyCoins(const ProductInfo& info, const std::string& transaction) {
    Config& config = Config::Instance();
    if (config.LocalData) {
        // The sum is made in 64 bits before it is clamped: 2147483600 coins plus 5000 is
        // 2147488600, past the 32-bit limit of 2147483647.
        config.LocalData->CoinCount = ClampCoins(static_cast<int64_t>(config.LocalData->CoinCount) + info.coins);
        // The purchase is known as paid by the same write that holds its coins.
        if (!transaction.empty()) {
            // The id joins the record before the save below, so coins and id go out together. Only
            // the newest 20 stay: with 21 ids the erase drops one, the oldest. The size test also
            // keeps end() - kCoinRecordKept from pointing before the start.
            auto& applied = config.LocalData->AppliedPurchases;
            applied.push_back(transaction);
            if (applied.size() > kCoinRecordKept) applied.erase(applied.begin(), applied.end() - kCoinRecordKept);
        }
        if (StorageManager::Instance)
            StorageManager::Instance->SaveLocalData();
        else
            engine::Log::Error("purchase: no StorageManager; the coins are not saved");
    } else {
        engine::Log::Error("purchase: no coin record is loaded; the coins cannot be credited");
    }
    // The preferences' list of applied purchases must not reach the disk before the
    // coins it vouches for.
    engine::SaveWriter::Main().Flush();
    // This second, longer list holds 200 ids, so a purchase is still recognised after 20 newer
    // ones have pushed it out of the coin record.
    if (!transaction.empty()) MarkApplied(transaction);
    if (config.LocalData && SyncManager::Instance) SyncManager::Instance->Write();
    // From here on it is display and reporting: the balance already holds the coins, and the
    // dialog is only given the amount to show.
    if (GameScene::Instance && GameScene::Instance->StorePanel) GameScene::Instance->StorePanel->Hide();
    if (DialogManager::Instance && DialogManager::Instance->ClaimCoinDialog)
        DialogManager::Instance->ClaimCoinDialog->Show(info.coins);
    else
        engine::Log::Error("purchase: no claim dialog; the counter catches up with the next reward");
    AnalyticsManager::LogEvent("in_app_purchase");
    if (info.achievement && SocialManager::Instance) SocialManager::Instance->UnlockAchievement(info.achievement);
}

void IAPManager::ApplyAdRemoval() {
    Config& config = Config::Instance();
    if (config.LocalData) {
        // Setting a flag can be repeated without harm, unlike adding coins, so a second delivery
        // of the same product changes nothing.
        config.LocalData->StopAd = 1;
        if (StorageManager::Instance) StorageManager::Instance->SaveLocalData();
        if (SyncManager::Instance) SyncManager::Instance->Write();
    } else {
        engine::Log::Error("purchase: no record is loaded; ad removal lasts for this run only");
    }
    // Done even when no record is loaded, so that advertising stops at least for this run.
    if (AdvertManager::Instance) AdvertManager::Instance->StopShowingAd();
    if (GameScene::Instance && GameScene::Instance->StorePanel) GameScene::Instance->StorePanel->RefreshAdRemoval();
    if (_restoreRequest) {
        NativeBridge::Methods().ShowSimpleAlert(Localized("restore_ok_title"), Localized("restore_ok_text"));
        // Cleared with the first alert, so several products delivered by one restore do not each
        // raise a message.
        _restoreRequest = false;
    }
}

// There is nothing to undo here, because nothing is credited before ProcessPurchase. The player is
// told only if a restore was asked for; other failures are just logged.
void IAPManager::OnPurchaseFailed(const pur::Product& product, pur::PurchaseFailureReason reason) {
    engine::Log::Error("OnPurchaseFailed: FAIL. Product: '" + product.definition.id +
                       "', PurchaseFailureReason: " + pur::ReasonName(reason));
    if (_restoreRequest) {
        NativeBridge::Methods().ShowSimpleAlert(Localized("restore_failed_title"), Localized("restore_failed_text"));
        _restoreRequest = false;
    }
}

void IAPManager::RestorePurchases() {
    if (!IsInitialized()) {
        engine::Log::Error("RestorePurchases FAIL. Not initialized.");
        return;
    }
    if (!engine::System::IsApplePlatform()) {
        engine::Log::Message("RestorePurchases FAIL. Not supported on this platform. Current = " +
                             engine::System::PlatformName());
        return;
    }
    pur::IAppleExtensions* apple = m_StoreExtensionProvider->GetAppleExtensions();
    if (!apple) {
        engine::Log::Error("RestorePurchases FAIL. The store has no Apple extension.");
        return;
    }
    // Set before the request, since ApplyAdRemoval and OnPurchaseFailed read it when the store
    // answers, which may be before RestoreTransactions returns.
    _restoreRequest = true;
    // The result is only logged; restored products arrive through ProcessPurchase like new ones.
    // The lambda captures nothing, so it does not depend on this manager still existing.
    apple->RestoreTransactions([](bool result) {
        engine::Log::Message(std::string("RestorePurchases continuing: ") + (result ? "True" : "False") +
                             ". If no further messages, no purchases available to restore.");
    });
}

// Looks in the coin record first, then in the preferences. The record got its id in the same save
// as the coins, so it knows a coin purchase even if the game stopped before MarkApplied ran.
bool IAPManager::AlreadyApplied(const std::string& transaction) const {
    const auto& local = Config::Instance().LocalData;
    if (local && std::find(local->AppliedPurchases.begin(), local->AppliedPurchases.end(), transaction) !=
                     local->AppliedPurchases.end())
        return true;
    auto text = engine::PrefStore::Main().GetString(kAppliedKey);
    if (!text) return false;
    // With false as the last argument, parse returns a discarded value on bad text instead of
    // throwing; that is not an array, so the list counts as empty.
    nlohmann::json ids = nlohmann::json::parse(*text, nullptr, false);
    if (!ids.is_array()) return false;
    return std::find(ids.begin(), ids.end(), transaction) != ids.end();
}

void IAPManager::MarkApplied(const std::string& transaction) {
    nlohmann::json ids = nlohmann::json::array();
    if (auto text = engine::PrefStore::Main().GetString(kAppliedKey)) {
        nlohmann::json stored = nlohmann::json::parse(*text, nullptr, false);
        if (stored.is_array())
            ids = std::move(stored);
        else
            engine::Log::Error("purchase: the list of applied purchases was unreadable; it starts again");
    }
    // No search for a duplicate is needed, as ProcessPurchase has already asked AlreadyApplied.
    // With 200 ids stored this makes 201, and the loop below drops the oldest; it also shortens a
    // stored list that is longer still.
    ids.push_back(transaction);
    while (ids.size() > kAppliedKept) ids.erase(ids.begin());
    engine::PrefStore::Main().SetString(kAppliedKey, ids.dump());
}

}  // namespace game
