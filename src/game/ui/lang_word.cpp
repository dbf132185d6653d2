/*
 * Expands the one key list into a vector of names and a map from name to member, so lookup by key
 * and loading from JSON both follow the list.
 */
#include "game/ui/lang_word.h"

#include <nlohmann/json.hpp>

namespace game {

const std::vector<std::string_view>& LangWord::Keys() {
    static const std::vector<std::string_view> keys = {
#define QUIBBO_LANG_NAME(key) #key,
        QUIBBO_LANG_WORDS(QUIBBO_LANG_NAME)
#undef QUIBBO_LANG_NAME
    };
    return keys;
}

namespace {
// Field by key, built once over a record's layout: offsets of the string members.
const std::map<std::string_view, std::string LangWord::*>& Fields() {
    // Pointers to members belong to no particular record, so one map serves every LangWord.
    static const std::map<std::string_view, std::string LangWord::*> fields = {
#define QUIBBO_LANG_MEMBER(key) {#key, &LangWord::key},
        QUIBBO_LANG_WORDS(QUIBBO_LANG_MEMBER)
#undef QUIBBO_LANG_MEMBER
    };
    return fields;
}
}  // namespace

const std::string* LangWord::Find(std::string_view key) const {
    auto it = Fields().find(key);
    return it == Fields().end() ? nullptr : &(this->*(it->second));
}

std::string* LangWord::Find(std::string_view key) {
    auto it = Fields().find(key);
    return it == Fields().end() ? nullptr : &(this->*(it->second));
}

void FromJson(const nlohmann::json& object, LangWord& words, std::vector<std::string>* missing) {
    for (std::string_view key : LangWord::Keys()) {
        // A value that is not an object yields end() for each key, so every key is reported
        // missing.
        auto it = object.is_object() ? object.find(std::string(key)) : object.end();
        // A rejected text leaves the field's previous value in place. Find cannot return null
        // below, because Keys and Fields expand the same list.
        if (it != object.end() && it->is_string() && !it->get_ref<const std::string&>().empty()) {
            *words.Find(key) = it->get<std::string>();
        } else if (missing) {
            missing->emplace_back(key);
        }
    }
}

}  // namespace game
