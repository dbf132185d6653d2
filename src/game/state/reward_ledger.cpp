/*
 * Keeps reward claims in the player's record, so that coins and claims reach the disk together,
 * and treats the preference entries as copies. Pay and Mark change the record in memory, have it
 * saved, then flush the background writer; they write no preference themselves, so a caller
 * updates the mirror entry after they return. Reconcile runs through one table of read and write
 * functions in either direction: preferences into a record without the ledger mark, record into
 * preferences once the mark is there.
 */
#include "game/state/reward_ledger.h"

#include <algorithm>
#include <climits>

#include "engine/io/pref_store.h"
#include "engine/io/save_writer.h"
#include "engine/platform/log.h"
#include "game/state/coin_balance.h"
#include "game/state/config.h"
#include "game/state/native_data.h"
#include "game/state/storage_manager.h"
#include "game/state/time_text.h"

namespace game::ledger {

namespace {

// Null until a record is loaded. Config owns the object and a load replaces it, so the pointer is
// fetched anew in each call and not kept.
LocalData* Record() { return Config::Instance().LocalData.get(); }

// The preference entries that mirror a claim are written right after it: with the
// background writer, a commit of the preferences could otherwise reach the disk before
// the record it follows, and a stop between the two would leave a claim marked taken
// in the preferences that the record never paid.
void OnDiskBeforeTheMirrors() { engine::SaveWriter::Main().Flush(); }

void Save(const std::string& why) {
    if (StorageManager::Instance)
        StorageManager::Instance->SaveLocalData();
    else
        engine::Log::Error("no StorageManager; " + why + " is kept in memory only");
}

// Changes memory only; a save must follow. Claims not named keep their values, and a name given
// twice ends with the later value.
void Set(LocalData& local, Claims claims) {
    for (const auto& [name, value] : claims) local.Claims[name] = value;
}

// How each mirrored claim reads from and writes to its preference entry.
struct Mirror {
    const char* claim;
    std::optional<int64_t> (*read)(const NativeData&);
    void (*write)(NativeData&, int64_t);
};

std::optional<int64_t> Time(const NativeData& prefs, PrefKeys key) {
    if (!prefs.HasKey(key)) return std::nullopt;
    return ParseTimeText(prefs.GetKey(key, std::string()));
}
// The HasKey test keeps a missing entry apart from a stored 0: without it Reconcile would import a
// claim of 0 that nobody had recorded.
std::optional<int64_t> Int(const NativeData& prefs, PrefKeys key) {
    if (!prefs.HasKey(key)) return std::nullopt;
    return prefs.GetKey(key, 0);
}
std::optional<int64_t> Flag(const NativeData& prefs, PrefKeys key) {
    if (!prefs.HasKey(key)) return std::nullopt;
    return prefs.GetKey(key, false) ? 1 : 0;
}
// Clamps instead of wrapping: 3000000000 becomes 2147483647, where a plain cast would turn it
// negative.
int32_t Int32(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// The level-up claims and the ledger mark have no row here, so they live in the record alone.
const Mirror kMirrors[] = {
    {kDailyTakenAt, [](const NativeData& p) { return Time(p, PrefKeys::NEXT_DAILY); },
     [](NativeData& p, int64_t v) {
         p.SetKey(PrefKeys::NEXT_DAILY, TimeText(v));
         // Taken: the day's claim is spent; the next puzzle load offers it again once a
         // day has passed.
         p.SetKey(PrefKeys::DAILY_CONSUMED, true);
     }},
    {kDailyDay, [](const NativeData& p) { return Int(p, PrefKeys::DAILY_CONSUME_COUNTER); },
     [](NativeData& p, int64_t v) { p.SetKey(PrefKeys::DAILY_CONSUME_COUNTER, Int32(v)); }},
    {kIdleSince, [](const NativeData& p) { return Time(p, PrefKeys::IDLE_TIME); },
     [](NativeData& p, int64_t v) { p.SetKey(PrefKeys::IDLE_TIME, TimeText(v)); }},
    {kKeys, [](const NativeData& p) { return Int(p, PrefKeys::KEY_CONSUME_COUNTER); },
     [](NativeData& p, int64_t v) { p.SetKey(PrefKeys::KEY_CONSUME_COUNTER, Int32(v)); }},
    {kNextKey, [](const NativeData& p) { return Int(p, PrefKeys::NEXT_KEY); },
     [](NativeData& p, int64_t v) { p.SetKey(PrefKeys::NEXT_KEY, Int32(v)); }},
    {kNextChest, [](const NativeData& p) { return Int(p, PrefKeys::NEXT_CHEST); },
     [](NativeData& p, int64_t v) { p.SetKey(PrefKeys::NEXT_CHEST, Int32(v)); }},
    {kHiddenChest, [](const NativeData& p) { return Int(p, PrefKeys::CHEST_CONSUME_COUNTER); },
     [](NativeData& p, int64_t v) { p.SetKey(PrefKeys::CHEST_CONSUME_COUNTER, Int32(v)); }},
    {kChannel, [](const NativeData& p) { return Flag(p, PrefKeys::YOUTUBE_SUBSCRIBED); },
     [](NativeData& p, int64_t v) { p.SetKey(PrefKeys::YOUTUBE_SUBSCRIBED, v != 0); }},
    {kLegacyCoins, [](const NativeData& p) { return Flag(p, PrefKeys::ORVEL_COIN_RETRIEVE); },
     [](NativeData& p, int64_t v) { p.SetKey(PrefKeys::ORVEL_COIN_RETRIEVE, v != 0); }},
    {kRoomKeys,
     [](const NativeData&) -> std::optional<int64_t> {
         auto text = engine::PrefStore::Main().GetString(kRoomKeysPref);
         if (!text) return std::nullopt;
         auto keys = NativeData::ParseInt(*text);
         return keys ? std::optional<int64_t>(*keys) : std::nullopt;
     },
     [](NativeData&, int64_t v) {
         // A count of 3 is stored as "3"; 0 or less removes the entry, which then reads as
         // nullopt.
         if (v > 0)
             engine::PrefStore::Main().SetString(kRoomKeysPref, std::to_string(v));
         else
             engine::PrefStore::Main().DeleteKey(kRoomKeysPref);
     }},
};

}  // namespace

std::optional<int64_t> Get(const char* claim) {
    const LocalData* local = Record();
    if (!local) return std::nullopt;
    auto it = local->Claims.find(claim);
    if (it == local->Claims.end()) return std::nullopt;
    return it->second;
}

// The fallback covers a missing claim or record only; a stored 0 comes back as 0.
int64_t Get(const char* claim, int64_t absent) { return Get(claim).value_or(absent); }

int32_t Pay(int64_t coins, Claims claims, const std::string& why) {
    LocalData* local = Record();
    if (!local) {
        engine::Log::Error("no coin record is loaded; " + why + " (" + std::to_string(coins) + " coins) is not paid");
        return 0;
    }
    // Must come before CreditCoins: claims set after its save could be lost in a stop that keeps
    // the coins, and the reward could be paid again.
    Set(*local, claims);
    const int32_t paid = CreditCoins(coins, why);  // the one save that carries coins and claims
    // Without claims no mirror entry follows, so there is nothing to wait for.
    if (claims.size() > 0) OnDiskBeforeTheMirrors();
    return paid;
}

void Mark(Claims claims, const std::string& why) {
    LocalData* local = Record();
    if (!local) {
        engine::Log::Error("no coin record is loaded; " + why + " is not recorded");
        return;
    }
    Set(*local, claims);
    Save(why);
    OnDiskBeforeTheMirrors();
}

void Reconcile() {
    LocalData* local = Record();
    if (!local) return;
    NativeData prefs;
    if (!local->Claims.count(kLedger)) {
        // A record of an older version: its claims were kept in the preferences.
        for (const Mirror& m : kMirrors)
            if (auto value = m.read(prefs)) local->Claims[m.claim] = *value;
        // Counted before the mark is added, so 0 really means an empty ledger. With two claims
        // found the log says 2, though the map then holds three entries.
        const size_t found = local->Claims.size();
        local->Claims[kLedger] = 1;
        // Nothing to carry over (a first start): the mark goes with the next save.
        if (found == 0) return;
        engine::Log::Message("the player's record takes " + std::to_string(found) +
                             " reward claims from the preferences");
        Save("the reward claims");
        return;
    }
    engine::PrefStore::Batch batch(engine::PrefStore::Main());
    int changed = 0;
    for (const Mirror& m : kMirrors) {
        auto it = local->Claims.find(m.claim);
        // A claim the record lacks leaves its preference entry untouched.
        if (it == local->Claims.end()) continue;
        // A missing entry reads as nullopt, which equals no number, so it is written too.
        if (m.read(prefs) == it->second) continue;
        m.write(prefs, it->second);
        ++changed;
    }
    if (changed > 0)
        engine::Log::Message("the preferences follow the player's record for " + std::to_string(changed) +
                             " reward claims (an earlier stop or a preference file that took no writes)");
}

bool LevelUpDue(int pack, int index) {
    // With level_up_at 12 and level_up_pack 2, only pack 2 at index 12 matches. The index > 0 test
    // matters because 0 means none due: a pack number left beside it would otherwise match index
    // 0.
    return index > 0 && Get(kLevelUpAt, 0) == index && Get(kLevelUpPack, -1) == pack;
}

}  // namespace game::ledger
