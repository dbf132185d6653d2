/*
 * Turns an XML preference file into name and value pairs, or into an error text that says why it
 * cannot be used. ReadFile checks the size and loads the bytes, then hands them to Parse, which
 * repeats the size test because it also takes documents already in memory. Entries are filled only
 * after the last check has passed.
 */
#include "game/state/legacy_prefs.h"

#include <filesystem>
#include <fstream>
#include <pugixml.hpp>

namespace game {

LegacyPrefs LegacyPrefsReader::Parse(std::string_view xml) {
    LegacyPrefs prefs;
    prefs.found = true;
    if (xml.size() > kMaxBytes) {
        prefs.error = "the file is larger than " + std::to_string(kMaxBytes) + " bytes";
        return prefs;
    }
    pugi::xml_document doc;
    // The document type is kept as a node (never interpreted) so that it can be refused.
    const unsigned options = pugi::parse_default | pugi::parse_doctype;
    pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size(), options, pugi::encoding_utf8);
    if (!parsed) {
        prefs.error = std::string("not an XML document (") + parsed.description() + " at byte " +
                      std::to_string(parsed.offset) + ")";
        return prefs;
    }
    for (pugi::xml_node node : doc.children())
        if (node.type() == pugi::node_doctype) {
            prefs.error = "the document declares a document type; its entities are not read";
            return prefs;
        }
    pugi::xml_node root = doc.document_element();
    if (!root) {
        prefs.error = "the document has no element";
        return prefs;
    }
    for (pugi::xml_node child : root.children()) {
        if (child.type() != pugi::node_element || !child.first_attribute()) continue;
        // Names are not made unique: two children with the same name both stay, in document order.
        prefs.entries.push_back({child.attribute("name").value(), child.attribute("value").value()});
    }
    return prefs;
}

LegacyPrefs LegacyPrefsReader::ReadFile(const std::string& path) {
    LegacyPrefs prefs;
    std::error_code ec;
    // An absent file and a directory both leave found false with no error, unlike a file that
    // exists but cannot be used.
    if (path.empty() || !std::filesystem::is_regular_file(path, ec)) return prefs;
    prefs.found = true;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        prefs.error = "cannot read the file: " + ec.message();
        return prefs;
    }
    if (size > kMaxBytes) {
        prefs.error = "the file is larger than " + std::to_string(kMaxBytes) + " bytes";
        return prefs;
    }
    // Read at most one byte past the limit, should the file grow meanwhile.
    std::ifstream in(path, std::ios::binary);
    // The extra byte exposes growth after the size test: a file now 1048580 bytes long fills all
    // 1048577 bytes, and Parse refuses it instead of parsing a cut document.
    std::string bytes(kMaxBytes + 1, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A short read sets the end and fail states, which is normal here, so only bad counts as an
    // error.
    if (in.bad()) {
        prefs.error = "cannot read the file";
        return prefs;
    }
    bytes.resize(static_cast<size_t>(in.gcount()));
    return Parse(bytes);
}

}  // namespace game
