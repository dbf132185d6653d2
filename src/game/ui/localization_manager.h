#pragma once
// The interface texts of the player's language: the language file of
// LocalData.Language read into a key-to-text table, texts handed out by key, and the
// labels told when the language changes.
//
// A language file that is missing, does not parse or lacks some texts gives English
// for those keys (logged once per load); a key no file knows is shown as itself
// (logged once per key).
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/event/event.h"
#include "engine/io/assets_dir.h"
#include "engine/scene/component.h"
#include "game/state/level_type.h"

namespace game {

class LocalizationManager : public engine::Component {
public:
    static inline LocalizationManager* Instance = nullptr;  // the first one wins
    // Raised by UpdateLang; text labels refresh themselves on it.
    static inline engine::Event<> OnLangChange;

    // The language files, index = LangType value (English first, the fallback).
    std::vector<engine::TextAsset> JsonFileList;
    // Key to text for the current language.
    std::map<std::string, std::string> LangWordDictionary;

    // (Re)builds LangWordDictionary for Config.LocalData.Language (English while no
    // local record is loaded).
    void Load();
    void UpdateLang();
    // The text of `key`. Before any Load the table is loaded first.
    std::string GetString(const std::string& key);
    bool Loaded() const { return _loaded; }
    LangType LoadedLanguage() const { return _language; }

    // The first of the system's preferred languages that the game speaks; English
    // when it speaks none of them.
    static LangType SystemLanguage();

    // The game's language files: assets/lang/<EN|DE|ES|FR|IT>.json.
    static std::vector<engine::TextAsset> GameLanguageFiles();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    bool _loaded = false;
    LangType _language = LangType::EN;
    std::set<std::string> _unknownLogged;
    std::optional<std::string> _cleanText;  // the file of the last load, when it gave every text
};

// The text of `key` through the registered manager; the key itself when there is none.
std::string Localized(const std::string& key);
// `text` with every "{0}" replaced by `argument`.
std::string FormatText(std::string text, const std::string& argument);

}  // namespace game
