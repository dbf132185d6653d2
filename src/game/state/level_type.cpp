/*
 * Converts packs and languages between members, numbers and names, giving nothing for a number
 * that has no member.
 */
#include "game/state/level_type.h"

namespace game {

std::string LevelTypeName(LevelType type) {
    switch (type) {
        case LevelType::EN:
            return "EN";
        case LevelType::DE:
            return "DE";
        case LevelType::ES:
            return "ES";
        case LevelType::FR:
            return "FR";
        case LevelType::IT:
            return "IT";
        case LevelType::BEST_OF_2016:
            return "BEST_OF_2016";
        case LevelType::BEST_OF_2017:
            return "BEST_OF_2017";
        case LevelType::BEST_OF_2018:
            return "BEST_OF_2018";
        case LevelType::BEST_OF_2019:
            return "BEST_OF_2019";
    }
    // Reached only by a value without a case, so 2020 gives "2020".
    return std::to_string(static_cast<int>(type));
}

std::string LangTypeName(LangType lang) {
    // The check comes first because LevelTypeOf only casts: an unknown language 2016 would
    // otherwise be named "BEST_OF_2016".
    if (LangTypeFromValue(static_cast<int>(lang))) return LevelTypeName(LevelTypeOf(lang));
    return std::to_string(static_cast<int>(lang));
}

std::optional<LevelType> LevelTypeFromValue(int value) {
    // Pack values have a gap from 5 to 2015, so the list is searched; a pack left out of
    // kAllLevelTypes is not recognised here.
    for (LevelType t : kAllLevelTypes)
        if (static_cast<int>(t) == value) return t;
    return std::nullopt;
}

std::optional<LangType> LangTypeFromValue(int value) {
    // A range test is enough while the languages run from 0 to 4 without a gap; a new one must
    // raise the bound.
    if (value >= 0 && value <= 4) return static_cast<LangType>(value);
    return std::nullopt;
}

}  // namespace game
