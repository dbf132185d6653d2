// A player's first puzzles, played in the real program without a display: start on the
// welcome screen, play, solve by tapping tiles, go on, quit in the middle of the next
// puzzle and find it exactly as it was left.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/text/utf8.h"
#include "quibbo_process.h"

namespace {

using app_test::Quibbo;
using nlohmann::json;

class PuzzleScenario : public app_test::QuibboTest {
protected:
    // Runs the program with a script and gives the JSON of each "dump" line, in order.
    std::vector<json> Run(const std::string& script) {
        auto r = Quibbo(Common() + "--seed 7 --now \"2026-12-22 10:00:00\" --script '" + Script(script) + "'");
        EXPECT_EQ(r.status, 0) << r.out;
        std::vector<json> dumps;
        std::istringstream lines(r.out);
        for (std::string line; std::getline(lines, line);)
            if (line.starts_with("{\"coins\"")) dumps.push_back(json::parse(line));
        return dumps;
    }

    // Script lines that tap, in order, the tray tiles carrying the first `count` letters
    // of the answer (each letter's first tile still in the tray).
    static std::string TapAnswer(const json& puzzle, size_t count) {
        std::vector<std::string> tray = puzzle["tray"].get<std::vector<std::string>>();
        std::vector<bool> used(tray.size(), false);
        std::string script;
        size_t tapped = 0;
        for (const std::string& letter : engine::SplitCodePoints(puzzle["answer"].get<std::string>())) {
            if (letter == " " || letter == "^" || tapped == count) continue;
            for (size_t i = 0; i < tray.size(); ++i) {
                if (used[i] || tray[i] != letter) continue;
                used[i] = true;
                script += "tap GameScene/PlayPanel/TrayPanel/LetterTile[" + std::to_string(i) + "]\nwait 0.4\n";
                break;
            }
            ++tapped;
        }
        return script;
    }
};

TEST_F(PuzzleScenario, SolveGoOnQuitMidPuzzleAndResume) {
    // A fresh start ends on the welcome screen; Play opens the first puzzle of the pack.
    auto first = Run("wait 3\ndump\ntap WelcomeScene/PlayButton\nwait 1\ndump\nquit\n");
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0]["screen"], "welcome");
    EXPECT_EQ(first[1]["screen"], "puzzle");
    EXPECT_EQ(first[1]["gameIndex"], 0);
    const json level0 = first[1]["puzzle"];
    ASSERT_EQ(level0["tray"].size(), 20u);

    // The tray dealt in the first run comes back in the second; tapping the answer's
    // tiles solves it, and continue pays the reward and loads the next puzzle.
    auto second = Run("wait 3\ntap WelcomeScene/PlayButton\nwait 1\ndump\n" + TapAnswer(level0, 99) +
                      "wait 1\ndump\ntap GameScene/PlayPanel/SolvedButtons/ContinueButton\nwait 8\ndump\nquit\n");
    ASSERT_EQ(second.size(), 3u);
    EXPECT_EQ(second[0]["puzzle"]["tray"], level0["tray"]);
    EXPECT_EQ(second[1]["puzzle"]["solved"], true);
    EXPECT_EQ(second[1]["puzzle"]["answer"], level0["answer"]) << "the solved puzzle stays in view";
    EXPECT_EQ(second[1]["gameIndex"], 1);
    EXPECT_EQ(second[2]["gameIndex"], 1);
    EXPECT_EQ(second[2]["coins"], 103);
    EXPECT_EQ(second[2]["puzzle"]["solved"], false);
    EXPECT_NE(second[2]["puzzle"]["answer"], level0["answer"]);
    const json level1 = second[2]["puzzle"];
    for (int slot : level1["slots"]) EXPECT_EQ(slot, -1);

    // Three tiles of the next answer are placed, then the program quits mid-puzzle.
    auto third = Run("wait 3\ntap WelcomeScene/PlayButton\nwait 1\ndump\n" + TapAnswer(level1, 3) + "dump\nquit\n");
    ASSERT_EQ(third.size(), 2u);
    EXPECT_EQ(third[0]["gameIndex"], 1);
    EXPECT_EQ(third[0]["puzzle"]["tray"], level1["tray"]);
    const json left = third[1]["puzzle"];
    int placed = 0;
    for (int slot : left["slots"]) placed += slot >= 0;
    EXPECT_EQ(placed, 3);

    // The next run shows the same tray order and the same placed tiles.
    auto fourth = Run("wait 3\ntap WelcomeScene/PlayButton\nwait 1\ndump\nquit\n");
    ASSERT_EQ(fourth.size(), 1u);
    EXPECT_EQ(fourth[0]["gameIndex"], 1);
    EXPECT_EQ(fourth[0]["coins"], 103);
    EXPECT_EQ(fourth[0]["puzzle"]["tray"], left["tray"]);
    EXPECT_EQ(fourth[0]["puzzle"]["slots"], left["slots"]);
}

}  // namespace
