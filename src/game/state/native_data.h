#pragma once
// The game's preference entries: small flags, counters and times kept in the engine's
// preference store (engine::PrefStore::Main()). Every entry is named by a PrefKeys
// member; its key text is PrefixString + base name + SuffixString, and its value is
// stored as text:
//   flag       "True" / "False" (read back ignoring letter case and surrounding blanks)
//   integer    decimal digits of a 32-bit signed integer, "-" in front when negative
//   time text  see time_text.h; requested as text and parsed by the caller
// All NativeData objects share the one store, so two of them see the same values.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace game {

enum class PrefKeys : int {
    FIRST_LAUNCH = 0,
    IDLE_TIME = 1,
    NEXT_KEY = 2,
    KEY_CONSUME_COUNTER = 3,
    NEXT_CHEST = 4,
    CHEST_CONSUME_COUNTER = 5,
    NEXT_DAILY = 6,
    DAILY_CONSUMED = 7,
    DAILY_CONSUME_COUNTER = 8,
    PLAY_SOUND = 9,
    TUTORIAL_SHOWN = 10,
    VIBRATE = 11,
    CONSENT_SHOWN = 12,
    PRIVACY_TERMS_GRANTED = 13,
    AD_TERMS_GRANTED = 14,
    COIN_HORDER_2000 = 15,
    GAME_STARTED_TIME = 16,
    YOUTUBE_SUBSCRIBED = 17,
    ORVEL_COIN_RETRIEVE = 18,
    SOLVE_STREAK_NO_HINT = 19,
};

enum class PrefKind { FLAG, INTEGER, TIME_TEXT };

struct PrefKeyInfo {
    PrefKeys key;
    const char* baseName;
    PrefKind kind;
};

// Every entry in member order, with its base name and the kind its readers request.
const std::vector<PrefKeyInfo>& AllPrefKeys();

class NativeData {
public:
    inline static const std::string PrefixString = "qbo_";
    inline static const std::string SuffixString = "4";

    NativeData();

    // Key text of every member.
    std::map<PrefKeys, std::string> PrefDic;

    bool HasKey(PrefKeys key) const;

    void SetKey(PrefKeys key, bool value);
    void SetKey(PrefKeys key, int value);
    void SetKey(PrefKeys key, const std::string& value);
    void SetKey(PrefKeys key, const char* value) { SetKey(key, std::string(value)); }

    // The stored text converted to T (bool, int or std::string). An absent entry reads
    // as the empty text; for a flag or an integer that, like any text that does not
    // convert, is logged and gives false or 0.
    template <class T>
    T GetKey(PrefKeys key) const;

    // defaultValue when the entry is absent; a stored text that does not convert is
    // logged and gives defaultValue too.
    bool GetKey(PrefKeys key, bool defaultValue) const;
    int GetKey(PrefKeys key, int defaultValue) const;
    std::string GetKey(PrefKeys key, const std::string& defaultValue) const;
    std::string GetKey(PrefKeys key, const char* defaultValue) const { return GetKey(key, std::string(defaultValue)); }

    const std::string& KeyText(PrefKeys key) const;

    // Text conversions of the value kinds.
    static std::string FlagText(bool value) { return value ? "True" : "False"; }
    static std::string IntText(int value) { return std::to_string(value); }
    static std::optional<bool> ParseFlag(std::string_view text);
    static std::optional<int> ParseInt(std::string_view text);

private:
    std::optional<std::string> Stored(PrefKeys key) const;
};

template <>
bool NativeData::GetKey<bool>(PrefKeys key) const;
template <>
int NativeData::GetKey<int>(PrefKeys key) const;
template <>
std::string NativeData::GetKey<std::string>(PrefKeys key) const;

}  // namespace game
