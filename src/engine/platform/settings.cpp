/*
 * Keeps settings as text in one map and converts them when they are read. LoadFile passes its text
 * to LoadText, which stores every plain value as a string. The typed getters go through Get, which
 * looks at the environment on each call before it looks at the map, so both sources meet the same
 * parsing. Text that does not parse is logged by key name and replaced by the caller's fallback.
 */
#include "engine/platform/settings.h"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/io/atomic_file.h"
#include "engine/platform/log.h"

namespace engine {

Settings& Settings::Main() {
    static Settings s;
    return s;
}

bool Settings::LoadFile(const std::string& path) {
    std::string why;
    auto text = ReadFile(path, kMaxFileBytes, &why);
    if (!text) {
        Log::Error("settings: cannot read " + path + " (" + why + ")");
        return false;
    }
    return LoadText(*text, path);
}

bool Settings::LoadText(std::string_view text, const std::string& path) {
    // With exceptions off, broken text gives a discarded value, which is not an object either, so
    // the one check below covers bad syntax and a wrong top-level type.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_object()) {
        Log::Error("settings: " + path + " is not a JSON object; ignored");
        return false;
    }
    // Entries merge into what is already there: a later load replaces equal keys and keeps the
    // rest. A null, list or nested object is skipped without failing the load.
    for (auto& [key, value] : doc.items()) {
        if (value.is_string())
            _values[key] = value.get<std::string>();
        else if (value.is_boolean())
            _values[key] = value.get<bool>() ? "true" : "false";
        else if (value.is_number_integer())
            _values[key] = std::to_string(value.get<long long>());
        else if (value.is_number())
            _values[key] = value.dump();
        else
            Log::Error("settings: \"" + key + "\" in " + path + " is not a plain value; ignored");
    }
    return true;
}

std::optional<std::string> Settings::Get(const std::string& key) const {
    std::string env = "QUIBBO_";
    // Every character but a letter or digit becomes an underscore, so "a.b" and "a_b" share the
    // variable QUIBBO_A_B.
    for (char c : key)
        env += static_cast<char>(
            std::isalnum(static_cast<unsigned char>(c)) ? std::toupper(static_cast<unsigned char>(c)) : '_');
    // A variable that is set but empty still counts and hides the value from the file.
    if (const char* v = std::getenv(env.c_str())) return std::string(v);
    if (auto it = _values.find(key); it != _values.end()) return it->second;
    return std::nullopt;
}

std::string Settings::GetString(const std::string& key, const std::string& fallback) const {
    return Get(key).value_or(fallback);
}

int Settings::GetInt(const std::string& key, int fallback) const {
    auto v = Get(key);
    if (!v) return fallback;
    int out = 0;
    auto [p, ec] = std::from_chars(v->data(), v->data() + v->size(), out);
    // The whole text must be consumed: "12px" stops early, "2.0" stops at the point, and a number
    // too large for int sets ec. All of them give the fallback.
    if (ec != std::errc{} || p != v->data() + v->size()) {
        Log::Error("settings: \"" + key + "\" is not a whole number; using the default");
        return fallback;
    }
    return out;
}

double Settings::GetNumber(const std::string& key, double fallback) const {
    auto v = Get(key);
    if (!v) return fallback;
    // strtod, not from_chars: not every C++ library parses floating point with it yet.
    // The game never changes the C locale, so the decimal mark is always a point.
    char* end = nullptr;
    double out = std::strtod(v->c_str(), &end);
    // strtod skips leading blanks and reads an empty string as 0 without an error, so both are
    // refused here.
    if (v->empty() || std::isspace(static_cast<unsigned char>(v->front())) || end != v->c_str() + v->size()) {
        Log::Error("settings: \"" + key + "\" is not a number; using the default");
        return fallback;
    }
    return out;
}

bool Settings::GetBool(const std::string& key, bool fallback) const {
    auto v = Get(key);
    if (!v) return fallback;
    // The comparison is exact: "TRUE" matches neither list and gives the fallback.
    if (*v == "true" || *v == "1" || *v == "yes") return true;
    if (*v == "false" || *v == "0" || *v == "no") return false;
    Log::Error("settings: \"" + key + "\" is not true or false; using the default");
    return fallback;
}

}  // namespace engine
