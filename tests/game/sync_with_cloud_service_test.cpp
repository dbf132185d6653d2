// The game's cloud save against the real quibbo-cloud service, started as its own
// process on 127.0.0.1: what the game saves is what the service keeps, the service's
// merge and the game's meet, and a delete forgets the player.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "cloud/cloud_support.h"
#include "engine/platform/settings.h"
#include "game/state/config.h"
#include "game/state/storage_manager.h"
#include "game/state/sync_manager.h"
#include "game_fixture.h"

using namespace game;

namespace {

class SyncWithServiceTest : public game_test::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        ASSERT_TRUE(service.Listening()) << service.Output();
        engine::Settings::Main().Set("cloud_url", "http://127.0.0.1:" + std::to_string(service.port));
        engine::Settings::Main().Set("cloud_credential", cloud_test::CREDENTIAL);
        ASSERT_TRUE(StartGame());
        local().UserId = "10155";
        local().AuthPlatform = "fb";
    }
    LocalData& local() { return *Config::Instance().LocalData; }
    StorageManager& storage() { return *StorageManager::Instance; }
    void SetPack(LevelType type, int index) {
        GameData d(type);
        d.GameIndex = index;
        d.Updated = true;
        d.TileList[0] = {"A", true, true, 0};
        storage().WriteGameData(d);
    }
    // What the service holds for the player, asked directly.
    nlohmann::json Stored(const std::string& user = "10155") {
        return cloud_test::Post(service.port, "/getData", cloud_test::KeyBody(user)).Json();
    }
    // Steps frames (which move the game's requests on) until done() holds or 10 s pass.
    bool StepUntil(const std::function<bool()>& done) {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < end) Frames(1);
        return done();
    }
    void RunRead() {
        engine::Task<> read = SyncManager::Instance->Read();
        ASSERT_TRUE(StepUntil([&] { return read.IsDone(); }));
    }

    cloud_test::TempDir dir;
    cloud_test::CloudProcess service{{"--db", dir / "saves.db", "--port", "0", "--rate", "0"}};
};

TEST_F(SyncWithServiceTest, SaveReadMergeAndDeleteRoundTrip) {
    local().CoinCount = 120;
    SetPack(LevelType::EN, 33);
    SetPack(LevelType::FR, 15);
    SyncManager::Instance->Write();
    ASSERT_TRUE(StepUntil([&] { return Stored().value("coins", -1) == 120; })) << service.Output();
    nlohmann::json stored = Stored();
    EXPECT_EQ(stored["pos"], 33);
    EXPECT_EQ(stored["pos_fr"], 15);
    EXPECT_EQ(stored["pos_de"], 0);
    EXPECT_EQ(stored["no_ad"], 0);

    // An older device of the same player saves afterwards: behind in French, ahead in
    // German, fewer coins, ad removal bought there.
    cloud_test::Progress older;
    older.coins = 80;
    older.no_ad = 1;
    older.positions = {30, 9, 0, 12};
    ASSERT_EQ(cloud_test::Post(service.port, "/saveData", cloud_test::SaveBody("10155", older)).status, 200);
    stored = Stored();
    EXPECT_EQ(stored["pos_fr"], 15);  // the service keeps the higher positions
    EXPECT_EQ(stored["pos_de"], 9);
    EXPECT_EQ(stored["coins"], 80);  // and the balance written last

    // This device reads it back: German moves on, French keeps its puzzle in progress,
    // the larger balance stays on the device, ad removal arrives.
    RunRead();
    EXPECT_EQ(storage().ReadGameData(LevelType::DE).GameIndex, 9);
    GameData fr = storage().ReadGameData(LevelType::FR);
    EXPECT_EQ(fr.GameIndex, 15);
    EXPECT_TRUE(fr.Updated);
    EXPECT_EQ(local().CoinCount, 120);
    EXPECT_EQ(local().StopAd, 1);

    // Its next save brings the service up to date; then the player asks to be forgotten.
    SyncManager::Instance->Write();
    ASSERT_TRUE(StepUntil([&] { return Stored().value("coins", -1) == 120; }));
    EXPECT_EQ(Stored()["no_ad"], 1);
    SyncManager::Instance->Delete();
    ASSERT_TRUE(StepUntil([&] { return Stored() == nlohmann::json::object(); })) << service.Output();
    EXPECT_EQ(Stored("10155").dump(), "{}");
}

TEST_F(SyncWithServiceTest, AGameWithAnotherCredentialIsRefusedAndMergesNothing) {
    ASSERT_EQ(cloud_test::Post(service.port, "/saveData", cloud_test::SaveBody("10155", {900, 1, {40}})).status, 200);
    engine::Settings::Main().Set("cloud_credential", std::string(cloud_test::CREDENTIAL.size(), 'A'));
    RunRead();
    EXPECT_EQ(local().CoinCount, 100);
    EXPECT_EQ(local().StopAd, 0);
    EXPECT_EQ(storage().ReadGameData(LevelType::EN).GameIndex, 0);
    // (the access log line follows the reply)
    EXPECT_TRUE(StepUntil([&] { return service.Output().find("POST /getData 401") != std::string::npos; }))
        << service.Output();
}

}  // namespace
