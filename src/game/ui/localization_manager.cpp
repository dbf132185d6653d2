/*
 * Turns one language file into the key-to-text table and answers requests for texts from it. Load
 * picks the file by the player's language, parses it into a LangWord, fills the gaps from English
 * and only then rebuilds the table. GetString triggers that load on first use and falls back to
 * the key itself. UpdateLang just raises the event, so after a language change Load has to run
 * first, or labels would refresh from the old table.
 */
#include "game/ui/localization_manager.h"

#include <nlohmann/json.hpp>

#include "engine/platform/log.h"
#include "engine/platform/system.h"
#include "game/instance.h"
#include "game/state/config.h"
#include "game/ui/lang_word.h"

namespace game {

void LocalizationManager::Awake() { RegisterInstance(Instance, this, InstanceRule::FIRST_WINS); }
void LocalizationManager::OnDestroy() { UnregisterInstance(Instance, this); }

// The loop follows the enum's values, so a file's position equals its LangType, which Load relies
// on when it indexes JsonFileList. IT is the loop's end: a language placed after it would get no
// file.
std::vector<engine::TextAsset> LocalizationManager::GameLanguageFiles() {
    std::vector<engine::TextAsset> files;
    for (int i = 0; i <= static_cast<int>(LangType::IT); ++i)
        files.push_back({engine::AssetPath("lang/" + LangTypeName(static_cast<LangType>(i)) + ".json")});
    return files;
}

LangType LocalizationManager::SystemLanguage() {
    static const std::pair<const char*, LangType> codes[] = {
        {"en", LangType::EN}, {"de", LangType::DE}, {"es", LangType::ES}, {"fr", LangType::FR}, {"it", LangType::IT}};
    // The player's order decides, not the order of the table: preferences "pt", "fr", "en" give
    // FR. The match is exact, so a longer tag such as "fr-CA" is passed over.
    for (const std::string& language : engine::System::PreferredLanguages())
        for (const auto& [code, lang] : codes)
            if (language == code) return lang;
    return LangType::EN;
}

namespace {

// The texts of one file's text; every key it does not give well is listed in `missing`.
LangWord ReadWords(const engine::TextAsset* file, const std::optional<std::string>& text,
                   std::vector<std::string>& missing, std::string& problem) {
    LangWord words;
    nlohmann::json object;
    if (!text) {
        problem = file ? "cannot be read" : "is not in the list";
    } else {
        // The last argument turns exceptions off: bad JSON comes back as a discarded value, which
        // is tested next.
        object = nlohmann::json::parse(*text, nullptr, false);
        if (object.is_discarded() || !object.is_object()) {
            problem = "is not a JSON object";
            object = nlohmann::json::object();
        }
    }
    // Runs after a failure too, because this call fills `missing`, and that list is what makes
    // Load turn to English.
    FromJson(object, words, &missing);
    return words;
}

}  // namespace

void LocalizationManager::Load() {
    const auto& local = Config::Instance().LocalData;
    const LangType lang = local ? local->Language : LangType::EN;
    const auto index = static_cast<size_t>(lang);
    const engine::TextAsset* file = index < JsonFileList.size() ? &JsonFileList[index] : nullptr;
    const std::string name = file ? file->path : "language " + LangTypeName(lang);

    std::optional<std::string> text = file ? file->Text() : std::nullopt;
    // The start-up asks again for the language it already has: the same file, unchanged
    // and complete the last time, gives the same table.
    if (_loaded && lang == _language && text && _cleanText == text) {
        engine::Log::Message("interface texts: " + LangTypeName(lang));
        return;
    }
    // Forgotten before the new attempt, so a load that ends with gaps can't match the early return
    // above and is read and reported again next time.
    _cleanText.reset();

    std::vector<std::string> missing;
    std::string problem;
    LangWord words = ReadWords(file, text, missing, problem);
    if (!problem.empty()) engine::Log::Error("interface texts: " + name + " " + problem + "; English is shown");

    if (!missing.empty() && lang != LangType::EN) {
        // English fills what the language file does not give.
        std::vector<std::string> missingInEnglish;
        std::string englishProblem;
        const engine::TextAsset* englishFile = JsonFileList.empty() ? nullptr : &JsonFileList[0];
        LangWord english =
            ReadWords(englishFile, englishFile ? englishFile->Text() : std::nullopt, missingInEnglish, englishProblem);
        if (problem.empty()) {
            std::string list;
            // Names at most five keys: with seven missing, the message gives the total, five names
            // and then "...".
            for (size_t i = 0; i < missing.size() && i < 5; ++i) list += (i ? ", " : "") + missing[i];
            if (missing.size() > 5) list += ", ...";
            engine::Log::Error("interface texts: " + name + " has no text for " + std::to_string(missing.size()) +
                               " keys (" + list + "); English is shown for them");
        }
        for (const std::string& key : missing) *words.Find(key) = *english.Find(key);
    } else if (!missing.empty() && problem.empty()) {
        engine::Log::Error("interface texts: " + name + " has no text for " + std::to_string(missing.size()) +
                           " keys; they are shown as their keys");
    }

    LangWordDictionary = {};
    // Empty texts stay out of the table, so GetString treats them as unknown and shows the key
    // instead of a blank label.
    for (std::string_view key : LangWord::Keys()) {
        const std::string& value = *words.Find(key);
        if (!value.empty()) LangWordDictionary.emplace(key, value);
    }
    _loaded = true;
    _language = lang;
    if (problem.empty() && missing.empty()) _cleanText = std::move(text);
    engine::Log::Message("interface texts: " + LangTypeName(lang));
}

void LocalizationManager::UpdateLang() { OnLangChange.Raise(); }

std::string LocalizationManager::GetString(const std::string& key) {
    if (!_loaded) Load();
    if (auto it = LangWordDictionary.find(key); it != LangWordDictionary.end()) return it->second;
    // insert reports true only the first time, and Load doesn't clear the set, so a key is logged
    // once even across language changes.
    if (_unknownLogged.insert(key).second)
        engine::Log::Error("no interface text for \"" + key + "\"; the key is shown");
    return key;
}

std::string Localized(const std::string& key) {
    return LocalizationManager::Instance ? LocalizationManager::Instance->GetString(key) : key;
}

std::string FormatText(std::string text, const std::string& argument) {
    // The search resumes behind the inserted text, so an argument that itself contains "{0}" can't
    // loop forever. "{0} of {0}" with "12" resumes at 2 and ends as "12 of 12".
    for (size_t at = text.find("{0}"); at != std::string::npos; at = text.find("{0}", at + argument.size()))
        text.replace(at, 3, argument);
    return text;
}

}  // namespace game
