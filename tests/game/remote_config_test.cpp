// Remote configuration: the value rules over a scripted service, and the desktop
// service against a real local server and a file.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <thread>

#include "app_services_double.h"
#include "engine/io/atomic_file.h"
#include "engine/platform/settings.h"
#include "game/puzzle/hints.h"
#include "game/services/app_services_manager.h"
#include "game/state/config.h"
#include "game/state/storage_manager.h"
#include "game_fixture.h"
#include "support/local_http_server.h"

using namespace game;

namespace {

// Each test starts the real game one or more times and then looks at the decoded RemoteData, the
// service flags and the log. A start stores its record on disk, so a later start in the same test
// can fall back on it. The order of the starts inside a test therefore matters.
class RemoteConfigTest : public game_test::GameFixture {
protected:
    // Both accessors go through the singleton at each call, so a test that stops and starts the
    // game again reads the current objects and not a reference kept from the earlier run.
    RemoteData& remote() { return *Config::Instance().RemoteData; }
    AppServicesManager& services() { return *AppServicesManager::Instance; }
    // Starts the game; real time may pass while the service answers.
    void Start() {
        BuildScene();
        // The deadline uses the real steady clock because the service may answer from real time,
        // while each frame only moves the game. A failed ASSERT_TRUE leaves only this helper, so
        // the calling test still runs its own checks.
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!WelcomeShown() && std::chrono::steady_clock::now() < end) Frames(1);
        ASSERT_TRUE(WelcomeShown());
    }
    // These texts have to decode to the record `all` that ValueRules builds by hand, so a value
    // changed here must be changed there too. Other tests take the full set as a valid document
    // and override single keys.
    static std::map<std::string, std::string> AllKeys() {
        return {{"starting_coin_amount", "250"}, {"expose_a_letter_cost", "30"},  {"remove_letters_cost", "40"},
                {"quick_solve_cost", "55"},      {"secret_coins_interval", "12"}, {"roll_for_coins_amount", "1,2,3,4"},
                {"critical_update", "3"},        {"key_interval", "6"},           {"chest_interval", "11"},
                {"idle_coin_cap", "70"},         {"sale_screen", "1767225600"}};
    }
};

TEST_F(RemoteConfigTest, ValueRules) {
    RemoteData all;
    all.StartingCoinAmount = 250, all.ExposeALetterCost = 30, all.RemoveLettersCost = 40, all.QuickSolveCost = 55;
    all.HiddenCoinsInterval = 12, all.RollForCoinsAmount = {1, 2, 3, 4}, all.CriticalUpdate = 3;
    all.KeyInterval = 6, all.ChestInterval = 11, all.IdleCoinCap = 70, all.SaleScreen = 1767225600;
    struct Case {
        const char* name;
        std::map<std::string, std::string> changes;
        std::function<void(RemoteData&)> expect;  // applied to `all`; nullptr: the defaults
    };
    const Case cases[] = {
        {"all eleven keys", {}, [](RemoteData&) {}},
        {"five roll numbers",
         {{"roll_for_coins_amount", "5, 6 ,+7,8,oops"}},
         [](RemoteData& r) {
             r.RollForCoinsAmount = {5, 6, 7, 8};
         }},
        {"blanks and signs",
         {{"quick_solve_cost", " +9 "}, {"key_interval", "\t+2\n"}},
         [](RemoteData& r) { r.QuickSolveCost = 9, r.KeyInterval = 2; }},
        {"64-bit values",
         {{"sale_screen", "4294967297"}, {"chest_interval", "4294967297"}},
         [](RemoteData& r) { r.SaleScreen = 4294967297, r.ChestInterval = 1; }},
        {"three roll numbers", {{"roll_for_coins_amount", "5,10,15"}}, nullptr},
        {"an empty roll number", {{"roll_for_coins_amount", "5,,15,20"}}, nullptr},
        {"empty idle coin cap", {{"idle_coin_cap", ""}}, nullptr},
        {"a missing key", {{"critical_update", ""}}, nullptr},
        {"not a number", {{"expose_a_letter_cost", "25 coins"}}, nullptr},
        {"two signs", {{"remove_letters_cost", "+-5"}}, nullptr},
        {"past 64 bits", {{"sale_screen", "9223372036854775808"}}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StopGame();
        game_test::RemoteScript script;
        script.values = AllKeys();
        for (const auto& [k, v] : c.changes) script.values[k] = v;
        game_test::ScriptedAppServices::Install(script);
        log.clear();
        Start();
        RemoteData expected = all;
        if (c.expect)
            c.expect(expected);
        else
            expected = RemoteData{};
        EXPECT_EQ(remote(), expected);
        EXPECT_TRUE(services().RemoteConfigFetchSuccess);
        EXPECT_TRUE(services().AppServicesInitialized);
        EXPECT_EQ(LogContains("remote config: \""), !c.expect);  // the failure names its key
    }
}

// A value that reads but lies outside its range is refused on its own: that field takes
// its default, the others keep what the server sent, and a line names the key.
TEST_F(RemoteConfigTest, ValuesOutsideTheirRangeAreRefusedOneByOne) {
    const RemoteData defaults;
    struct Case {
        const char* key;
        const char* value;
        std::function<bool(const RemoteData&)> defaulted;
    };
    const Case cases[] = {
        {"expose_a_letter_cost", "-1000",
         [&](const RemoteData& r) { return r.ExposeALetterCost == defaults.ExposeALetterCost; }},
        {"remove_letters_cost", "-2147483648",
         [&](const RemoteData& r) { return r.RemoveLettersCost == defaults.RemoveLettersCost; }},
        {"quick_solve_cost", "2147483647",
         [&](const RemoteData& r) { return r.QuickSolveCost == defaults.QuickSolveCost; }},
        {"starting_coin_amount", "-5",
         [&](const RemoteData& r) { return r.StartingCoinAmount == defaults.StartingCoinAmount; }},
        {"starting_coin_amount", "2000000000",
         [&](const RemoteData& r) { return r.StartingCoinAmount == defaults.StartingCoinAmount; }},
        {"roll_for_coins_amount", "5,10,-999999,20",
         [&](const RemoteData& r) { return r.RollForCoinsAmount == defaults.RollForCoinsAmount; }},
        {"roll_for_coins_amount", "5,10,15,2000000000",
         [&](const RemoteData& r) { return r.RollForCoinsAmount == defaults.RollForCoinsAmount; }},
        {"idle_coin_cap", "-1", [&](const RemoteData& r) { return r.IdleCoinCap == defaults.IdleCoinCap; }},
        {"idle_coin_cap", "1000000000", [&](const RemoteData& r) { return r.IdleCoinCap == defaults.IdleCoinCap; }},
        {"key_interval", "0", [&](const RemoteData& r) { return r.KeyInterval == defaults.KeyInterval; }},
        {"chest_interval", "-3", [&](const RemoteData& r) { return r.ChestInterval == defaults.ChestInterval; }},
        {"secret_coins_interval", "99999999",
         [&](const RemoteData& r) { return r.HiddenCoinsInterval == defaults.HiddenCoinsInterval; }},
        {"sale_screen", "-1", [&](const RemoteData& r) { return r.SaleScreen == defaults.SaleScreen; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.value);
        StopGame();
        game_test::RemoteScript script;
        script.values = AllKeys();
        script.values[c.key] = c.value;
        game_test::ScriptedAppServices::Install(script);
        log.clear();
        Start();
        EXPECT_TRUE(c.defaulted(remote()));
        EXPECT_EQ(remote().ChestInterval == 11, std::string(c.key) != "chest_interval");  // the others are the server's
        EXPECT_EQ(LogCount("remote config: \"" + std::string(c.key) + "\""), 1);
    }
    // The hint prices the player pays are the checked ones: no price pays coins out.
    EXPECT_GE(HintPrice(EXPOSE_A_LETTER), 0);
    EXPECT_GE(HintPrice(REMOVE_LETTERS), 0);
}

// A stored record written before the check (or by hand) is checked at the next start.
TEST_F(RemoteConfigTest, TheStoredRecordIsCheckedAtEveryStart) {
    Start();
    RemoteData bad;
    bad.QuickSolveCost = -1000;
    bad.RollForCoinsAmount = {-100, -100, -100, -100};
    bad.KeyInterval = 7;
    *Config::Instance().RemoteData = bad;
    StorageManager::Instance->SaveRemoteData();
    StopGame();
    game_test::FailRemoteFetch();
    log.clear();
    Start();
    const RemoteData defaults;
    EXPECT_EQ(remote().QuickSolveCost, defaults.QuickSolveCost);
    EXPECT_EQ(remote().RollForCoinsAmount, defaults.RollForCoinsAmount);
    EXPECT_EQ(remote().KeyInterval, 7);
    EXPECT_EQ(LogCount("from the stored remote record"), 2);
}

TEST_F(RemoteConfigTest, AFailedFetchOrMissingServicesKeepTheLoadedRecord) {
    RemoteData stored;
    stored.QuickSolveCost = 99;
    game_test::ServeRemoteRecord(stored);
    Start();  // stores the record for the next start
    StopGame();

    struct Case {
        const char* name;
        game_test::RemoteScript script;
        bool initialized;
        int serverFetches;
        const char* said;  // the one line about the services; not set up is no error
    };
    game_test::RemoteScript failing, pending, unavailable, disabled;
    failing.fetchStatus = sdk::LastFetchStatus::FAILURE;
    pending.fetchStatus = sdk::LastFetchStatus::PENDING;
    unavailable.dependencies = sdk::DependencyStatus::UNAVAILABLE_MISSING;
    disabled.dependencies = sdk::DependencyStatus::UNAVAILABLE_DISABLED;
    for (auto* s : {&failing, &pending, &unavailable, &disabled}) s->values = AllKeys();
    const Case cases[] = {
        {"fetch failed", failing, true, 1, nullptr},
        {"fetch pending", pending, true, 1, nullptr},
        {"services not set up", unavailable, false, 0, "app services: not configured (UnavailableMissing)"},
        {"services disabled", disabled, false, 0, "error: app services: could not resolve all dependencies"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto script = game_test::ScriptedAppServices::Install(c.script);
        log.clear();
        Start();
        EXPECT_EQ(remote(), stored);
        EXPECT_FALSE(services().RemoteConfigFetchSuccess);
        EXPECT_EQ(services().AppServicesInitialized, c.initialized);
        EXPECT_EQ(script->serverFetches, c.serverFetches);
        EXPECT_EQ(LogCount("app services: "), c.said ? 1 : 0);
        if (c.said) {
            EXPECT_EQ(LogCount(c.said), 1);
        }
        StopGame();
    }
}

// The desktop service: a JSON object of values from the configured address, cached.
TEST_F(RemoteConfigTest, DesktopServiceFetchesCachesAndReadsFiles) {
    test_support::LocalHttpServer server;
    nlohmann::json doc = AllKeys();
    doc["key_interval"] = 8;  // a number, not a text, is taken too
    server.Respond("/config.json", {200, doc.dump()});
    engine::Settings::Main().Set("remote_config_url", server.Url() + "/config.json");
    Start();
    EXPECT_TRUE(services().RemoteConfigFetchSuccess);
    EXPECT_EQ(remote().KeyInterval, 8);
    EXPECT_EQ(remote().SaleScreen, 1767225600);
    EXPECT_EQ(server.Requests().size(), 1u);  // fetch-and-activate used what was just fetched
    EXPECT_TRUE(engine::FileExists(dataDir->File("remote_config.json")));
    StopGame();

    // The server fails; the cached document is recent, so it is what activates.
    server.Respond("/config.json", {500, "busy"});
    Start();
    EXPECT_TRUE(services().RemoteConfigFetchSuccess);
    EXPECT_EQ(remote().KeyInterval, 8);
    StopGame();

    // A day later the cache is too old: the failure counts.
    now += 24 * 60 * 60;
    engine::Clock::Main().SetNow(now);
    Start();
    EXPECT_FALSE(services().RemoteConfigFetchSuccess);
    EXPECT_EQ(remote().KeyInterval, 8);  // the stored record of the earlier start
    StopGame();

    // A file works like an address; garbage in it is a failed fetch.
    std::string file = dataDir->File("tuning.json");
    std::map<std::string, std::string> values = AllKeys();
    values["key_interval"] = "4";
    engine::WriteFileAtomic(file, nlohmann::json(values).dump());
    engine::Settings::Main().Set("remote_config_url", "file://" + file);
    Start();
    EXPECT_TRUE(services().RemoteConfigFetchSuccess);
    EXPECT_EQ(remote().KeyInterval, 4);
    StopGame();

    engine::Settings::Main().Set("remote_config_url", "");
    log.clear();
    Start();
    EXPECT_FALSE(services().AppServicesInitialized);
    EXPECT_EQ(LogCount("app services: not configured"), 1);
    EXPECT_EQ(LogCount("error: app services"), 0);
    EXPECT_EQ(remote().KeyInterval, 4);
}

// A server that takes the connection and never answers: the configuration is asked for
// once, and the loading screen gives up on it at the start-up's bound (game time, so the
// stepped clock gets there long before the request's own 15 s).
TEST_F(RemoteConfigTest, AServerThatNeverAnswersCostsTheStartUpBoundOnce) {
    test_support::LocalHttpServer server;
    server.Respond("/config.json", {200, "{}", true});
    engine::Settings::Main().Set("remote_config_url", server.Url() + "/config.json");
    struct Case {
        const char* name;
        const char* bound;  // the setting; nullptr leaves it out
        bool cloudHangs;    // the cloud save server hangs too: its read gets what is left, at least 1 s
        double expected;    // seconds of game time to the welcome screen, at most
    };
    const Case cases[] = {{"default bound", nullptr, false, 10.5},
                          {"bound of 3 s", "3", false, 3.5},
                          {"bound of 3 s and a cloud that hangs", "3", true, 4.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StopGame();
        if (c.bound) engine::Settings::Main().Set("startup_timeout", c.bound);
        if (c.cloudHangs) {
            server.Respond("/getData", {200, "{}", true});
            engine::Settings::Main().Set("cloud_url", server.Url());
            engine::Settings::Main().Set("cloud_credential", "cXVpYmJvOnRlc3Q=");
            engine::Settings::Main().Set("account_id", "2041");
        }
        const size_t asked = server.Requests().size();
        log.clear();
        BuildScene();
        const double begin = engine::Clock::Main().Time();
        for (int i = 0; i < 400 && !WelcomeShown(); ++i) Frames(1, 0.05f);
        ASSERT_TRUE(WelcomeShown());
        EXPECT_LE(engine::Clock::Main().Time() - begin, c.expected);
        EXPECT_GE(engine::Clock::Main().Time() - begin, c.expected - 1.5);  // it did wait for the service
        EXPECT_EQ(LogCount("start-up stage \"app services\" is still waiting"), 1);
        if (c.cloudHangs) {
            EXPECT_TRUE(LogContains("/getData failed")) << "the cloud read ran out by itself";
        }
        // More game time passes; the configuration was asked for once.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (std::chrono::steady_clock::now() < end) {
            Frames(1, 0.05f);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        EXPECT_EQ(server.Requests().size(), asked + (c.cloudHangs ? 2 : 1));
        EXPECT_FALSE(services().RemoteConfigFetchSuccess);
    }
}

}  // namespace
