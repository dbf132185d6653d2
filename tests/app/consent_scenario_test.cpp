// A first start asks for consent before anything else, in the real program: a script
// goes through the two panels, and the autoplay bot accepts them like a player.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "quibbo_process.h"

namespace {

using nlohmann::json;

class ConsentScenario : public app_test::QuibboTest {
protected:
    // Parses the output lines that begin with `start`, in the order printed, and passes over log
    // lines. A matching line that is not valid JSON throws and fails the test.
    std::vector<json> Lines(const std::string& out, const char* start) {
        std::vector<json> found;
        std::istringstream lines(out);
        for (std::string line; std::getline(lines, line);)
            if (line.starts_with(start)) found.push_back(json::parse(line));
        return found;
    }
};

TEST_F(ConsentScenario, AFirstStartWaitsOnThePanelsAndTheNextOneDoesNot) {
    ForgetConsent();
    // The first dump comes before the panels are answered and the second three seconds after, so
    // the pair shows both sides of the wait.
    const std::string first = Script(std::string("wait 1\ndump\n") + kAcceptConsent + "wait 3\ndump\nquit\n");
    auto r = app_test::Quibbo(Common() + "--seed 1 --script '" + first + "'");
    ASSERT_EQ(r.status, 0) << r.out;
    auto dumps = Lines(r.out, "{\"coins\"");
    ASSERT_EQ(dumps.size(), 2u);
    EXPECT_EQ(dumps[0]["screen"], "preload");
    // No puzzle position is reported yet; a missing key would also read as null here.
    EXPECT_EQ(dumps[0]["gameIndex"], nullptr);
    EXPECT_EQ(dumps[1]["screen"], "welcome");
    // The stored value is the text "True", not a JSON boolean.
    EXPECT_EQ(dumps[1]["prefs"]["qbo_ad_terms_granted4"], "True");

    // Same data folder, and a script that answers no panel: reaching the welcome screen means the
    // earlier consent was kept.
    auto again = app_test::Quibbo(Common() + "--seed 1 --script '" + Script("wait 3\ndump\nquit\n", "again.txt") + "'");
    ASSERT_EQ(again.status, 0) << again.out;
    auto later = Lines(again.out, "{\"coins\"");
    ASSERT_EQ(later.size(), 1u);
    EXPECT_EQ(later[0]["screen"], "welcome");
}

TEST_F(ConsentScenario, TheAutoplayBotAcceptsTheConsentOfAFirstStart) {
    ForgetConsent();
    auto r = app_test::Quibbo(Common() + "--seed 1 --autoplay 2");
    ASSERT_EQ(r.status, 0) << r.out;
    auto summary = Lines(r.out, "{\"solved\"");
    ASSERT_EQ(summary.size(), 1u);
    EXPECT_EQ(summary[0]["solved"], 2);
}

}  // namespace
