// The hints in the real program without a display: bought with coins from the keyboard,
// paid by a house video watched to the end, and a video closed early that pays nothing.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "quibbo_process.h"

namespace {

using nlohmann::json;

class HintScenario : public app_test::QuibboTest {
protected:
    // Writes a config only when one is given, runs the program with a fixed seed and parses the
    // output lines that begin with the dump's "coins" key; other lines are skipped. A bad exit
    // status is recorded without stopping the test, so callers check the number of dumps before
    // indexing them.
    std::vector<json> Run(const std::string& script, const std::string& config = "") {
        std::string args = Common() + "--seed 1 --script '" + Script(script) + "'";
        if (!config.empty()) {
            std::ofstream(dir / "config.json") << config;
            args += " --config '" + (dir / "config.json").string() + "'";
        }
        auto r = app_test::Quibbo(args);
        EXPECT_EQ(r.status, 0) << r.out;
        std::vector<json> dumps;
        std::istringstream lines(r.out);
        for (std::string line; std::getline(lines, line);)
            if (line.starts_with("{\"coins\"")) dumps.push_back(json::parse(line));
        return dumps;
    }
    // An empty slot holds -1, so counting values from 0 up gives the placed letters: slots of -1,
    // 4, -1 give 1.
    static int Filled(const json& dump) {
        int n = 0;
        for (const auto& slot : dump["puzzle"]["slots"]) n += slot.get<int>() >= 0;
        return n;
    }
};

TEST_F(HintScenario, ExposeFromTheButtonAndEnterOnAFreshStart) {
    auto dumps =
        Run("wait 3\ntap WelcomeScene/PlayButton\nwait 1\n"
            "tap GameScene/PlayPanel/ExposeButton\nkey Return\nwait 1\ndump\nquit\n");
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_EQ(dumps[0]["screen"], "puzzle");
    // The other tests here show a start balance of 100, so this hint costs 25.
    EXPECT_EQ(dumps[0]["coins"], 75);
    EXPECT_EQ(Filled(dumps[0]), 1);
}

TEST_F(HintScenario, AVideoClosedEarlyPaysNothingAndOneWatchedToTheEndPaysTheHint) {
    const std::string open =
        "wait 3\ntap WelcomeScene/PlayButton\nwait 1\ntap GameScene/PlayPanel/ExposeButton\nwait 0.5\n";
    // The video lasts 2 seconds after a 0.2 second load. Closing it within about 1 second is
    // therefore early, while the last wait of 2.5 seconds covers the full 2.2. The second video
    // tap relies on the dialog still being open after the first.
    auto dumps = Run(open +
                         "tap GameScene/HintDialog/Body/VideoButton\nwait 1\n"
                         "tap HouseAds/RewardedVideo/Card/CloseButton\nwait 1\ndump\n"
                         "tap GameScene/HintDialog/Body/VideoButton\nwait 2.5\ndump\nquit\n",
                     R"({"ads_video_seconds": 2, "ads_load_seconds": 0.2})");
    ASSERT_EQ(dumps.size(), 2u);
    EXPECT_EQ(dumps[0]["coins"], 100);
    EXPECT_EQ(Filled(dumps[0]), 0);
    EXPECT_EQ(dumps[1]["coins"], 100);
    EXPECT_EQ(Filled(dumps[1]), 1);
    EXPECT_EQ(dumps[1]["prefs"]["qbo_solve_streak_with_no_hints4"], "-1");
}

TEST_F(HintScenario, WithoutFillTheVideoButtonDoesNothingAndCoinsStillPay) {
    auto dumps =
        Run("wait 3\ntap WelcomeScene/PlayButton\nwait 1\ntap GameScene/PlayPanel/QuickSolveButton\nwait 0.5\n"
            "tap GameScene/HintDialog/Body/VideoButton\nwait 1\ndump\n"
            "tap GameScene/HintDialog/Body/UseCoinButton\nwait 1\ndump\nquit\n",
            R"({"ads_fill": false})");
    ASSERT_EQ(dumps.size(), 2u);
    // With no ad to show, the dialog stays open, which the coin tap that follows depends on.
    EXPECT_FALSE(dumps[0]["puzzle"]["solved"].get<bool>());
    EXPECT_TRUE(dumps[1]["puzzle"]["solved"].get<bool>());
    // 100 at the start, less 45 for the solve, plus 3 for the solved puzzle: 58.
    EXPECT_EQ(dumps[1]["coins"], 100 - 45 + 3);
}

}  // namespace
