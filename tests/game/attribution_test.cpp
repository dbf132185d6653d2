/*
 * Checks what the attribution manager reports: consent at start-up, solve milestones, event
 * parameters, pack names and tokens. Most tests install a recording service before the game starts
 * and read what it caught through sent. The manager takes the pack, puzzle index and coin balance
 * from the shared Config, so tests set these before they send an event. The last test installs no
 * recorder and reads back the files that the desktop services write.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/io/atomic_file.h"
#include "engine/platform/settings.h"
#include "event_doubles.h"
#include "game/services/analytics_manager.h"
#include "game/services/attribution_manager.h"
#include "game/services/consent_manager.h"
#include "game/state/config.h"
#include "game_fixture.h"

using namespace game;
using Pairs = std::vector<std::pair<std::string, std::string>>;

namespace {

class AttributionTest : public game_test::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // Has to come before StartGame, or the start and the consent would go to another service
        // and not be recorded.
        sent = game_test::RecordingAttribution::Install();
        ASSERT_TRUE(StartGame());
        // Drops only the events of the start-up, such as NewPlayer; starts and consents are kept
        // for the test that looks at them.
        sent->events.clear();
        Config::Instance().GameData = std::make_unique<GameData>(LevelType::EN);
    }
    AttributionManager& manager() { return *AttributionManager::Instance; }
    void SetPosition(LevelType pack, int index) {
        // The pack is set in both places, the current level type and a fresh GameData, so that
        // they agree whichever one the manager reads. The index goes in last, because replacing
        // GameData would lose it.
        Config::Instance().CurrentLevelType = pack;
        Config::Instance().GameData = std::make_unique<GameData>(pack);
        Config::Instance().GameData->GameIndex = index;
    }
    std::vector<std::string> Tokens() const {
        std::vector<std::string> out;
        for (const auto& e : sent->events) out.push_back(e.token);
        return out;
    }
    std::shared_ptr<game_test::RecordingAttribution::Log> sent;
};

TEST_F(AttributionTest, StartUpPassesTheTermsGrantAsMeasurementConsent) {
    // The consent gate had nothing to ask, so the terms were granted before the start.
    ASSERT_EQ(sent->starts.size(), 1u);
    EXPECT_EQ(sent->starts[0].environment, "production");
    EXPECT_TRUE(sent->starts[0].allowSuppressLogLevel);
    // Compares with the current grant instead of a fixed true, and the vector also proves that
    // consent was passed exactly once.
    EXPECT_EQ(sent->consents, (std::vector<bool>{ConsentManager::Instance->PrivacyTermsGranded()}));
    EXPECT_EQ(manager().UserId(), "device-1");
}

TEST_F(AttributionTest, SolveMilestonesArePerPackPositionsAfterTheSolve) {
    Config::Instance().LocalData->CoinCount = 345;
    struct Case {
        int index;
        std::string event;
    };
    // The index and the number in the event name are the same: 9 sends PuzzleComplete9, while 10
    // and 0 send nothing. A milestone is therefore an exact match, not a threshold, and an empty
    // event here means that nothing may be sent.
    const Case cases[] = {{9, "PuzzleComplete9"},
                          {10, ""},
                          {19, "PuzzleComplete19"},
                          {20, ""},
                          {49, "PuzzleComplete49"},
                          {50, ""},
                          {99, "PuzzleComplete99"},
                          {149, "PuzzleComplete149"},
                          {499, "PuzzleComplete499"},
                          {999, "PuzzleComplete999"},
                          {1999, "PuzzleComplete1999"},
                          {2000, ""},
                          {0, ""}};
    for (const Case& c : cases) {
        sent->events.clear();
        SetPosition(LevelType::DE, c.index);
        manager().PuzzleCompleteEvent();
        if (c.event.empty()) {
            EXPECT_TRUE(sent->events.empty()) << c.index;
            continue;
        }
        ASSERT_EQ(sent->events.size(), 1u) << c.index;
        // No token is configured in this test, so the event's own name arrives as the token.
        EXPECT_EQ(sent->events[0].token, c.event);
        EXPECT_EQ(sent->events[0].callbackParameters, (Pairs{{"CoinBalance", "345"}}));
        EXPECT_EQ(sent->events[0].partnerParameters, (Pairs{{"CoinBalance", "345"}}));
    }
}

TEST_F(AttributionTest, EventsCarryTheirParametersAsCallbackThenPartner) {
    Config::Instance().LocalData->CoinCount = 80;
    // Puzzle numbers are sent counting from one, so index 0 appears as PuzzleNumber 1 in the hint
    // cases below.
    SetPosition(LevelType::BEST_OF_2017, 0);
    struct Case {
        std::function<void(AttributionManager&)> send;
        std::string token;
        Pairs parameters;
    };
    // Hint numbers 0, 1 and 2 map to the three hint names; 3, -1 and 5 lie outside and send
    // nothing. The second argument of HintUsedEvent, 25 or 0, does not appear among the
    // parameters. LevelUpEvent(3) sends 3 as given, without the step of one that the puzzle number
    // gets.
    const Case cases[] = {
        {[](auto& m) { m.NewPlayerEvent(); }, "NewPlayer", {}},
        {[](auto& m) { m.MoreAppClickedEvent(); }, "MoreAppClicked", {}},
        {[](auto& m) { m.RateTheAppEvent(); }, "RateTheApp", {}},
        {[](auto& m) { m.YoutubeClickedEvent(); }, "YoutubeClicked", {}},
        {[](auto& m) { m.IdleCoinsClickedEvent(); }, "IdleCoinsClicked", {}},
        {[](auto& m) { m.VideoAdViewEvent("rewarded_hint"); }, "VideoAdView", {{"Location", "rewarded_hint"}}},
        {[](auto& m) { m.InterstitialAdViewEvent("next_level"); }, "InterstitialAdView", {{"Location", "next_level"}}},
        {[](auto& m) { m.LevelUpEvent(3); }, "LevelUp", {{"LevelNumber", "3"}, {"CoinBalance", "80"}}},
        {[](auto& m) { m.ApplyHintEvent(0); }, "ApplyHintExposeALetter", {{"PuzzleNumber", "1"}}},
        {[](auto& m) { m.ApplyHintEvent(1); }, "ApplyHintRemoveLetters", {{"PuzzleNumber", "1"}}},
        {[](auto& m) { m.ApplyHintEvent(2); }, "ApplyHintQuickSolve", {{"PuzzleNumber", "1"}}},
        {[](auto& m) { m.HintUsedEvent(0, 25); }, "HintUsed", {{"PuzzleNumber", "1"}, {"HintName", "ExposeALetter"}}},
        {[](auto& m) { m.HintUsedEvent(2, 0); }, "HintUsed", {{"PuzzleNumber", "1"}, {"HintName", "QuickSolve"}}},
        {[](auto& m) { m.PuzzleCompleteLevelTypeEvent(); }, "PuzzleCompleteLevelType", {{"Location", "Best_Of_2017"}}},
        {[](auto& m) { m.ApplyHintEvent(3); }, "", {}},
        {[](auto& m) { m.ApplyHintEvent(-1); }, "", {}},
        {[](auto& m) { m.HintUsedEvent(5, 10); }, "", {}},
    };
    for (const Case& c : cases) {
        sent->events.clear();
        c.send(manager());
        if (c.token.empty()) {
            EXPECT_TRUE(sent->events.empty());
            continue;
        }
        ASSERT_EQ(sent->events.size(), 1u) << c.token;
        EXPECT_EQ(sent->events[0].token, c.token);
        // Pairs is a vector, so the order of the parameters is checked as well as their content.
        EXPECT_EQ(sent->events[0].callbackParameters, c.parameters) << c.token;
        EXPECT_EQ(sent->events[0].partnerParameters, c.parameters) << c.token;
    }
}

TEST_F(AttributionTest, PackNamesAndConfiguredTokens) {
    const std::pair<LevelType, std::string> packs[] = {
        {LevelType::EN, "English"}, {LevelType::DE, "German"},  {LevelType::ES, "Spanish"},
        {LevelType::FR, "French"},  {LevelType::IT, "Italian"}, {LevelType::BEST_OF_2019, "Best_Of_2019"}};
    for (const auto& [pack, name] : packs) EXPECT_EQ(AttributionManager::PackName(static_cast<int>(pack)), name);
    // A number that belongs to no pack gives an empty name instead of an error.
    EXPECT_EQ(AttributionManager::PackName(7), "");

    // Set after the game has started and still used, so the token is looked up when the event is
    // sent, not cached at start-up. The setting's key is a fixed prefix plus the event name.
    engine::Settings::Main().Set("attribution_token_NewPlayer", "k2x9qa");
    manager().NewPlayerEvent();
    manager().RateTheAppEvent();  // no token configured: its name stands in
    EXPECT_EQ(Tokens(), (std::vector<std::string>{"k2x9qa", "RateTheApp"}));
}

// The desktop services write one JSON line per event into the data directory.
class EventFileTest : public game_test::GameFixture {};

TEST_F(EventFileTest, DesktopServicesAppendOrderedJsonLines) {
    ASSERT_TRUE(StartGame());
    Config::Instance().GameData = std::make_unique<GameData>(LevelType::EN);
    // Index 4 is the fifth puzzle, which is why the attribution line below carries PuzzleNumber 5.
    Config::Instance().GameData->GameIndex = 4;
    AttributionManager::Instance->HintUsedEvent(1, 35);
    AnalyticsManager::HintUsed("RemoveLetters", 35);

    // Reads a whole file into entries, one per line. The ordered JSON type keeps the keys as
    // written, so the dumps compared below also fix the key order.
    auto lines = [&](const char* file) {
        std::vector<nlohmann::ordered_json> out;
        std::ifstream in(dataDir->File(file));
        for (std::string line; std::getline(in, line);) {
            // Throws on a line that is not complete JSON, so a torn or merged line fails the test.
            auto entry = nlohmann::ordered_json::parse(line);
            // Local time of the event, as the clock of the run says.
            EXPECT_EQ(entry["time"].get<std::string>().substr(0, 14), "2026-06-15 12:") << line;
            // Only the date and the hour are compared above, as the first 14 characters; the entry
            // then loses its time so that the rest can be compared as fixed text.
            entry.erase("time");
            out.push_back(entry);
        }
        return out;
    };
    auto analytics = lines("analytics.jsonl");
    // Stops the test before front() and back() could be called on an empty list.
    ASSERT_GE(analytics.size(), 3u);  // the start-up events, then the hint
    EXPECT_EQ(analytics.front()["event"], "session_start");
    // The cost is written as a number here, whereas the attribution parameters are all strings.
    EXPECT_EQ(analytics.back().dump(), R"({"event":"hint_used",)"
                                       R"("params":{"hint_type":"RemoveLetters","coin_cost":35}})");
    auto attribution = lines("attribution.jsonl");
    ASSERT_GE(attribution.size(), 2u);  // NewPlayer on this first start, then the hint
    EXPECT_EQ(attribution.front()["token"], "NewPlayer");
    // The same pairs appear under callback and partner, and the cost of 35 is left out, unlike in
    // the analytics line.
    EXPECT_EQ(attribution.back().dump(), R"({"token":"HintUsed",)"
                                         R"("callback":{"PuzzleNumber":"5","HintName":"RemoveLetters"},)"
                                         R"("partner":{"PuzzleNumber":"5","HintName":"RemoveLetters"}})");
}

}  // namespace
