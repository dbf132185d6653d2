#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <string>

#include "engine/io/atomic_file.h"
#include "engine/io/data_dir.h"
#include "engine/io/pref_store.h"
#include "engine/platform/log.h"
#include "game_fixture.h"

using engine::PrefStore;
using game_test::TempDataDir;

namespace {

class PrefStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetQuiet(true);
        engine::Log::SetSink([this](const std::string& line) { log.push_back(line); });
    }
    void TearDown() override {
        PrefStore::CloseMain();
        engine::Log::SetSink(nullptr);
        engine::Log::SetQuiet(false);
    }
    std::string DbPath() const { return dir.File("prefs.sqlite"); }
    void WriteBytes(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    TempDataDir dir;
    std::vector<std::string> log;
};

// Reads a pragma through a separate connection, as another tool would see the file.
std::string Pragma(const std::string& path, const char* pragma) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    std::string out;
    if (sqlite3_prepare_v2(db, pragma, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
        out = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return out;
}

}  // namespace

TEST_F(PrefStoreTest, ValuesSurviveReopeningAndKeysAreNeverSql) {
    // Keys and values that would break SQL built from text, and non-ASCII text.
    const std::vector<std::pair<std::string, std::string>> entries = {
        {"plain", "value"},
        {"quote'); DROP TABLE prefs; --", "x' OR '1'='1"},
        {"umlaut_ä", "Größe 🍕"},
        {"empty", ""},
    };
    {
        PrefStore store(DbPath());
        for (auto& [k, v] : entries) ASSERT_TRUE(store.SetString(k, v)) << k;
        ASSERT_TRUE(store.SetString("plain", "replaced"));
        ASSERT_TRUE(store.DeleteKey("empty"));
    }
    PrefStore reopened(DbPath());
    EXPECT_TRUE(reopened.IsPersistent());
    EXPECT_EQ(reopened.GetString("plain"), "replaced");
    EXPECT_EQ(reopened.GetString("quote'); DROP TABLE prefs; --"), "x' OR '1'='1");
    EXPECT_EQ(reopened.GetString("umlaut_ä"), "Größe 🍕");
    EXPECT_FALSE(reopened.HasKey("empty"));
    EXPECT_FALSE(reopened.GetString("missing").has_value());
    EXPECT_EQ(reopened.Entries().size(), 3u);
    EXPECT_EQ(Pragma(DbPath(), "PRAGMA journal_mode"), "wal");
}

TEST_F(PrefStoreTest, UnreadableDatabaseIsMovedAsideAndReplaced) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"garbage", std::string(3000, '\x5a')},
        {"sqlite header then garbage", std::string("SQLite format 3\0", 16) + std::string(4080, '\xee')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDataDir local;
        std::string path = local.File("prefs.sqlite");
        WriteBytes(path, c.bytes);
        log.clear();
        {
            PrefStore store(path);
            EXPECT_TRUE(store.IsPersistent());
            EXPECT_FALSE(store.HasKey("anything"));
            EXPECT_TRUE(store.SetString("k", "v"));
        }
        EXPECT_EQ(engine::ReadFile(path + ".corrupt"), c.bytes);  // kept for inspection
        EXPECT_EQ(PrefStore(path).GetString("k"), "v");            // the fresh one persists
        EXPECT_FALSE(log.empty());
    }
}

TEST_F(PrefStoreTest, MainStoreFollowsTheDataDirectory) {
    TempDataDir other;
    ASSERT_TRUE(engine::SetDataDir(dir.Path()));
    PrefStore::Main().SetString("where", "first");
    ASSERT_TRUE(engine::SetDataDir(other.Path()));
    EXPECT_FALSE(PrefStore::Main().HasKey("where"));
    EXPECT_EQ(PrefStore::Main().Path(), other.File(PrefStore::kFileName));
    ASSERT_TRUE(engine::SetDataDir(dir.Path()));
    EXPECT_EQ(PrefStore::Main().GetString("where"), "first");
}

TEST_F(PrefStoreTest, UnopenablePlaceFallsBackToMemory) {
    // A folder below a regular file can never be created or opened.
    WriteBytes(dir.File("file"), "x");
    PrefStore store(dir.File("file") + "/prefs.sqlite");
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_TRUE(store.SetString("k", "v"));
    EXPECT_EQ(store.GetString("k"), "v");
    EXPECT_FALSE(log.empty());
}
