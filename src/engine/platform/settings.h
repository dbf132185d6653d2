#pragma once
// Deployment settings: SDK keys, addresses, identifiers. They come from a JSON object
// file (--config) and can be overridden by environment variables named QUIBBO_ plus
// the key in upper case ("cloud_url" -> QUIBBO_CLOUD_URL). Nothing is built into the
// code. Values are never written to the log; only key names are.
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Settings {
public:
    static Settings& Main();

    // Reads a JSON object of strings, numbers and booleans. A missing or broken file is
    // logged and leaves the settings empty (environment overrides still apply).
    // The file must be a regular one of at most kMaxFileBytes.
    static constexpr size_t kMaxFileBytes = 1u << 20;
    bool LoadFile(const std::string& path);
    // The same for a document in memory; `source` names it in the log.
    bool LoadText(std::string_view text, const std::string& source);
    void Clear() { _values.clear(); }
    void Set(const std::string& key, const std::string& value) { _values[key] = value; }

    std::optional<std::string> Get(const std::string& key) const;
    std::string GetString(const std::string& key, const std::string& fallback = "") const;
    int GetInt(const std::string& key, int fallback) const;
    // A decimal number ("1", "0.5").
    double GetNumber(const std::string& key, double fallback) const;
    bool GetBool(const std::string& key, bool fallback) const;

private:
    std::map<std::string, std::string> _values;
};

}  // namespace engine
