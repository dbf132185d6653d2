/*
 * Converts between UTF-8 bytes and code points. Decoding walks the text one sequence at a time,
 * and the splitting and counting functions are built on that same walk, so they agree on where a
 * letter starts and ends. Bad input never stops a conversion: it turns into U+FFFD and the walk
 * goes on.
 */
#include "engine/text/utf8.h"

namespace engine {

namespace {
// Length of the sequence at text[i] and its code point; 1 and U+FFFD when malformed.
size_t DecodeOne(std::string_view text, size_t i, char32_t& out) {
    auto b = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char c = b(i);
    // The lead byte's high bits give the length: for C3 84, C3 >> 5 is 6, so two bytes, and 03
    // joined with 04 gives U+00C4. A stray continuation byte gets 0.
    size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || i + len > text.size()) {
        out = 0xFFFD;
        return 1;
    }
    char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    for (size_t k = 1; k < len; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) {
            out = 0xFFFD;
            return 1;
        }
        cp = (cp << 6) | (b(i + k) & 0x3F);
    }
    // Indexed by length, this rejects overlong forms: C0 80 decodes to 0, below 0x80, and ends up
    // as two U+FFFD.
    static const char32_t minimum[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < minimum[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        out = 0xFFFD;
        return 1;
    }
    out = cp;
    return len;
}
}  // namespace

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    for (size_t i = 0; i < text.size();) {
        char32_t cp;
        i += DecodeOne(text, i, cp);
        out.push_back(cp);
    }
    return out;
}

std::string EncodeUtf8(char32_t cp) {
    std::string s;
    if (cp < 0x80)
        s += static_cast<char>(cp);
    else if (cp < 0x800) {
        s += static_cast<char>(0xC0 | (cp >> 6));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        s += static_cast<char>(0xE0 | (cp >> 12));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (cp >> 18));
        s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return s;
}

std::string EncodeUtf8(std::u32string_view cps) {
    std::string s;
    for (char32_t c : cps) s += EncodeUtf8(c);
    return s;
}

std::vector<std::string> SplitCodePoints(std::string_view text) {
    std::vector<std::string> out;
    // Re-encoding means a malformed byte comes out as the three bytes of U+FFFD, not as itself.
    for (char32_t c : DecodeUtf8(text)) out.push_back(EncodeUtf8(c));
    return out;
}

size_t CodePointCount(std::string_view text) { return DecodeUtf8(text).size(); }

}  // namespace engine
