// Both storage engines against the same expectations: the merge, keys, deletes, a
// restart, and many savers at once. PostgreSQL runs in a throwaway server.
#include <gtest/gtest.h>

#include <thread>

#include "cloud/postgres_store.h"
#include "cloud/sqlite_store.h"
#include "cloud_support.h"
#include "temp_postgres.h"

namespace {

using cloud::PlayerKey;
using cloud::SaveValues;
using cloud_test::TempDir;
using cloud_test::TempPostgres;

enum class Engine { SQLITE, POSTGRESQL };

// gtest builds a new fixture object for each test and engine, so each one gets its own folder and,
// for PostgreSQL, its own server. No saves carry over between tests.
class StoreTest : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override {
        if (GetParam() == Engine::POSTGRESQL) {
            std::string whyNot;
            _pg = TempPostgres::Start(whyNot);
            // A skip in SetUp keeps the test body from running, so Open never reaches a null _pg.
            if (!_pg) GTEST_SKIP() << "PostgreSQL engine not tested: " << whyNot;
        }
    }
    // Each call makes a new store over the same file or database, which lets a test open two
    // instances on shared data.
    std::unique_ptr<cloud::SaveStore> Open(int connections = 4) {
        if (GetParam() == Engine::POSTGRESQL) return std::make_unique<cloud::PostgresStore>(_pg->Url(), connections);
        return std::make_unique<cloud::SqliteStore>(_dir / "saves.db", connections);
    }
    TempDir _dir;
    std::unique_ptr<TempPostgres> _pg;
};

// Passing {} for positions gives nine zeros, and std::nullopt means the save says nothing about
// coins.
SaveValues Values(std::optional<int64_t> coins, int noAd, std::array<int64_t, 9> positions) {
    return {coins, noAd, positions};
}

// Every case replays its saves in order and compares the stored result. In the second one,
// positions 40, 2 and 20 meet 12, 5 and 15; the higher of each pair stays, giving 40, 5 and 20,
// while coins go from 500 down to 80 because the last value wins.
TEST_P(StoreTest, SavesMergeSoThatNoDeviceTakesProgressBack) {
    struct Case {
        const char* what;
        std::vector<SaveValues> saves;  // in the order they arrive
        SaveValues stored;
    };
    const Case cases[] = {
        {"a first save is stored as sent",
         {Values(120, 0, {3, 0, 0, 15, 0, 0, 0, 0, 7})},
         Values(120, 0, {3, 0, 0, 15, 0, 0, 0, 0, 7})},
        {"an older device's save after a newer one keeps every higher position",
         {Values(500, 0, {40, 2, 0, 20, 0, 0, 0, 0, 0}), Values(80, 0, {12, 5, 0, 15, 0, 0, 0, 0, 1})},
         Values(80, 0, {40, 5, 0, 20, 0, 0, 0, 0, 1})},
        {"coins are the last written, up or down",
         {Values(100, 0, {}), Values(900, 0, {}), Values(30, 0, {})},
         Values(30, 0, {})},
        {"ad removal once bought stays", {Values(0, 1, {}), Values(0, 0, {})}, Values(0, 1, {})},
        {"a save without coins keeps the balance",
         {Values(250, 0, {1}), Values(std::nullopt, 0, {2})},
         Values(250, 0, {2})},
        {"the limits themselves are stored",
         {Values(cloud::MAX_COINS, 1, {100000, 100000, 100000, 100000, 100000, 100000, 100000, 100000, 100000})},
         Values(cloud::MAX_COINS, 1, {100000, 100000, 100000, 100000, 100000, 100000, 100000, 100000, 100000})},
    };
    auto store = Open();
    int n = 0;
    for (const Case& c : cases) {
        // One store serves all cases, so each needs its own player; with a shared key the earlier
        // saves would merge into the later ones.
        PlayerKey key{"quibbo", "fb", "player-" + std::to_string(n++)};
        for (const SaveValues& v : c.saves) store->Save(key, v);
        EXPECT_EQ(store->Get(key), c.stored) << c.what;
    }
}

TEST_P(StoreTest, EachPartOfTheKeyNamesAnotherPlayerAndDeleteTakesOnlyThatOne) {
    auto store = Open();
    // The first four keys share parts, and the middle three differ from keys[0] in exactly one. An
    // empty second part is a value of its own, not a wildcard. The last key checks that text
    // beyond ASCII survives.
    const PlayerKey keys[] = {{"quibbo", "fb", "u1"},
                              {"quibbo", "", "u1"},
                              {"quibbo", "fb", "u2"},
                              {"other", "fb", "u1"},
                              {"quibbo", "fb", "ü-ñ 🙂"}};
    for (size_t i = 0; i < std::size(keys); ++i) store->Save(keys[i], Values(static_cast<int64_t>(i), 0, {}));
    for (size_t i = 0; i < std::size(keys); ++i) EXPECT_EQ(store->Get(keys[i])->coins, static_cast<int64_t>(i));

    store->Delete(keys[0]);
    store->Delete({"quibbo", "fb", "nobody"});  // nothing stored: nothing to do, no error
    EXPECT_EQ(store->Get(keys[0]), std::nullopt);
    for (size_t i = 1; i < std::size(keys); ++i) EXPECT_TRUE(store->Get(keys[i])) << i;
    // A deleted player starts afresh: nothing of the old save comes back through the merge.
    store->Save(keys[0], Values(5, 0, {1}));
    EXPECT_EQ(store->Get(keys[0]), Values(5, 0, {1}));
    EXPECT_TRUE(store->Healthy());
}

TEST_P(StoreTest, ReopeningKeepsTheSavesAndMigratesOnlyOnce) {
    PlayerKey key{"quibbo", "fb", "u1"};
    // The temporary store is destroyed at the end of this statement, so the next Open starts from
    // what was left on disk or in the server.
    Open()->Save(key, Values(77, 1, {9}));
    auto again = Open();
    auto third = Open();  // a second instance starting beside the first
    EXPECT_EQ(again->Get(key), Values(77, 1, {9}));
    third->Save(key, Values(78, 0, {10}));
    // Coins and position come from the other instance's save, while noAd stays 1 from the first,
    // so the merge holds across instances.
    EXPECT_EQ(again->Get(key), Values(78, 1, {10}));
}

// Each save carries zeros for the other threads' positions. If reading, merging and writing were
// not one atomic step, a save based on an old row could put another thread's position back. After
// 8 x 25 = 200 saves, positions 0 to 7 must each hold 25.
TEST_P(StoreTest, ConcurrentSavesOfOnePlayerLoseNoPosition) {
    auto store = Open(8);
    PlayerKey key{"quibbo", "fb", "busy"};
    constexpr int THREADS = 8, SAVES = 25;
    std::vector<std::thread> savers;
    for (int t = 0; t < THREADS; ++t)
        savers.emplace_back([&, t] {
            for (int i = 1; i <= SAVES; ++i) {
                std::array<int64_t, 9> positions{};
                positions[t] = i;  // each thread advances its own pack
                store->Save(key, Values(std::nullopt, 0, positions));
            }
        });
    for (auto& s : savers) s.join();
    auto stored = store->Get(key);
    ASSERT_TRUE(stored);
    for (int t = 0; t < THREADS; ++t) EXPECT_EQ(stored->positions[t], SAVES) << "pack " << t;
}

INSTANTIATE_TEST_SUITE_P(Engines, StoreTest, ::testing::Values(Engine::SQLITE, Engine::POSTGRESQL),
                         [](const auto& engine) { return engine.param == Engine::SQLITE ? "Sqlite" : "Postgresql"; });

TEST(SqliteBackup, CopiesALiveDatabase) {
    TempDir dir;
    cloud::SqliteStore store(dir / "saves.db");
    PlayerKey key{"quibbo", "fb", "u1"};
    store.Save(key, Values(42, 1, {3}));
    cloud::BackupSqlite(dir / "saves.db", dir / "copy.db");
    store.Save(key, Values(43, 1, {4}));  // the original goes on working
    // The copy keeps the state at the time of the backup: 42 coins, not the 43 saved afterwards.
    EXPECT_EQ(cloud::SqliteStore(dir / "copy.db").Get(key), Values(42, 1, {3}));
    EXPECT_THROW(cloud::BackupSqlite(dir / "missing.db", dir / "copy2.db"), cloud::StoreError);
    // A failed backup must not leave a file that could pass for a good copy.
    EXPECT_FALSE(std::filesystem::exists(dir / "copy2.db"));
}

}  // namespace
