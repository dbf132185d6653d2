#include "game/services/gcach_ids.h"

#include "engine/platform/settings.h"
#include "game/ui/localization_manager.h"

namespace game::GCACHIds {

std::string IdentifierOf(const std::string& constant) {
    for (const Entry& entry : kAll)
        if (constant == entry.constant) return engine::Settings::Main().GetString(entry.constant, entry.defaultId);
    return constant;
}

std::string LocalizedName(const std::string& id) {
    // Each constant is also the key of the achievement's name in the interface texts.
    for (const Entry& entry : kAll)
        if (id == entry.constant || id == IdentifierOf(entry.constant)) return Localized(entry.constant);
    return id;
}

}  // namespace game::GCACHIds
