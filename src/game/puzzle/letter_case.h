#pragma once
// Case-insensitive matching of typed letters against tile letters: "a" finds "A",
// "ä" finds "Ä", "œ" finds "Œ". Covers Latin (Basic, Latin-1, Extended-A), which is
// every letter the packs use; other code points compare as they are.
#include <string>
#include <string_view>

namespace game {

char32_t UpperLetter(char32_t cp);
// Whether two one-letter texts name the same letter, ignoring case.
bool SameLetter(std::string_view a, std::string_view b);

}  // namespace game
