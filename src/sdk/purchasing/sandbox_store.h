#pragma once
// The desktop's purchasing module: a sandbox store that charges nothing. Buying shows a
// confirmation dialog naming the product and its price; "Buy" delivers the purchase to
// the game, "Cancel" reports a user-cancelled failure. Owned non-consumables and
// purchases delivered but not yet completed are kept in "sandbox_store.json" in the data
// directory (written whole and renamed, so a crash leaves the old or the new file); a
// purchase still pending at the next start is delivered again, with its transaction id.
//
// The dialog is drawn under this component's node, which the scene keeps above the
// screens. Setting "sandbox_store_unavailable" (true) makes initialisation fail.
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "sdk/purchasing/purchasing.h"

namespace sdk::purchasing {

class SandboxStore : public engine::Component,
                     public IPurchasingModule,
                     public IStoreController,
                     public IExtensionProvider,
                     public IAppleExtensions {
public:
    static constexpr const char* kFileName = "sandbox_store.json";
    static constexpr const char* kDialogName = "Dialog";

    void Initialize(IStoreListener& listener, std::vector<ProductDefinition> products) override;

    const Product* WithID(const std::string& id) const override;
    void InitiatePurchase(const Product& product) override;
    void ConfirmPendingPurchase(const Product& product) override;

    IAppleExtensions* GetAppleExtensions() override { return this; }
    // Delivers every owned non-consumable again.
    void RestoreTransactions(std::function<void(bool)> callback) override;

    bool DialogShown() const;
    // What the player answers in the dialog (the buttons call these).
    void Confirm();
    void Cancel();
    bool Owns(const std::string& id) const { return _owned.count(id) > 0; }

protected:
    void Update(float deltaTime) override;
    void OnDestroy() override;

private:
    void Later(std::function<void()> action);
    void Deliver(const std::string& id, const std::string& transaction);
    void Finish(const std::string& transaction);
    void Load();
    void Save() const;
    void ShowDialog(const Product& product);
    void CloseDialog();

    IStoreListener* _listener = nullptr;
    std::vector<Product> _products;
    std::set<std::string> _owned;
    std::map<std::string, std::string> _pending;  // transaction -> product id
    long long _nextTransaction = 1;
    std::string _asking;  // product id of the dialog shown
    std::deque<std::function<void()>> _later;
};

}  // namespace sdk::purchasing
