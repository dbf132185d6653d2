/*
 * Saves the game's records, reads them back, and checks that absent or damaged files end in
 * defaults. Each case changes the shared Config records or a GameData of its own, writes through
 * the storage object, then loads again or decodes the file directly. Where a record is saved and
 * reloaded through Config, the live copy is dropped or reset in between, since otherwise a load
 * that did nothing would still pass. LoadGameData picks the pack named by CurrentLevelType, so
 * that field has to be set before the call.
 */
#include "game/state/storage_manager.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/io/atomic_file.h"
#include "engine/io/data_dir.h"
#include "engine/io/record_file.h"
#include "game/services/analytics_manager.h"
#include "game/state/config.h"
#include "game/state/record_codec.h"
#include "game_fixture.h"

using namespace game;

namespace {

class StorageTest : public game_test::StorageFixture {
protected:
    Config& config() { return Config::Instance(); }
    // Reads past the storage object and Config, so a test sees what was written rather than what
    // is in memory. The sample record gives the file name, which for game data depends on its
    // pack. An unreadable file gives nullopt.
    template <class T>
    std::optional<T> OnDisk(const T& like) {
        auto bytes = engine::ReadRecordFile(dataDir->File(like.FileName()));
        if (!bytes) return std::nullopt;
        return DecodeRecord(*bytes, like);
    }
    static TileArray SomeTiles() {
        TileArray tiles{};
        // Tile 2 becomes {"C", true, true, 2} and tile 3 {"D", false, true, 3}; from index 5 on
        // the last two fields are false and -1.
        for (int i = 0; i < kTileCount; ++i)
            tiles[i] = {std::string(1, static_cast<char>('A' + i)), i != 3, i < 5, i < 5 ? i : -1};
        return tiles;
    }
};

}  // namespace

TEST_F(StorageTest, NoFilesGiveTheDefaults) {
    storage->LoadLocalData();
    storage->LoadRemoteData();
    EXPECT_EQ(*config().LocalData, LocalData{});
    EXPECT_EQ(config().LocalData->CoinCount, 100);
    EXPECT_EQ(config().LocalData->Language, LangType::EN);
    EXPECT_EQ(config().RemoteData->RollForCoinsAmount, (std::vector<int32_t>{5, 10, 15, 20}));
    EXPECT_EQ(config().RemoteData->KeyInterval, 5);

    GameData fr = storage->ReadGameData(LevelType::FR);
    EXPECT_EQ(fr.GameIndex, 0);
    // The default must carry the pack that was asked for, not the one a plain GameData would have.
    EXPECT_EQ(fr.LevelType, LevelType::FR);
    EXPECT_TRUE(dataDir->Files().empty());  // reading creates nothing
}

TEST_F(StorageTest, InProgressTrayComesBackUnchanged) {
    config().CurrentLevelType = LevelType::DE;
    storage->LoadGameData();
    config().GameData->GameIndex = 7;
    config().GameData->TileList = SomeTiles();
    storage->SaveGameData(false);

    // Dropping the record forces the load to rebuild it from disk. Updated was not set by this
    // test, so the save with false must have set it.
    config().GameData.reset();
    storage->LoadGameData();
    ASSERT_TRUE(config().GameData);
    EXPECT_TRUE(config().GameData->Updated);
    EXPECT_EQ(config().GameData->GameIndex, 7);
    EXPECT_EQ(config().GameData->TileList, SomeTiles());
}

TEST_F(StorageTest, SolvedPuzzleClearsTheStoredTray) {
    config().CurrentLevelType = LevelType::IT;
    storage->LoadGameData();
    config().GameData->TileList = SomeTiles();
    storage->SaveGameData(false);
    // The position moves on before the finishing save, so the file must hold the new index 8
    // together with an empty tray.
    config().GameData->GameIndex = 8;
    storage->SaveGameData(true);

    auto stored = OnDisk(GameData(LevelType::IT));
    ASSERT_TRUE(stored);
    EXPECT_FALSE(stored->Updated);
    EXPECT_EQ(stored->GameIndex, 8);
    EXPECT_EQ(stored->TileList, TileArray{});
}

TEST_F(StorageTest, EachPackHasItsOwnFileAndPosition) {
    for (LevelType t : kAllLevelTypes) {
        GameData d(t);
        // The enum's own value makes the positions differ: EN is 0 and gets 1, BEST_OF_2017 gets
        // 2018. Packs sharing a file would overwrite each other.
        d.GameIndex = static_cast<int>(t) + 1;
        storage->WriteGameData(d);
    }
    EXPECT_TRUE(engine::FileExists(dataDir->File("vyk_x3_data_BEST_OF_2017")));
    EXPECT_TRUE(engine::FileExists(dataDir->File("vyk_x3_data_EN")));
    config().CurrentLevelType = LevelType::BEST_OF_2017;
    storage->LoadGameData();
    EXPECT_EQ(config().GameData->LevelType, LevelType::BEST_OF_2017);
    EXPECT_EQ(config().GameData->GameIndex, 2018);
    EXPECT_EQ(storage->ReadGameData(LevelType::EN).GameIndex, 1);
}

TEST_F(StorageTest, LegacyPositionReplacesTheStoredRecord) {
    GameData fr(LevelType::FR);
    fr.GameIndex = 50;
    fr.TileList = SomeTiles();
    fr.Updated = true;
    storage->WriteGameData(fr);
    storage->SaveGameDataForOrvelUpdate(37, LevelType::FR);
    // Only the index is set here, so comparing whole records also proves that the old tiles and
    // the Updated flag are gone.
    GameData expected(LevelType::FR);
    expected.GameIndex = 37;
    EXPECT_EQ(storage->ReadGameData(LevelType::FR), expected);
}

TEST_F(StorageTest, LocalAndRemoteRecordsRoundTrip) {
    config().LocalData->CoinCount = 321;
    config().LocalData->Language = LangType::ES;
    config().LocalData->UserId = "u1";
    config().RemoteData->SaleScreen = 1999999999;
    config().RemoteData->RollForCoinsAmount = {1, 2, 3, 4};
    storage->SaveLocalData();
    storage->SaveRemoteData();
    // Copies, because the live records are about to be reloaded and would otherwise be compared
    // with themselves.
    LocalData savedLocal = *config().LocalData;
    RemoteData savedRemote = *config().RemoteData;
    config().Load();
    storage->LoadLocalData();
    storage->LoadRemoteData();
    EXPECT_EQ(*config().LocalData, savedLocal);
    EXPECT_EQ(*config().RemoteData, savedRemote);
}

TEST_F(StorageTest, CoinHoarderEventOnceAtTwoThousand) {
    struct Step {
        int coins;
        int eventsAfter;
    };
    // The event comes on reaching 2000, not at 1999. Falling to 100 and rising to 2500 adds no
    // second one, so the crossing is remembered apart from the balance.
    for (Step s : {Step{1999, 0}, Step{2000, 1}, Step{5000, 1}, Step{100, 1}, Step{2500, 1}}) {
        config().LocalData->CoinCount = s.coins;
        storage->SaveLocalData();
        auto& events = AnalyticsManager::LoggedEvents();
        EXPECT_EQ(std::count(events.begin(), events.end(), "coin_hoarder"), s.eventsAfter) << s.coins;
        EXPECT_EQ(OnDisk(LocalData{})->CoinCount, s.coins);
    }
    EXPECT_TRUE(Prefs().GetKey(PrefKeys::COIN_HORDER_2000, false));
}

TEST_F(StorageTest, UnreadableRecordIsMovedAsideAndDefaultsUsed) {
    struct Case {
        const char* file;
        std::string bytes;
    };
    const Case cases[] = {
        {"vyk_local_data_5.dat", "QBRC"},                                         // short
        {"vyk_local_data_5.dat", EncodeRecord(RemoteData{})},                     // another kind
        {"vyk_fire_remote_data_3.dat", std::string(200, '\0')},                   // zeros
        {"vyk_x3_data_EN", EncodeRecord(GameData(LevelType::EN)).substr(0, 60)},  // cut short
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::string path = dataDir->File(c.file);
        // The unnamed stream closes at the end of this statement, so the bytes are on disk before
        // the loads below.
        std::ofstream(path, std::ios::binary) << c.bytes;
        log.clear();
        config().Load();
        config().CurrentLevelType = LevelType::EN;
        storage->LoadLocalData();
        storage->LoadRemoteData();
        storage->LoadGameData();
        EXPECT_EQ(*config().LocalData, LocalData{});
        EXPECT_EQ(*config().RemoteData, RemoteData{});
        EXPECT_EQ(*config().GameData, GameData(LevelType::EN));
        EXPECT_FALSE(engine::FileExists(path));
        EXPECT_EQ(engine::ReadFile(path + ".corrupt"), c.bytes);
        EXPECT_TRUE(LogContains("unreadable")) << testing::PrintToString(log);
        // The first two cases use the same file name, so the copy set aside must go before the
        // next turn.
        std::filesystem::remove(path + ".corrupt");
    }
}

TEST_F(StorageTest, WritesLeaveNoTemporariesAndOldOnesAreSwept) {
    storage->SaveLocalData();
    EXPECT_EQ(dataDir->Files(), (std::vector<std::string>{"vyk_local_data_5.dat"}));
    // What a write cut short by a crash of another process leaves, next to unrelated files.
    for (const char* name : {"vyk_local_data_5.dat.tmp.999999", "vyk_x3_data_FR.tmp.12", "notes.tmp.1"})
        std::ofstream(dataDir->File(name)) << "x";
    storage->SweepTemporaries();
    // The sweep goes by the storage's own file names: notes.tmp.1 stays although it contains .tmp.
    // too.
    EXPECT_EQ(dataDir->Files(), (std::vector<std::string>{"notes.tmp.1", "vyk_local_data_5.dat"}));
}
