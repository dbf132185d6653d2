// Import of coins and progress left by the earlier version of the app: on Android from
// that app's XML preference file, on iOS from the preference store where its values
// sit under their own names.
//
// Every value is read and checked before anything is changed: a file that does not
// parse or an entry whose value is not of its kind is logged, and the import then
// changes nothing at all, so a damaged file can never leave half a player behind.
#include <charconv>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/io/pref_store.h"
#include "engine/platform/log.h"
#include "engine/platform/settings.h"
#include "engine/platform/system.h"
#include "game/services/native_bridge.h"
#include "game/state/coin_balance.h"
#include "game/state/config.h"
#include "game/state/legacy_prefs.h"
#include "game/state/storage_manager.h"

namespace game {

namespace {

constexpr const char* kNoFile = "File does not exists";
constexpr const char* kFailed = "error retrieving legacy data: ";
// What the earlier app's players started with; not the remote starting amount.
constexpr int64_t kEarlierStartingCoins = 100;

struct PackEntry {
    const char* name;
    LevelType pack;
};
constexpr PackEntry kPositions[] = {
    {"pos", LevelType::EN},
    {"pos_de", LevelType::DE},
    {"pos_es", LevelType::ES},
    {"pos_fr", LevelType::FR},
    {"pos_it", LevelType::IT},
    {"pos_best_of_2016", LevelType::BEST_OF_2016},
    {"pos_best_of_2017", LevelType::BEST_OF_2017},
    {"pos_best_of_2018", LevelType::BEST_OF_2018},
    {"pos_best_of_2019", LevelType::BEST_OF_2019},
};

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() &&
           (text.front() == ' ' || text.front() == '\t' || text.front() == '\n' || text.front() == '\r'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\n' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

int ParseInteger(const std::string& name, const std::string& value) {
    std::string_view digits = Trimmed(value);
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    int out = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), out);
    if (digits.empty() || ec != std::errc{} || end != digits.data() + digits.size())
        throw std::runtime_error("\"" + name + "\" has the value \"" + value + "\", not a whole number");
    return out;
}

bool ParseTruth(const std::string& name, const std::string& value) {
    std::string lower;
    for (char c : Trimmed(value)) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (lower == "true") return true;
    if (lower == "false") return false;
    throw std::runtime_error("\"" + name + "\" has the value \"" + value + "\", not true or false");
}

std::optional<LangType> LanguageOf(const std::string& code) {
    if (code == "en") return LangType::EN;
    if (code == "es") return LangType::ES;
    if (code == "de") return LangType::DE;
    if (code == "fr") return LangType::FR;
    if (code == "it") return LangType::IT;
    return std::nullopt;
}

StorageManager& Storage() {
    if (!StorageManager::Instance) throw std::runtime_error("no StorageManager to write the positions");
    return *StorageManager::Instance;
}

// The coin rule: the earlier coins replace the current ones when they are more, less
// the earlier app's own starting coins that the current balance already holds.
void MergeCoins(int earlier) {
    LocalData& local = *Config::Instance().LocalData;
    if (local.CoinCount >= earlier) return;
    local.CoinCount = ClampCoins(int64_t{earlier} + local.CoinCount - kEarlierStartingCoins);
    // Saved by the first launch, with its mark (see Main).
}

// The checked changes of one import, applied together once every value has been read.
using Plan = std::vector<std::function<void()>>;

void SetKeys(Plan& plan, int keys) {
    plan.push_back([keys] {
        Config::Instance().LocalData->Claims["keys"] = keys;  // the record's claim, saved by the first launch
        Config::Instance().NativeData->SetKey(PrefKeys::KEY_CONSUME_COUNTER, keys);
    });
}
void SetUser(Plan& plan, std::string user) {
    plan.push_back([user = std::move(user)] { Config::Instance().LocalData->UserId = user; });
}
void SetFlag(Plan& plan, PrefKeys key, bool on) {
    plan.push_back([key, on] { Config::Instance().NativeData->SetKey(key, on); });
}
void SetLanguage(Plan& plan, const std::string& code) {
    if (auto lang = LanguageOf(code)) plan.push_back([lang] { Config::Instance().LocalData->Language = *lang; });
}
void SetPosition(Plan& plan, LevelType pack, int index) {
    plan.push_back([pack, index] { Storage().SaveGameDataForOrvelUpdate(index, pack); });
}

// Runs the plan's changes; the preference writes go down in one commit.
void Apply(const Plan& plan) {
    engine::PrefStore::Batch batch(engine::PrefStore::Main());
    for (const auto& change : plan) change();
}

// The earlier file's entries; nothing (logged) when there is no usable file.
std::optional<std::vector<LegacyEntry>> LegacyFileEntries() {
    LegacyPrefs prefs = LegacyPrefsReader::ReadFile(Config::LegacyFilePath(engine::System::PlatformName()));
    if (!prefs.found) {
        engine::Log::Message(kNoFile);
        return std::nullopt;
    }
    if (!prefs.error.empty()) {
        engine::Log::Error(kFailed + prefs.error);
        return std::nullopt;
    }
    return std::move(prefs.entries);
}

// Reads, checks and applies one import; a failure while reading is logged and
// nothing is applied.
void Import(const std::function<void(Plan&)>& read) {
    Plan plan;
    try {
        read(plan);
    } catch (const std::exception& e) {
        engine::Log::Error(kFailed + std::string(e.what()));
        return;
    }
    try {
        if (!plan.empty()) Storage();  // every change can be made before the first is
        Apply(plan);
    } catch (const std::exception& e) {
        engine::Log::Error(kFailed + std::string(e.what()));
    }
}

std::optional<std::string> Stored(const char* name) { return engine::PrefStore::Main().GetString(name); }

}  // namespace

void Config::RetrieveCoinForAndroid() {
    auto entries = LegacyFileEntries();
    if (!entries) return;
    Import([&](Plan& plan) {
        for (const LegacyEntry& e : *entries)
            if (e.name == "coins") {
                const int earlier = ParseInteger(e.name, e.value);
                plan.push_back([earlier] { MergeCoins(earlier); });
            }
    });
}

std::string Config::LegacyFilePath(const std::string& platform) {
    if (platform == "Android")
        return "/data/data/" + engine::Settings::Main().GetString("android_package", NativeBridge::kPackageId) +
               "/shared_prefs/Cocos2dxPrefsFile.xml";
    return engine::Settings::Main().GetString("legacy_prefs_file");
}

void Config::RetriveForAndroid() {
    auto entries = LegacyFileEntries();
    if (!entries) return;
    Import([&](Plan& plan) {
        for (const LegacyEntry& e : *entries) {
            if (e.name == "keys")
                SetKeys(plan, ParseInteger(e.name, e.value));
            else if (e.name == "user_account")
                SetUser(plan, e.value);
            else if (e.name == "tut_shown")
                SetFlag(plan, PrefKeys::TUTORIAL_SHOWN, ParseTruth(e.name, e.value));
            else if (e.name == "sound")
                SetFlag(plan, PrefKeys::PLAY_SOUND, ParseTruth(e.name, e.value));
            else if (e.name == "language")
                SetLanguage(plan, e.value);
            else
                for (const PackEntry& p : kPositions)
                    if (e.name == p.name) SetPosition(plan, p.pack, ParseInteger(e.name, e.value));
        }
    });
}

void Config::RetrieveCoinForIOS() {
    Import([](Plan& plan) {
        if (auto coins = Stored("coins")) {
            const int earlier = ParseInteger("coins", *coins);
            plan.push_back([earlier] { MergeCoins(earlier); });
        }
    });
}

void Config::RetriveForIOS() {
    Import([](Plan& plan) {
        if (auto keys = Stored("keys")) SetKeys(plan, ParseInteger("keys", *keys));
        if (auto user = Stored("user_account")) SetUser(plan, *user);
        if (auto tutorial = Stored("tut_shown"))
            SetFlag(plan, PrefKeys::TUTORIAL_SHOWN, ParseInteger("tut_shown", *tutorial) != 0);
        if (auto language = Stored("language")) SetLanguage(plan, *language);
        for (const PackEntry& p : kPositions)
            if (auto position = Stored(p.name)) SetPosition(plan, p.pack, ParseInteger(p.name, *position));
    });
}

bool Config::ImportsFromPreferenceStore() { return engine::System::PlatformName() == "iOS"; }

void Config::RetrieveLegacyData() {
    if (ImportsFromPreferenceStore())
        RetriveForIOS();
    else
        RetriveForAndroid();
}

void Config::RetrieveLegacyCoins() {
    if (ImportsFromPreferenceStore())
        RetrieveCoinForIOS();
    else
        RetrieveCoinForAndroid();
}

}  // namespace game
