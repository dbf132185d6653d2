#include "game/ui/save_notice.h"

#include "engine/io/pref_store.h"
#include "game/state/storage_manager.h"
#include "game/ui/layout_kit.h"
#include "game/ui/localization_manager.h"
#include "game/ui/transitionable.h"

namespace game {

std::string SaveNotice::TextFor(const std::string& reason) {
    // The storage's reasons, in the player's language.
    static const std::pair<const char*, const char*> keys[] = {
        {"disk full", "save_reason_disk_full"},
        {"the data folder is read-only", "save_reason_read_only"},
        {"the data folder can't be written", "save_reason_unwritable"},
        {StorageManager::kUnreadableReason, "save_reason_unreadable"},
    };
    std::string said = reason;
    for (const auto& [text, key] : keys)
        if (reason == text) said = Localized(key);
    return FormatText(Localized("save_failed"), said);
}

void SaveNotice::Awake() {
    StorageManager::OnSaveFailed.Add(this, [this](const std::string& reason) { Show(reason); });
    // Preferences that take no writes are told the same way: what they hold (settings,
    // and the mirrors of reward claims) stays in memory, and no reward hangs on them.
    // A notice already up keeps its first reason.
    engine::PrefStore::OnWriteFailed.Add(this, [this](const std::string& reason) {
        if (!IsShowing()) Show(reason);
    });
}

void SaveNotice::Start() {
    if (IsShowing() || !StorageManager::Instance) return;
    if (auto reason = StorageManager::Instance->CurrentFailure()) Show(*reason);
}

void SaveNotice::OnDestroy() {
    StorageManager::OnSaveFailed.RemoveAll(this);
    engine::PrefStore::OnWriteFailed.RemoveAll(this);
}

void SaveNotice::Show(const std::string& reason) {
    if (Label) Label->SetText(TextFor(reason));
    // A failure during the countdown replaces the text and starts the full time again.
    if (Strip) {
        Strip->SetActive(true);
        Strip->SetAsLastSibling();
    }
    GetNode()->SetAsLastSibling();
    _left = kShowSeconds;
}

void SaveNotice::KeepAboveScreens() {
    engine::Node* node = GetNode();
    engine::Node* parent = node->Parent();
    if (!parent) return;
    int top = -1;
    for (size_t i = 0; i < parent->ChildCount(); ++i)
        if (parent->Child(i)->GetComponent<Transitionable>()) top = static_cast<int>(i);
    if (top > node->SiblingIndex()) node->SetSiblingIndex(top);
}

void SaveNotice::Update(float deltaTime) {
    if (_left <= 0) return;
    KeepAboveScreens();
    _left -= deltaTime;
    if (_left <= 0 && Strip) Strip->SetActive(false);
}

SaveNotice* BuildSaveNotice(engine::Node* parent) {
    engine::Node* holder = parent->AddChild("SaveNotice");
    holder->Stretch();
    auto* notice = holder->AddComponent<SaveNotice>();
    // Below the top bar, clear of the pictures; an image that lets touches through.
    engine::Image* strip =
        kit::AddImage(holder, "Strip", {0, 470}, {640, 64}, engine::Color::Rgb255(40, 40, 52, 230), 32);
    notice->Strip = strip->GetNode();
    notice->Label = kit::AddLabel(notice->Strip, "Label", {0, 0}, {600, 48}, "", 28, engine::Color::White());
    notice->Strip->SetActive(false);
    return notice;
}

}  // namespace game
