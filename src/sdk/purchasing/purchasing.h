#pragma once
// The in-app purchasing module as the game talks to it: the game lists its products,
// the module initialises and hands back a store controller, purchases start through
// the controller and come back to the game's listener as a success to process or a
// failure with its reason. A processed purchase is reported complete so the module does
// not deliver it again; one left pending is delivered again later (after a restart).
#include <functional>
#include <string>
#include <vector>

namespace sdk::purchasing {

enum class ProductType { Consumable, NonConsumable };

// A product as the game registers it. title and price are shown by stores that have no
// console of their own to take them from (the desktop sandbox).
struct ProductDefinition {
    std::string id;
    ProductType type = ProductType::Consumable;
    std::string title;
    std::string price;
};

struct Product {
    ProductDefinition definition;
    bool availableToPurchase = false;
    // Set on a delivered purchase: the same purchase delivered twice has the same id.
    std::string transactionID;
};

enum class PurchaseFailureReason {
    PurchasingUnavailable,
    ExistingPurchasePending,
    ProductUnavailable,
    SignatureInvalid,
    UserCancelled,
    PaymentDeclined,
    DuplicateTransaction,
    Unknown,
};
const char* ReasonName(PurchaseFailureReason reason);

enum class InitializationFailureReason { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };
const char* ReasonName(InitializationFailureReason reason);

enum class ProcessingResult { Complete, Pending };

class IStoreController {
public:
    virtual ~IStoreController() = default;
    // The registered product with this id, or null.
    virtual const Product* WithID(const std::string& id) const = 0;
    // Starts buying; the answer comes through the listener.
    virtual void InitiatePurchase(const Product& product) = 0;
    // Completes a purchase whose processing answered Pending.
    virtual void ConfirmPendingPurchase(const Product& product) = 0;
};

// The Apple store's extra: restoring earlier non-consumable purchases, which come back
// through ProcessPurchase; the callback tells whether the restore ran.
class IAppleExtensions {
public:
    virtual ~IAppleExtensions() = default;
    virtual void RestoreTransactions(std::function<void(bool)> callback) = 0;
};

class IExtensionProvider {
public:
    virtual ~IExtensionProvider() = default;
    // Null where the store is not Apple's.
    virtual IAppleExtensions* GetAppleExtensions() = 0;
};

class IStoreListener {
public:
    virtual ~IStoreListener() = default;
    virtual void OnInitialized(IStoreController* controller, IExtensionProvider* extensions) = 0;
    virtual void OnInitializeFailed(InitializationFailureReason reason) = 0;
    virtual void OnInitializeFailed(InitializationFailureReason reason, const std::string& message) = 0;
    virtual ProcessingResult ProcessPurchase(const Product& purchased) = 0;
    virtual void OnPurchaseFailed(const Product& product, PurchaseFailureReason reason) = 0;
};

class IPurchasingModule {
public:
    virtual ~IPurchasingModule() = default;
    // Registers the products; the listener hears OnInitialized or OnInitializeFailed
    // later, on the main thread.
    virtual void Initialize(IStoreListener& listener, std::vector<ProductDefinition> products) = 0;
};

}  // namespace sdk::purchasing
