// The --autoplay bot, run as the real program: it plays through the taps a player
// makes, and the same seed gives the same run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "quibbo_process.h"

namespace {

using nlohmann::json;

class AutoplayTest : public app_test::QuibboTest {
protected:
    json Autoplay(int count) {
        auto r = app_test::Quibbo(Common() + "--seed 1 --autoplay " + std::to_string(count));
        EXPECT_EQ(r.status, 0) << r.out;
        std::istringstream lines(r.out);
        std::string last;
        for (std::string line; std::getline(lines, line);)
            if (line.starts_with("{\"solved\"")) last = line;
        return last.empty() ? json() : json::parse(last);
    }
};

TEST_F(AutoplayTest, TwelvePuzzlesPayThreeCoinsEachPlusTheLevelUpRollAndTheNextRunGoesOn) {
    json first = Autoplay(12);
    ASSERT_TRUE(first.is_object());
    EXPECT_EQ(first["solved"], 12);
    EXPECT_EQ(first["pack"], "EN");
    EXPECT_EQ(first["game_index"], 12);
    EXPECT_EQ(first["level_ups"], 1);
    const int roll = first["reward_coins"];
    EXPECT_TRUE(roll == 5 || roll == 10 || roll == 15 || roll == 20) << roll;  // one of the bonus amounts
    EXPECT_EQ(first["coins"], 136 + roll);
    EXPECT_GT(first["frames"].get<int>(), 0);
    EXPECT_GT(first["sim_seconds"].get<double>(), 12 * 1.0);
    EXPECT_GE(first["interstitials"].get<int>(), 1);  // from the third solve on, closed by the bot

    json next = Autoplay(3);
    EXPECT_EQ(next["solved"], 3);
    EXPECT_EQ(next["game_index"], 15);
    EXPECT_EQ(next["level_ups"], 0);
    EXPECT_EQ(next["coins"], 145 + roll);
}

// Past four level-ups and, from the thirtieth puzzle on, the keys and chests on answer
// slots: every coin on the balance is one the screens showed as won.
TEST_F(AutoplayTest, FortyFivePuzzlesPassFourLevelUpsAndTheKeyAndChestSchedule) {
    json run = Autoplay(45);
    ASSERT_TRUE(run.is_object());
    EXPECT_EQ(run["solved"], 45);
    EXPECT_EQ(run["level_ups"], 4);
    // Keys sit on one puzzle of each five from the thirtieth solve: three by the 45th.
    EXPECT_EQ(run["chest_rooms"], 1);
    EXPECT_GE(run["hidden_chests"], 1);
    const int rewards = run["reward_coins"];
    // Four rolls of 5..20, and three chests of the room (one may be the best, 50..100).
    EXPECT_GE(rewards, 4 * 5 + 3 * 5);
    EXPECT_LE(rewards, 4 * 20 + 100 + 2 * 10);
    EXPECT_EQ(run["coins"], 100 + 45 * 3 + rewards);  // the hidden chests were declined
}

TEST_F(AutoplayTest, TheSameSeedPlaysTheSameRun) {
    json a = Autoplay(2);
    std::filesystem::remove_all(dir / "data");
    SettleConsent();
    json b = Autoplay(2);
    EXPECT_EQ(a, b);
}

}  // namespace

namespace {

// A copy of the shipped assets (by links) with the English pack replaced.
std::string AssetsWithEnglishPack(const std::filesystem::path& dir, const std::string& pack) {
    namespace fs = std::filesystem;
    const fs::path assets = dir / "assets";
    fs::create_directories(assets / "levels");
    for (const auto& entry : fs::directory_iterator(QUIBBO_ASSETS_DIR))
        if (entry.path().filename() != "levels") fs::create_symlink(entry.path(), assets / entry.path().filename());
    for (const auto& entry : fs::directory_iterator(fs::path(QUIBBO_ASSETS_DIR) / "levels"))
        if (entry.path().filename() != "EN.json")
            fs::create_symlink(entry.path(), assets / "levels" / entry.path().filename());
    std::ofstream(assets / "levels" / "EN.json") << pack;
    return assets.string();
}

}  // namespace

TEST_F(AutoplayTest, FewerPuzzlesThanAskedFailUnlessThePackHasEnded) {
    const std::string twoPuzzles =
        R"([{"answer": "CAT", "category": "Animal", "images": ["1f431"]},
            {"answer": "DOG", "category": "Animal", "images": ["1f436"]}])";
    struct Case {
        const char* name;
        std::string pack;
        int status;
        const char* stopped;
        int solved;
    };
    const Case cases[] = {
        {"the pack ends after two", twoPuzzles, 0, "end_of_pack", 2},
        {"the pack does not load", "[]", 1, "stuck", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        const std::string assets = AssetsWithEnglishPack(dir, c.pack);
        auto r = app_test::Quibbo(Common() + "--assets '" + assets + "' --seed 1 --autoplay 5");
        EXPECT_EQ(r.status, c.status) << r.out;
        const size_t at = r.out.find("{\"solved\"");
        ASSERT_NE(at, std::string::npos) << r.out;
        json summary = json::parse(r.out.substr(at, r.out.find('\n', at) - at));
        EXPECT_EQ(summary["stopped"], c.stopped);
        EXPECT_EQ(summary["solved"], c.solved);
        if (c.status != 0) {
            EXPECT_NE(r.out.find("quibbo: autoplay solved 0 of 5 puzzles"), std::string::npos) << r.out;
        }
    }
}
