#include "game/ui/localization_manager.h"

#include <map>
#include <set>

#include "engine/platform/log.h"
#include "game/instance.h"
#include "game/state/config.h"

namespace game {

void LocalizationManager::Awake() { RegisterInstance(Instance, this, InstanceRule::FIRST_WINS); }
void LocalizationManager::OnDestroy() { UnregisterInstance(Instance, this); }

void LocalizationManager::Load() {
    // Stand-in until the language files are read (later piece of work): only the language is noted.
    const auto& local = Config::Instance().LocalData;
    _loaded = local ? local->Language : LangType::EN;
    engine::Log::Message("interface texts: " + LangTypeName(*_loaded));
}

void LocalizationManager::UpdateLang() { OnLangChange.Raise(); }

namespace {
// English texts of the screens built so far; the language files replace this table
// (later piece of work).
const std::map<std::string, std::string>& EnglishTexts() {
    static const std::map<std::string, std::string> texts = {
        {"nice", "Nice!"},
        {"good_job", "Good job!"},
        {"excellent", "Excellent!"},
        {"wonderful", "Wonderful!"},
        {"nice_job", "Nice job!"},
        {"great", "Great!"},
        {"fantastic", "Fantastic!"},
        {"continue", "CONTINUE"},
        {"watch_ad_10_text", "Watch a video for 10 more coins"},
        {"watch_video", "WATCH VIDEO"},
        {"daily_rewards", "DAILY REWARD"},
        {"roll_title", "BONUS ROLL"},
        {"exposealetter", "Expose a letter"},
        {"removeletters", "Remove letters"},
        {"quick_solve", "Quick solve"},
        {"no_letters_to_remove", "Every extra letter is gone already"},
    };
    return texts;
}
}  // namespace

std::string LocalizationManager::GetString(const std::string& key) const {
    const auto& texts = EnglishTexts();
    if (auto it = texts.find(key); it != texts.end()) return it->second;
    static std::set<std::string> logged;
    if (logged.insert(key).second) engine::Log::Error("no interface text for \"" + key + "\"; the key is shown");
    return key;
}

}  // namespace game
