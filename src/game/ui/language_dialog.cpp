/*
 * Marks the language in use when shown. A choice is stored first, then the pack is switched and
 * announced, and only then are the texts reloaded and the dialog closed.
 */
#include "game/ui/language_dialog.h"

#include "engine/platform/log.h"
#include "game/state/config.h"
#include "game/state/storage_manager.h"
#include "game/ui/audio_manager.h"
#include "game/ui/localization_manager.h"

namespace game {

void LanguageDialog::ShowCheck(int l) {
    for (size_t i = 0; i < CheckBoxFilled.size(); ++i)
        if (CheckBoxFilled[i]) CheckBoxFilled[i]->SetActive(static_cast<int>(i) == l);
}

void LanguageDialog::Show() {
    const auto& local = Config::Instance().LocalData;
    // Without local data the English mark is shown.
    ShowCheck(static_cast<int>(local ? local->Language : LangType::EN));
    Dialog::Show();
    PlaySound(AudioManager::Names::WindowAppear);
}

void LanguageDialog::Select(int l) {
    auto lang = LangTypeFromValue(l);
    Config& config = Config::Instance();
    // Both checks come before any change, so an unknown value leaves the marks, the saved language
    // and the pack as they were.
    if (!lang || !config.LocalData) {
        engine::Log::Error("language dialog: " + std::to_string(l) + " names no language; nothing changes");
        return;
    }
    ShowCheck(l);
    config.LocalData->Language = *lang;
    if (StorageManager::Instance) StorageManager::Instance->SaveLocalData();

    // Play goes on in that language's pack, at its saved position.
    config.CurrentLevelType = LevelTypeOf(*lang);
    OnChosen.Raise();

    // Load comes first, so that UpdateLang refreshes the labels from the new texts.
    if (LocalizationManager* texts = LocalizationManager::Instance) {
        texts->Load();
        texts->UpdateLang();
    }
    Hide();
}

void LanguageDialog::Hide() {
    Dialog::Hide();
    PlaySound(AudioManager::Names::WindowDisappear);
}

}  // namespace game
