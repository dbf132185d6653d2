#pragma once
// The interface texts of the player's language.
#include <optional>
#include <string>

#include "engine/event/event.h"
#include "engine/scene/component.h"
#include "game/state/level_type.h"

namespace game {

class LocalizationManager : public engine::Component {
public:
    static inline LocalizationManager* Instance = nullptr;  // the first one wins
    // Raised by UpdateLang; text labels refresh themselves on it.
    static inline engine::Event<> OnLangChange;

    // (Re)builds the text table for Config.LocalData.Language.
    void Load();
    void UpdateLang();
    // The interface text of `key` in the loaded language; the key itself when the table
    // has no such text (logged once per key).
    std::string GetString(const std::string& key) const;
    // The language of the last Load, if any.
    std::optional<LangType> LoadedLanguage() const { return _loaded; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::optional<LangType> _loaded;
};

}  // namespace game
