/*
 * Reads and writes small typed settings as text in the shared preference store. The constructor
 * builds the key text of each listed member, and reads and writes go through KeyText to find it.
 * Writes turn flags and integers into text and end in the string overload of SetKey; reads fetch
 * the text through Stored and parse it back. Nothing read is cached here, so each read asks the
 * store again.
 */
#include "game/state/native_data.h"

#include <cctype>
#include <charconv>

#include "engine/io/pref_store.h"
#include "engine/platform/log.h"

namespace game {

namespace {

// The cast to unsigned char is needed because std::isspace is undefined for negative values, which
// a plain char can hold for non-ASCII bytes. The result is a view into the caller's text, so that
// text must outlive it.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    // Besides being quick, the length test keeps b[i] in range below.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Tells an absent entry from one with unreadable text, so the log shows which of the two led to
// the fallback. It changes nothing in the store: an unreadable text stays there and is logged
// again on the next read.
void LogUnconvertible(const std::string& key, const std::optional<std::string>& stored, const char* kind,
                      const std::string& fallback) {
    if (stored)
        engine::Log::Error("preference " + key + " holds \"" + *stored + "\", which is not " + kind + "; using " +
                           fallback);
    else
        engine::Log::Error("preference " + key + " was read as " + kind + " but has no entry; using " + fallback);
}

}  // namespace

const std::vector<PrefKeyInfo>& AllPrefKeys() {
    // The base names are part of the stored key texts, so their spelling must stay as it is: a
    // changed name would no longer find the value saved under the old one. A new member needs a
    // row here, or KeyText treats it as unknown.
    static const std::vector<PrefKeyInfo> keys = {
        {PrefKeys::FIRST_LAUNCH, "first_install", PrefKind::FLAG},
        {PrefKeys::IDLE_TIME, "idle_time", PrefKind::TIME_TEXT},
        {PrefKeys::NEXT_KEY, "next_key", PrefKind::INTEGER},
        {PrefKeys::KEY_CONSUME_COUNTER, "key_consume_counter", PrefKind::INTEGER},
        {PrefKeys::NEXT_CHEST, "next_chest", PrefKind::INTEGER},
        {PrefKeys::CHEST_CONSUME_COUNTER, "chest_consume_counter", PrefKind::INTEGER},
        {PrefKeys::NEXT_DAILY, "next_daily", PrefKind::TIME_TEXT},
        {PrefKeys::DAILY_CONSUMED, "daily_consumed", PrefKind::FLAG},
        {PrefKeys::DAILY_CONSUME_COUNTER, "daily_consume_counter", PrefKind::INTEGER},
        {PrefKeys::PLAY_SOUND, "play_sound", PrefKind::FLAG},
        {PrefKeys::TUTORIAL_SHOWN, "tutorial_shown", PrefKind::FLAG},
        {PrefKeys::VIBRATE, "vibrate", PrefKind::FLAG},
        {PrefKeys::CONSENT_SHOWN, "consent_shown", PrefKind::FLAG},
        {PrefKeys::PRIVACY_TERMS_GRANTED, "privacy_terms_granted", PrefKind::FLAG},
        {PrefKeys::AD_TERMS_GRANTED, "ad_terms_granted", PrefKind::FLAG},
        {PrefKeys::COIN_HORDER_2000, "coin_horder_2000", PrefKind::FLAG},
        {PrefKeys::GAME_STARTED_TIME, "game_started_time", PrefKind::TIME_TEXT},
        {PrefKeys::YOUTUBE_SUBSCRIBED, "youtube_subscribed", PrefKind::FLAG},
        {PrefKeys::ORVEL_COIN_RETRIEVE, "orvel_coin_retrive", PrefKind::FLAG},
        {PrefKeys::SOLVE_STREAK_NO_HINT, "solve_streak_with_no_hints", PrefKind::INTEGER},
    };
    return keys;
}

NativeData::NativeData() {
    // FIRST_LAUNCH, for example, becomes "qbo_first_install4".
    for (const PrefKeyInfo& info : AllPrefKeys()) PrefDic[info.key] = PrefixString + info.baseName + SuffixString;
}

const std::string& NativeData::KeyText(PrefKeys key) const {
    auto it = PrefDic.find(key);
    if (it != PrefDic.end()) return it->second;
    // Only a value cast from outside the enumeration gets here.
    static const std::string unknown = PrefixString + "unknown" + SuffixString;
    // All unknown members share the one text "qbo_unknown4", so values written through them
    // overwrite each other. The text is static because a reference to it is returned.
    engine::Log::Error("no preference key for member " + std::to_string(static_cast<int>(key)));
    return unknown;
}

std::optional<std::string> NativeData::Stored(PrefKeys key) const {
    return engine::PrefStore::Main().GetString(KeyText(key));
}

bool NativeData::HasKey(PrefKeys key) const { return engine::PrefStore::Main().HasKey(KeyText(key)); }

void NativeData::SetKey(PrefKeys key, bool value) { SetKey(key, FlagText(value)); }
void NativeData::SetKey(PrefKeys key, int value) { SetKey(key, IntText(value)); }
// A value the file cannot take yet stays in memory; the store logs that once.
void NativeData::SetKey(PrefKeys key, const std::string& value) {
    engine::PrefStore::Main().SetString(KeyText(key), value);
}

// Accepts " TRUE " as true, while "1", "yes" and the empty text give nothing and leave the choice
// of fallback to the caller.
std::optional<bool> NativeData::ParseFlag(std::string_view text) {
    text = Trim(text);
    if (EqualsIgnoreCase(text, "True")) return true;
    if (EqualsIgnoreCase(text, "False")) return false;
    return std::nullopt;
}

std::optional<int> NativeData::ParseInt(std::string_view text) {
    text = Trim(text);
    // std::from_chars takes a minus sign but no plus sign, so a leading plus is removed first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Both tests are needed: "2147483648" is consumed whole but reports a range error, while "12a"
    // converts to 12 without an error and is caught only because the end was not reached.
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

template <>
bool NativeData::GetKey<bool>(PrefKeys key) const {
    auto stored = Stored(key);
    // An absent entry is parsed as the empty text, which never converts, so it takes the same
    // logged path as a damaged one.
    if (auto v = ParseFlag(stored.value_or(""))) return *v;
    LogUnconvertible(KeyText(key), stored, "a flag", "False");
    return false;
}

template <>
int NativeData::GetKey<int>(PrefKeys key) const {
    auto stored = Stored(key);
    if (auto v = ParseInt(stored.value_or(""))) return *v;
    LogUnconvertible(KeyText(key), stored, "an integer", "0");
    return 0;
}

template <>
std::string NativeData::GetKey<std::string>(PrefKeys key) const {
    return Stored(key).value_or("");
}

bool NativeData::GetKey(PrefKeys key, bool defaultValue) const {
    auto stored = Stored(key);
    // Absence is normal when the caller supplies a default, so it is not logged here, unlike in
    // the one-argument form.
    if (!stored) return defaultValue;
    if (auto v = ParseFlag(*stored)) return *v;
    LogUnconvertible(KeyText(key), stored, "a flag", FlagText(defaultValue));
    return defaultValue;
}

int NativeData::GetKey(PrefKeys key, int defaultValue) const {
    auto stored = Stored(key);
    if (!stored) return defaultValue;
    if (auto v = ParseInt(*stored)) return *v;
    LogUnconvertible(KeyText(key), stored, "an integer", IntText(defaultValue));
    return defaultValue;
}

std::string NativeData::GetKey(PrefKeys key, const std::string& defaultValue) const {
    // The default replaces only an absent entry; a stored empty text is returned as it is.
    return Stored(key).value_or(defaultValue);
}

}  // namespace game
