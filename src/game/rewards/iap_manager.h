#pragma once
// In-app purchases: the eleven products with their store identifiers, buying, applying a
// delivered purchase, and restoring an earlier ad removal on Apple platforms.
//
// A coin pack is credited and saved, and the cloud written, before the store closes and
// the claim dialog flies its coins; ad removal is saved and stops advertising at once.
// Every delivered purchase carries a transaction id; an id already applied is completed
// again without paying twice (the ids applied are kept in the preference store).
#include <array>
#include <map>
#include <string>

#include "engine/scene/component.h"
#include "sdk/purchasing/purchasing.h"

namespace game {

enum class ProductNames : int {
    NO_AD = 0,
    BIG_PACK = 1,
    HUGE_PACK = 2,
    BIGGER_PACK = 3,
    GOLD_MINE = 4,
    TREASURE = 5,
    NO_AD_SALE = 6,
    HUGE_PACK_SALE = 7,
    BIGGER_PACK_SALE = 8,
    GOLD_MINE_SALE = 9,
    TREASURE_SALE = 10,
};
inline constexpr int kProductCount = 11;

struct ProductInfo {
    ProductNames name;
    const char* sku;
    sdk::purchasing::ProductType type;
    int coins;                // 0 for ad removal
    const char* achievement;  // GCACHIds member, or nullptr
    const char* title;        // what the store's list and the sandbox dialog call it
    const char* price;
};

// The table, in ProductNames order.
const std::array<ProductInfo, kProductCount>& Products();
const ProductInfo& ProductOf(ProductNames name);

class IAPManager : public engine::Component, public sdk::purchasing::IStoreListener {
public:
    static inline IAPManager* instance = nullptr;  // the first one wins; later ones destroy themselves
    // Set once the module has initialised; cleared when the registered manager goes.
    static inline sdk::purchasing::IStoreController* m_StoreController = nullptr;
    static inline sdk::purchasing::IExtensionProvider* m_StoreExtensionProvider = nullptr;
    // The ids of delivered purchases already applied, as one preference entry.
    static constexpr const char* kAppliedKey = "iap_applied_transactions";
    static constexpr size_t kAppliedKept = 200;
    // Coin purchases also noted in the coin record itself (the latest ones).
    static constexpr size_t kCoinRecordKept = 20;

    // The purchasing module (the scene sets the sandbox store on desktop).
    sdk::purchasing::IPurchasingModule* Module = nullptr;
    std::map<ProductNames, std::string> ProductSKU;

    IAPManager();

    void InitializePurchasing();
    bool IsInitialized() const;
    void BuyProduct(ProductNames ProductName);
    void RestorePurchases();

    void OnInitialized(sdk::purchasing::IStoreController* controller,
                       sdk::purchasing::IExtensionProvider* extensions) override;
    void OnInitializeFailed(sdk::purchasing::InitializationFailureReason reason) override;
    void OnInitializeFailed(sdk::purchasing::InitializationFailureReason reason, const std::string& message) override;
    sdk::purchasing::ProcessingResult ProcessPurchase(const sdk::purchasing::Product& purchased) override;
    void OnPurchaseFailed(const sdk::purchasing::Product& product,
                          sdk::purchasing::PurchaseFailureReason reason) override;

    bool RestoreRequested() const { return _restoreRequest; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    // Complete when the player's record with the purchase is on disk, Pending otherwise.
    sdk::purchasing::ProcessingResult CompletedOnceOnDisk(const std::string& id);
    void BuyProductID(const std::string& productId);
    // Credits and saves the coins, then marks the transaction applied at once: the
    // dialog, events and achievement that follow must not widen the moment in which a
    // stop would let the purchase pay again at the next start.
    void ApplyCoins(const ProductInfo& info, const std::string& transaction);
    void ApplyAdRemoval();
    bool AlreadyApplied(const std::string& transaction) const;
    void MarkApplied(const std::string& transaction);

    bool _restoreRequest = false;
    bool _initializing = false;
};

}  // namespace game
