/*
 * Checks how typed preferences are turned into text in the preference store and back again. Each
 * test writes through one side and reads through the other: typed values are set and the raw text
 * compared, or raw text is planted and then read as a flag, an integer or a string. The default
 * passed to a read decides both its type and what comes back when the stored text is absent or
 * doesn't convert. The raw side uses the process-wide main store, which the instances share.
 */
#include "game/state/native_data.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/io/pref_store.h"
#include "game_fixture.h"

using game::NativeData;
using game::PrefKeys;

namespace {

class NativeDataTest : public game_test::GameFixture {
protected:
    std::optional<std::string> Raw(const std::string& key) { return engine::PrefStore::Main().GetString(key); }
    // Plants text under the real key without passing through the typed setter, which is the way to
    // store something that is neither a proper flag nor a proper number.
    void SetRaw(PrefKeys key, const std::string& text) {
        engine::PrefStore::Main().SetString(prefs.KeyText(key), text);
    }
    NativeData prefs;
};

}  // namespace

TEST_F(NativeDataTest, KeyTextsArePrefixBaseNameSuffix) {
    EXPECT_EQ(prefs.KeyText(PrefKeys::FIRST_LAUNCH), "qbo_first_install4");
    EXPECT_EQ(prefs.KeyText(PrefKeys::ORVEL_COIN_RETRIEVE), "qbo_orvel_coin_retrive4");
    EXPECT_EQ(prefs.KeyText(PrefKeys::SOLVE_STREAK_NO_HINT), "qbo_solve_streak_with_no_hints4");
    // The suffix follows the base name directly, so coin_horder_2000 ends in 20004.
    EXPECT_EQ(prefs.KeyText(PrefKeys::COIN_HORDER_2000), "qbo_coin_horder_20004");
    std::set<std::string> distinct;
    for (const auto& info : game::AllPrefKeys()) {
        EXPECT_EQ(prefs.KeyText(info.key), "qbo_" + std::string(info.baseName) + "4");
        distinct.insert(prefs.KeyText(info.key));
    }
    // A set drops duplicates, so 20 entries prove that no two keys share a stored name and
    // overwrite each other.
    EXPECT_EQ(distinct.size(), 20u);
    EXPECT_EQ(prefs.PrefDic.size(), 20u);
}

TEST_F(NativeDataTest, FreshInstallationReadsTheCallersDefaults) {
    EXPECT_TRUE(prefs.GetKey(PrefKeys::PLAY_SOUND, true));
    EXPECT_FALSE(prefs.GetKey(PrefKeys::TUTORIAL_SHOWN, false));
    EXPECT_EQ(prefs.GetKey(PrefKeys::NEXT_KEY, -1), -1);
    EXPECT_FALSE(prefs.HasKey(PrefKeys::IDLE_TIME));
    EXPECT_EQ(prefs.GetKey<std::string>(PrefKeys::IDLE_TIME), "");
    EXPECT_TRUE(engine::PrefStore::Main().Entries().empty());  // reading writes nothing
}

TEST_F(NativeDataTest, ValuesAreStoredAsTextAndSharedByEveryInstance) {
    prefs.SetKey(PrefKeys::NEXT_KEY, -1);
    prefs.SetKey(PrefKeys::CONSENT_SHOWN, true);
    prefs.SetKey(PrefKeys::VIBRATE, false);
    prefs.SetKey(PrefKeys::IDLE_TIME, "2026-06-15 12:00:00");
    EXPECT_EQ(Raw("qbo_next_key4"), "-1");
    EXPECT_EQ(Raw("qbo_consent_shown4"), "True");
    EXPECT_EQ(Raw("qbo_vibrate4"), "False");
    EXPECT_EQ(Raw("qbo_idle_time4"), "2026-06-15 12:00:00");

    // A second instance sees the values at once, since they live in the shared store and not in
    // the object that set them.
    NativeData other;
    EXPECT_EQ(other.GetKey(PrefKeys::NEXT_KEY, 0), -1);
    EXPECT_TRUE(other.HasKey(PrefKeys::CONSENT_SHOWN));
    EXPECT_TRUE(other.GetKey<bool>(PrefKeys::CONSENT_SHOWN));
    EXPECT_FALSE(other.GetKey(PrefKeys::VIBRATE, true));
    EXPECT_EQ(other.GetKey(PrefKeys::IDLE_TIME, ""), "2026-06-15 12:00:00");
}

TEST_F(NativeDataTest, StoredTextConversions) {
    struct Case {
        std::string stored;
        std::optional<bool> flag;
        std::optional<int> integer;
    };
    // Flags ignore case and surrounding blanks but accept no digits, so "1" is a number and not a
    // flag. Integers may carry a sign and blanks, must use up the whole text and must fit 32 bits:
    // 2147483647 passes and 2147483648 doesn't.
    const Case cases[] = {
        {"True", true, std::nullopt},
        {"False", false, std::nullopt},
        {"  tRUe \t", true, std::nullopt},
        {"FALSE", false, std::nullopt},
        {"yes", std::nullopt, std::nullopt},
        {"1", std::nullopt, 1},
        {"-7", std::nullopt, -7},
        {" 42 ", std::nullopt, 42},
        {"+3", std::nullopt, 3},
        {"2147483647", std::nullopt, 2147483647},
        {"-2147483648", std::nullopt, -2147483647 - 1},
        {"2147483648", std::nullopt, std::nullopt},
        {"12abc", std::nullopt, std::nullopt},
        {"1.5", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {"-", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("stored \"" + c.stored + "\"");
        SetRaw(PrefKeys::TUTORIAL_SHOWN, c.stored);
        // The same text goes under two keys, one read as a flag and the other as an integer.
        SetRaw(PrefKeys::NEXT_CHEST, c.stored);
        log.clear();
        // Without a default: the value, or the kind's zero value and a log line.
        EXPECT_EQ(prefs.GetKey<bool>(PrefKeys::TUTORIAL_SHOWN), c.flag.value_or(false));
        EXPECT_EQ(prefs.GetKey<int>(PrefKeys::NEXT_CHEST), c.integer.value_or(0));
        // With a default: the value, or the default and a log line.
        EXPECT_EQ(prefs.GetKey(PrefKeys::TUTORIAL_SHOWN, true), c.flag.value_or(true));
        EXPECT_EQ(prefs.GetKey(PrefKeys::NEXT_CHEST, -99), c.integer.value_or(-99));
        // Each kind is read twice, without and with a default, and each failed read logs one line.
        // "yes" fails as both kinds and gives 4 lines, "1" fails only as a flag and gives 2, and
        // no text in the table converts as both.
        size_t expectedErrors = (c.flag ? 0 : 2) + (c.integer ? 0 : 2);
        EXPECT_EQ(log.size(), expectedErrors);
        // Read as a string, the text comes back untouched, blanks included.
        EXPECT_EQ(prefs.GetKey<std::string>(PrefKeys::NEXT_CHEST), c.stored);
    }
}

TEST_F(NativeDataTest, AbsentFlagOrIntegerWithoutDefaultLogsAndGivesZero) {
    EXPECT_FALSE(prefs.GetKey<bool>(PrefKeys::DAILY_CONSUMED));
    EXPECT_EQ(prefs.GetKey<int>(PrefKeys::DAILY_CONSUME_COUNTER), 0);
    // One line for each of the two reads: an absent key without a default is logged just like text
    // that doesn't convert.
    EXPECT_EQ(log.size(), 2u);
    EXPECT_TRUE(LogContains("qbo_daily_consume_counter4"));
}
