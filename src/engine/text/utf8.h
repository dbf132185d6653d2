#pragma once
// UTF-8 helpers. The game counts, splits and compares letters as code points.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Code points of the text; each malformed byte becomes U+FFFD.
std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(char32_t cp);
std::string EncodeUtf8(std::u32string_view cps);
// One string per code point ("ÄPFEL" -> "Ä","P","F","E","L").
std::vector<std::string> SplitCodePoints(std::string_view text);
size_t CodePointCount(std::string_view text);

}  // namespace engine
