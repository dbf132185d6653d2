#include "engine/io/pref_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/io/atomic_file.h"
#include "engine/io/data_dir.h"
#include "engine/io/folder_sync.h"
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
        EXPECT_EQ(PrefStore(path).GetString("k"), "v");           // the fresh one persists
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
    EXPECT_FALSE(store.SetString("k", "v"));  // kept in memory only
    EXPECT_EQ(store.GetString("k"), "v");
    EXPECT_FALSE(log.empty());
}

TEST(PrefStoreFailure, ResultCodesAreToldApartByKind) {
    using F = PrefStore::Failure;
    const std::pair<int, F> cases[] = {
        {SQLITE_OK, F::NONE},
        {SQLITE_DONE, F::NONE},
        {SQLITE_CORRUPT, F::DAMAGED},
        {SQLITE_NOTADB, F::DAMAGED},
        {SQLITE_BUSY, F::LOCKED},
        {SQLITE_BUSY_SNAPSHOT, F::LOCKED},
        {SQLITE_LOCKED, F::LOCKED},
        {SQLITE_FULL, F::FULL},
        {SQLITE_READONLY, F::READ_ONLY},
        {SQLITE_READONLY_DBMOVED, F::READ_ONLY},
        {SQLITE_PERM, F::READ_ONLY},
        {SQLITE_CANTOPEN, F::UNOPENABLE},
        {SQLITE_IOERR_WRITE, F::IO},
        {SQLITE_IOERR_FSYNC, F::IO},
    };
    for (auto [rc, kind] : cases) EXPECT_EQ(PrefStore::Classify(rc), kind) << sqlite3_errstr(rc);
}

TEST_F(PrefStoreTest, ALockedFileKeepsChangesInMemoryUntilItIsFreeAndIsNeverMovedAside) {
    auto store = std::make_unique<PrefStore>(DbPath());
    ASSERT_TRUE(store->SetString("coins_seen", "115"));
    log.clear();

    // Another program takes the database and holds it.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(DbPath().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE; DELETE FROM prefs WHERE 0", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_FALSE(store->SetString("a", "1"));
    EXPECT_FALSE(store->SetString("b", "2"));
    EXPECT_FALSE(store->DeleteKey("coins_seen"));
    EXPECT_FALSE(store->IsPersistent());
    EXPECT_EQ(store->GetString("a"), "1");  // the game goes on with what it set
    EXPECT_FALSE(store->HasKey("coins_seen"));
    EXPECT_EQ(log.size(), 1u) << "one line for the kind, not one per write";
    EXPECT_NE(log[0].find("locked"), std::string::npos) << log[0];

    // A store opened while the lock lasts still reads what the file holds.
    {
        PrefStore during(DbPath());
        EXPECT_EQ(during.GetString("coins_seen"), "115");
    }
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    EXPECT_TRUE(store->SetString("c", "3"));  // the next change writes everything held
    EXPECT_TRUE(store->IsPersistent());
    store.reset();
    PrefStore reopened(DbPath());
    EXPECT_EQ(reopened.Entries(),
              (std::vector<std::pair<std::string, std::string>>{{"a", "1"}, {"b", "2"}, {"c", "3"}}));
    EXPECT_FALSE(engine::FileExists(DbPath() + ".corrupt"));
}

TEST_F(PrefStoreTest, ADamagedFileFoundLaterKeepsTheValuesInMemory) {
    {
        PrefStore store(DbPath());
        ASSERT_TRUE(store.SetString("tutorial", "True"));
    }
    PrefStore store(DbPath());
    // Something overwrites the file under the open store.
    for (const char* side : {"", "-wal", "-shm"}) WriteBytes(DbPath() + side, std::string(8192, '\x5a'));
    EXPECT_TRUE(store.SetString("sound", "False"));
    EXPECT_TRUE(engine::FileExists(DbPath() + ".corrupt"));
    PrefStore reopened(DbPath());
    EXPECT_EQ(reopened.GetString("tutorial"), "True");
    EXPECT_EQ(reopened.GetString("sound"), "False");
}

TEST_F(PrefStoreTest, GroupedWritesReachTheFileTogetherWhenTheOutermostGroupEnds) {
    auto storedOnDisk = [&](const std::string& key) {
        return Pragma(DbPath(), ("SELECT value FROM prefs WHERE key = '" + key + "'").c_str());
    };
    PrefStore store(DbPath());
    ASSERT_TRUE(store.SetString("before", "1"));
    {
        PrefStore::Batch outer(store);
        ASSERT_TRUE(store.SetString("a", "1"));
        {
            PrefStore::Batch inner(store);
            ASSERT_TRUE(store.SetString("b", "2"));
        }
        ASSERT_TRUE(store.DeleteKey("before"));
        EXPECT_EQ(store.GetString("b"), "2");  // the store sees its own group
        EXPECT_EQ(storedOnDisk("a"), "");      // another reader does not, yet
        EXPECT_EQ(storedOnDisk("before"), "1");
    }
    EXPECT_EQ(storedOnDisk("a"), "1");
    EXPECT_EQ(storedOnDisk("b"), "2");
    EXPECT_EQ(storedOnDisk("before"), "");
    ASSERT_TRUE(store.SetString("after", "3"));  // back to one commit a write
    EXPECT_EQ(storedOnDisk("after"), "3");
}

// The folder is synced once for the names of the database and its log, before the
// first commit relies on them, and never again once a commit has marked the file so;
// a sync a record save made since the store opened serves as well.
TEST_F(PrefStoreTest, TheFolderIsSyncedOnceForTheFilesNames) {
    auto folderSyncs = [&] { return engine::FolderSyncMark(dir.Path()); };
    uint64_t before = folderSyncs();
    {
        PrefStore store(DbPath());
        EXPECT_EQ(folderSyncs(), before);  // creating the files syncs nothing yet
        ASSERT_TRUE(store.SetString("a", "1"));
        EXPECT_EQ(folderSyncs(), before + 1);
        ASSERT_TRUE(store.SetString("b", "2"));
        EXPECT_EQ(folderSyncs(), before + 1);
    }
    PrefStore reopened(DbPath());
    ASSERT_TRUE(reopened.SetString("c", "3"));
    EXPECT_EQ(folderSyncs(), before + 1);
    EXPECT_EQ(Pragma(DbPath(), "PRAGMA user_version"), "1");

    // A fresh file in a folder a record save has just synced needs no sync of its own.
    TempDataDir other;
    PrefStore fresh(other.File("prefs.sqlite"));
    ASSERT_TRUE(engine::WriteFileAtomic(other.File("record"), "bytes"));
    before = engine::FolderSyncMark(other.Path());
    ASSERT_TRUE(fresh.SetString("a", "1"));
    EXPECT_EQ(engine::FolderSyncMark(other.Path()), before);
    EXPECT_EQ(Pragma(other.File("prefs.sqlite"), "PRAGMA user_version"), "1");
}

// An unsynced commit is in the file at once (another reader sees it, so a stop keeps
// it) but syncs nothing and leaves the file unmarked; the next synced commit syncs the
// folder for the names and marks the file.
TEST_F(PrefStoreTest, AnUnsyncedCommitIsInTheFileAndTheNextSyncedOneMakesItDurable) {
    auto folderSyncs = [&] { return engine::FolderSyncMark(dir.Path()); };
    PrefStore store(DbPath());
    const uint64_t before = folderSyncs();
    {
        PrefStore::Batch group(store);
        ASSERT_TRUE(store.SetString("answer", "yes"));
        ASSERT_TRUE(store.Flush(PrefStore::Sync::UNSYNCED));  // inside a group, too
        EXPECT_EQ(Pragma(DbPath(), "SELECT value FROM prefs WHERE key = 'answer'"), "yes");
        EXPECT_EQ(folderSyncs(), before);
        EXPECT_EQ(Pragma(DbPath(), "PRAGMA user_version"), "0");
        ASSERT_TRUE(store.SetString("later", "1"));
    }
    EXPECT_EQ(folderSyncs(), before + 1);
    EXPECT_EQ(Pragma(DbPath(), "PRAGMA user_version"), "1");
    EXPECT_EQ(Pragma(DbPath(), "SELECT value FROM prefs WHERE key = 'later'"), "1");
    PrefStore::CloseMain();
    PrefStore reopened(DbPath());
    EXPECT_EQ(reopened.GetString("answer"), "yes");
}

// Every opening reads the whole log again; a long one is folded into the database and
// emptied when the store opens, and nothing is lost.
TEST_F(PrefStoreTest, ALongLogIsFoldedInWhenTheStoreOpens) {
    const std::string page(3000, 'x');
    {
        PrefStore store(DbPath());
        PrefStore::Batch batch(store);  // one commit of many pages, as many starts add up to
        for (int i = 0; i < 100; ++i) ASSERT_TRUE(store.SetString("key" + std::to_string(i), page));
    }
    ASSERT_GT(std::filesystem::file_size(DbPath() + "-wal"), static_cast<uintmax_t>(PrefStore::kFoldLogBytes));
    PrefStore reopened(DbPath());
    EXPECT_EQ(std::filesystem::file_size(DbPath() + "-wal"), 0u);
    EXPECT_EQ(reopened.Entries().size(), 100u);
    EXPECT_EQ(reopened.GetString("key99"), page);
    ASSERT_TRUE(reopened.SetString("after", "1"));
    PrefStore again(DbPath());
    EXPECT_EQ(again.GetString("after"), "1");
}
