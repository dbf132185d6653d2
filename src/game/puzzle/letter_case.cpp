#include "game/puzzle/letter_case.h"

#include "engine/text/utf8.h"

namespace game {

char32_t UpperLetter(char32_t cp) {
    if (cp >= U'a' && cp <= U'z') return cp - 32;
    if (cp >= 0xE0 && cp <= 0xFE && cp != 0xF7) return cp - 32;  // à..þ except ÷
    if (cp == 0xFF) return 0x178;                                // ÿ -> Ÿ
    if (cp >= 0x100 && cp <= 0x17F) {
        // Latin Extended-A pairs capital and small letter; the parity of the capital
        // flips between the runs 0100-0137, 0139-0148, 014A-0177 and 0179-017E.
        bool evenCapital = (cp <= 0x137) || (cp >= 0x14A && cp <= 0x177);
        bool oddCapital = (cp >= 0x139 && cp <= 0x148) || (cp >= 0x179 && cp <= 0x17E);
        if (evenCapital && (cp & 1) && cp != 0x131) return cp - 1;
        if (oddCapital && !(cp & 1)) return cp - 1;
    }
    return cp;
}

bool SameLetter(std::string_view a, std::string_view b) {
    std::u32string x = engine::DecodeUtf8(a), y = engine::DecodeUtf8(b);
    if (x.size() != y.size()) return false;
    for (size_t i = 0; i < x.size(); ++i)
        if (UpperLetter(x[i]) != UpperLetter(y[i])) return false;
    return true;
}

}  // namespace game
