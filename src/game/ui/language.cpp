/*
 * Keeps texts in step with the chosen language. Each component joins the shared OnLangChange event
 * in Awake and leaves it in OnDestroy; ChangeTo looks up the key, puts in the argument and writes
 * the label.
 */
#include "game/ui/language.h"

#include "engine/platform/log.h"
#include "game/ui/localization_manager.h"

namespace game {

void LanguageLabel::Awake() {
    _text = GetNode()->GetComponent<engine::Text>();
    if (!_text)
        engine::Log::Error("label \"" + GetNode()->Name() + "\" has no text to show its key in");
    else if (_rich)
        _text->SetRich(true);
    LocalizationManager::OnLangChange.Add(this, &LanguageLabel::ChangeTo);
}

void LanguageLabel::OnEnable() {
    if (ChangeOnEnable) ChangeTo();
}

// The label lives as long as its node; it leaves the event only when it goes away.
void LanguageLabel::OnDestroy() { LocalizationManager::OnLangChange.Remove(this, &LanguageLabel::ChangeTo); }

void LanguageLabel::ChangeTo() {
    // Looks again if no text was found so far, as ChangeTo is public and may be called before
    // Awake.
    if (!_text) _text = GetNode()->GetComponent<engine::Text>();
    if (Key.empty() || !_text) return;
    _text->SetText(FormatText(Localized(Key), Argument));
}

void FollowLanguage::Awake() {
    LocalizationManager::OnLangChange.Add(this, [this] {
        if (OnChange) OnChange();
    });
}

void FollowLanguage::OnDestroy() { LocalizationManager::OnLangChange.RemoveAll(this); }

LanguageText* Localize(engine::Text* label, const std::string& key, const std::string& argument) {
    if (!label) return nullptr;
    auto* language = label->GetNode()->AddComponent<LanguageText>();
    language->Key = key;
    language->Argument = argument;
    // Key was still empty while AddComponent ran, so nothing could be written until now.
    language->ChangeTo();
    return language;
}

}  // namespace game
