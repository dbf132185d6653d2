#pragma once
// The earlier app's preference file: an XML document whose document element holds one
// child per entry, <kind name="..." value="..."/>. Only the two attributes count: a
// child without attributes is no entry, and element text is never read, so
// <string name="user_account">abc</string> is the entry "user_account" with the empty
// value.
//
// The file comes from outside the game and is read defensively: it must be at most
// kMaxBytes long, and a document that declares a document type (where entities would
// be defined) is refused, so no entity or DTD of the file is ever expanded.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace game {

struct LegacyEntry {
    std::string name;   // the "name" attribute, empty when missing
    std::string value;  // the "value" attribute, empty when missing
};

struct LegacyPrefs {
    bool found = false;                // the file exists
    std::string error;                 // why the document cannot be used; empty when it can
    std::vector<LegacyEntry> entries;  // in document order
};

class LegacyPrefsReader {
public:
    static constexpr size_t kMaxBytes = 1024 * 1024;
    // Reads and parses the file at path.
    static LegacyPrefs ReadFile(const std::string& path);
    // Parses a document held in memory.
    static LegacyPrefs Parse(std::string_view xml);
};

}  // namespace game
