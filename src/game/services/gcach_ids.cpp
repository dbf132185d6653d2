/*
 * Resolves an achievement constant to its console identifier by searching kAll and then asking the
 * settings, with the table's default as fallback.
 */
#include "game/services/gcach_ids.h"

#include "engine/platform/settings.h"

namespace game::GCACHIds {

std::string IdentifierOf(const std::string& constant) {
    for (const Entry& entry : kAll)
        if (constant == entry.constant) return engine::Settings::Main().GetString(entry.constant, entry.defaultId);
    return constant;
}

}  // namespace game::GCACHIds
