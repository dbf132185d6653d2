// The --autoplay bot, run as the real program: it plays through the taps a player
// makes, and the same seed gives the same run.
#include <gtest/gtest.h>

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

TEST_F(AutoplayTest, TwelvePuzzlesPayThreeCoinsEachAndTheNextRunGoesOn) {
    json first = Autoplay(12);
    ASSERT_TRUE(first.is_object());
    EXPECT_EQ(first["solved"], 12);
    EXPECT_EQ(first["pack"], "EN");
    EXPECT_EQ(first["game_index"], 12);
    EXPECT_EQ(first["coins"], 136);
    EXPECT_GT(first["frames"].get<int>(), 0);
    EXPECT_GT(first["sim_seconds"].get<double>(), 12 * 1.0);

    json next = Autoplay(3);
    EXPECT_EQ(next["solved"], 3);
    EXPECT_EQ(next["game_index"], 15);
    EXPECT_EQ(next["coins"], 145);
}

TEST_F(AutoplayTest, TheSameSeedPlaysTheSameRun) {
    json a = Autoplay(2);
    std::filesystem::remove_all(dir / "data");
    json b = Autoplay(2);
    EXPECT_EQ(a, b);
}

}  // namespace
