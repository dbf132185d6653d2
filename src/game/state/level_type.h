#pragma once
// The level packs and the interface languages. The five language packs carry the
// values of the five interface languages, so one converts into the other by value.
#include <optional>
#include <string>

namespace game {

enum class LevelType : int {
    EN = 0,
    DE = 1,
    ES = 2,
    FR = 3,
    IT = 4,
    BEST_OF_2016 = 2016,
    BEST_OF_2017 = 2017,
    BEST_OF_2018 = 2018,
    BEST_OF_2019 = 2019,
};

enum class LangType : int {
    EN = 0,
    DE = 1,
    ES = 2,
    FR = 3,
    IT = 4,
};

// Every pack, in catalogue order.
inline constexpr LevelType kAllLevelTypes[] = {
    LevelType::EN,           LevelType::DE,           LevelType::ES,           LevelType::FR,           LevelType::IT,
    LevelType::BEST_OF_2016, LevelType::BEST_OF_2017, LevelType::BEST_OF_2018, LevelType::BEST_OF_2019,
};

// The member name ("EN", "BEST_OF_2016"); it is part of the pack's progress file name.
// An unknown value gives its decimal digits.
std::string LevelTypeName(LevelType type);
std::string LangTypeName(LangType lang);
// The member with this value, or nothing.
std::optional<LevelType> LevelTypeFromValue(int value);
std::optional<LangType> LangTypeFromValue(int value);
// The language pack of an interface language.
inline LevelType LevelTypeOf(LangType lang) { return static_cast<LevelType>(static_cast<int>(lang)); }

}  // namespace game
