/*
 * Runs a purchase from question to completion: InitiatePurchase opens the dialog, Confirm records
 * a transaction and hands it to Deliver, and Finish removes it once the listener has processed it.
 * Initialize comes first, because it supplies the listener and the products that the other calls
 * look up. Answers to Initialize, restores and purchases settled without a dialog wait in _later
 * until Update runs them, while the dialog's buttons reach the listener directly. _asking holds
 * the product in question, and _pending and _owned are saved as they change so that a restart can
 * pick up from the file.
 */
#include "sdk/purchasing/sandbox_store.h"

#include <nlohmann/json.hpp>

#include "engine/io/atomic_file.h"
#include "engine/io/data_dir.h"
#include "engine/platform/log.h"
#include "engine/platform/settings.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "sdk/stand_in_ui.h"

namespace sdk::purchasing {

using engine::Color;
using nlohmann::json;

namespace {
engine::Button* DialogButton(engine::Node* parent, const char* name, engine::Vector2 at, const std::string& text,
                             Color face, Color ink) {
    return AddFlatButton(parent, name, at, {230, 96}, {210, 80}, text, 36, face, ink);
}
}  // namespace

void SandboxStore::Initialize(IStoreListener& listener, std::vector<ProductDefinition> products) {
    // Kept as a bare pointer, so the listener has to stay alive until OnDestroy clears it.
    _listener = &listener;
    if (engine::Settings::Main().GetBool("sandbox_store_unavailable", false)) {
        engine::Log::Message("sandbox store: set to be unavailable");
        // Queued so that the listener is not called back while its own call to Initialize is still
        // running.
        Later([this] { _listener->OnInitializeFailed(InitializationFailureReason::PurchasingUnavailable); });
        return;
    }
    Load();
    // Refilling the list invalidates product pointers that WithID returned earlier.
    _products.clear();
    for (ProductDefinition& d : products) _products.push_back({std::move(d), true, ""});
    Later([this] {
        // The store is its own controller and extension provider. OnInitialized goes first so that
        // the listener has its controller before old purchases arrive. The loop walks a copy,
        // because a delivery that completes erases its entry from _pending.
        _listener->OnInitialized(this, this);
        // Purchases delivered before but never completed (the game stopped in between).
        for (const auto& [transaction, id] : std::map<std::string, std::string>(_pending)) Deliver(id, transaction);
    });
}

const Product* SandboxStore::WithID(const std::string& id) const {
    for (const Product& p : _products)
        if (p.definition.id == id) return &p;
    return nullptr;
}

void SandboxStore::InitiatePurchase(const Product& product) {
    const Product* known = WithID(product.definition.id);
    if (!known) {
        // The product is captured by value, since the caller's reference may be gone when Update
        // runs this.
        Later([this, product] { _listener->OnPurchaseFailed(product, PurchaseFailureReason::ProductUnavailable); });
        return;
    }
    // An open dialog blocks a second purchase; a delivered one still waiting for confirmation does
    // not.
    if (!_asking.empty()) {
        Later(
            [this, product] { _listener->OnPurchaseFailed(product, PurchaseFailureReason::ExistingPurchasePending); });
        return;
    }
    // An owned product skips the dialog and comes back under a fresh transaction id.
    if (known->definition.type == ProductType::NonConsumable && Owns(known->definition.id)) {
        engine::Log::Message("sandbox store: " + known->definition.id + " is owned already; delivered again");
        const std::string id = known->definition.id;
        Later([this, id] { Deliver(id, "sandbox-" + std::to_string(_nextTransaction++)); });
        return;
    }
    ShowDialog(*known);
}

// Needs the product as it was delivered: one from WithID has an empty transactionID, which matches
// no purchase made here.
void SandboxStore::ConfirmPendingPurchase(const Product& product) { Finish(product.transactionID); }

void SandboxStore::RestoreTransactions(std::function<void(bool)> callback) {
    Later([this, callback = std::move(callback)] {
        // Walks a copy, so whatever the listener does to _owned during a delivery cannot disturb
        // the loop. The callback runs after the last delivery, and reports true even when nothing
        // is owned.
        for (const std::string& id : std::set<std::string>(_owned))
            Deliver(id, "sandbox-" + std::to_string(_nextTransaction++));
        if (callback) callback(true);
    });
}

bool SandboxStore::DialogShown() const { return GetNode()->FindChild(kDialogName) != nullptr; }

void SandboxStore::Confirm() {
    if (_asking.empty()) return;
    // Copied because CloseDialog clears _asking.
    const std::string id = _asking;
    CloseDialog();
    // The counter moves on before Save, so an id is not reused after a restart: with
    // _nextTransaction at 1 this purchase is "sandbox-1" and the file stores 2 as "next".
    const std::string transaction = "sandbox-" + std::to_string(_nextTransaction++);
    _pending[transaction] = id;
    Save();  // delivered from here on, even if the game stops before it completes
    Deliver(id, transaction);
}

void SandboxStore::Cancel() {
    if (_asking.empty()) return;
    // Looked up before CloseDialog clears the id. The pointer leads into _products, so it outlives
    // the dialog.
    const Product* product = WithID(_asking);
    CloseDialog();
    if (product && _listener) _listener->OnPurchaseFailed(*product, PurchaseFailureReason::UserCancelled);
}

void SandboxStore::Update(float) {
    // Only what was waiting when the frame began; what it queues waits for the next one.
    std::deque<std::function<void()>> due;
    due.swap(_later);
    // The listener is checked before each action, because an earlier one may have led to
    // OnDestroy.
    for (auto& action : due)
        if (_listener) action();
}

void SandboxStore::OnDestroy() { _listener = nullptr; }

void SandboxStore::Later(std::function<void()> action) { _later.push_back(std::move(action)); }

void SandboxStore::Deliver(const std::string& id, const std::string& transaction) {
    const Product* known = WithID(id);
    // With no such product or no listener, an entry already in _pending stays there for a later
    // start.
    if (!known || !_listener) return;
    Product purchased = *known;
    purchased.transactionID = transaction;
    // Confirmed and redelivered purchases are recorded already; restored and owned ones get their
    // entry here, before the listener sees them.
    if (!_pending.count(transaction)) {
        _pending[transaction] = id;
        Save();
    }
    // On Pending the entry stays until ConfirmPendingPurchase finishes it.
    if (_listener->ProcessPurchase(purchased) == ProcessingResult::Complete) Finish(transaction);
}

void SandboxStore::Finish(const std::string& transaction) {
    auto it = _pending.find(transaction);
    // An unknown or already finished transaction is ignored, so confirming twice does no harm.
    if (it == _pending.end()) return;
    const Product* product = WithID(it->second);
    // Ownership starts at completion, not at delivery. A consumable leaves no record once its
    // entry is erased. This must precede the erase, which invalidates the iterator.
    if (product && product->definition.type == ProductType::NonConsumable) _owned.insert(it->second);
    _pending.erase(it);
    Save();
}

void SandboxStore::Load() {
    _owned.clear();
    _pending.clear();
    const std::string path = engine::DataPath(kFileName);
    auto text = engine::ReadFile(path);
    if (!text) return;
    // With exceptions turned off, a syntax error gives a discarded value, which fails the
    // is_object test below.
    json doc = json::parse(*text, nullptr, false);
    if (!doc.is_object()) {
        // Moved away because the next Save would overwrite the damaged file.
        const std::optional<std::string> moved = engine::MoveAside(path, "corrupt");
        engine::Log::Error("sandbox store: " + std::string(kFileName) + " is unreadable; " +
                           (moved ? "moved aside to " + *moved : std::string("left in place")) + ", nothing is owned");
        return;
    }
    size_t skipped = 0;
    const json owned = doc.value("owned", json::array()), pending = doc.value("pending", json::array());
    // A list of the wrong type counts as one damaged entry and is read as empty. Within a list,
    // good entries survive bad ones: "owned" holding "a" and 3 keeps "a" and skips one.
    if (!owned.is_array() || !pending.is_array()) ++skipped;
    for (const json& id : owned.is_array() ? owned : json::array()) {
        if (id.is_string())
            _owned.insert(id.get<std::string>());
        else
            ++skipped;
    }
    for (const json& p : pending.is_array() ? pending : json::array()) {
        if (p.is_object() && p.value("transaction", json()).is_string() && p.value("id", json()).is_string())
            _pending[p["transaction"].get<std::string>()] = p["id"].get<std::string>();
        else
            ++skipped;
    }
    // Values below 1 are raised to 1, so a stored 0 or -5 restarts at "sandbox-1". A file without
    // "next" leaves the counter as it is and is not counted as damaged.
    if (doc.value("next", json()).is_number_integer())
        _nextTransaction = std::max(1LL, doc["next"].get<long long>());
    else if (doc.contains("next"))
        ++skipped;
    if (skipped)
        engine::Log::Error("sandbox store: " + std::string(kFileName) + " has " + std::to_string(skipped) +
                           " damaged entries; they are left out");
}

void SandboxStore::Save() const {
    json doc;
    doc["owned"] = json::array();
    for (const std::string& id : _owned) doc["owned"].push_back(id);
    doc["pending"] = json::array();
    for (const auto& [transaction, id] : _pending) doc["pending"].push_back({{"transaction", transaction}, {"id", id}});
    doc["next"] = _nextTransaction;
    engine::WriteFileAtomic(engine::DataPath(kFileName), doc.dump(1));
}

void SandboxStore::ShowDialog(const Product& product) {
    // Marks the question as open; InitiatePurchase refuses others until CloseDialog clears it.
    _asking = product.definition.id;
    GetNode()->SetAsLastSibling();
    engine::Node* dialog = GetNode()->AddChild(kDialogName);
    dialog->Stretch();
    dialog->AddComponent<engine::Image>(Color::Rgb255(0, 0, 0, 150));  // the game waits for the answer
    engine::Node* card = dialog->AddChild("Card");
    card->Place({0, 0}, {640, 470});
    card->AddComponent<engine::Image>(Color::White())->cornerRadius = 30;
    const Color ink = Color::Rgb255(40, 44, 60);
    const Color soft = Color::Rgb255(120, 124, 140);
    AddLabel(card, "Store", {0, 180}, {580, 44}, "SANDBOX STORE", 26, soft, true);
    AddLabel(card, "Product", {0, 110}, {580, 70}, product.definition.title, 44, ink, true);
    AddLabel(card, "Price", {0, 40}, {580, 60}, product.definition.price, 40, Color::Rgb255(30, 140, 80), true);
    AddLabel(card, "Note", {0, -30}, {580, 44}, "Test purchase: no money is charged.", 26, soft, false);
    // The buttons are 230 wide with their positions 270 apart, which leaves a gap of 40.
    DialogButton(card, "CancelButton", {-135, -150}, "CANCEL", Color::Rgb255(226, 230, 238), ink)
        ->OnClick.Add(this, [this] { Cancel(); });
    DialogButton(card, "BuyButton", {135, -150}, "BUY", Color::Rgb255(66, 133, 244), Color::White())
        ->OnClick.Add(this, [this] { Confirm(); });
}

void SandboxStore::CloseDialog() {
    _asking.clear();
    if (engine::Node* dialog = GetNode()->FindChild(kDialogName)) {
        // Renamed first so that DialogShown turns false and a new dialog can take the name at
        // once, even if the node lingers after Destroy.
        dialog->SetName("DialogClosed");
        dialog->Destroy();
    }
}

}  // namespace sdk::purchasing
