#include "game/ui/localization_manager.h"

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

}  // namespace game
