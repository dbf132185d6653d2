// The real program against a local cloud save service: a signed-in player's solves go
// up as they happen, the cloud's progress comes down at the start, and no credential
// is left in the data folder or the output.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "quibbo_process.h"
#include "support/local_http_server.h"

namespace {

using nlohmann::json;

// Sent as it stands after "Basic ", and later searched for as one unbroken text in all that the
// program wrote.
constexpr const char* kCredential = "cXBmPgMfMTS8eaocl3MoqGbkHSQhCRawu6EkhxQ6RLIqnXajeo==";

// gtest builds a new fixture for each test, so every test has its own server, while the runs
// within one test share that server and the data folder.
class CloudRunTest : public app_test::QuibboTest {
protected:
    // Runs the game for count solves, adds its output to *output and returns the last line that
    // starts with {"solved", or a null value if there was none.
    json Autoplay(int count, std::string* output) {
        std::string config = (dir / "config.json").string();
        // The stream is a temporary, closed at the end of the statement, so the file is complete
        // before the game reads it.
        std::ofstream(config) << json{
            {"cloud_url", server.Url()},
            {"cloud_credential", kCredential},
            {"account_id", "7001"}}.dump();
        auto r = app_test::Quibbo(Common() + "--config '" + config + "' --seed 1 --autoplay " + std::to_string(count));
        EXPECT_EQ(r.status, 0) << r.out;
        *output += r.out;
        std::istringstream lines(r.out);
        std::string last;
        for (std::string line; std::getline(lines, line);)
            if (line.starts_with("{\"solved\"")) last = line;
        return last.empty() ? json() : json::parse(last);
    }
    test_support::LocalHttpServer server;
};

TEST_F(CloudRunTest, SolvesAreSavedAndTheCloudsProgressIsTakenAtTheStart) {
    std::string output;
    json first = Autoplay(3, &output);
    auto sent = server.Requests();
    // One load at the start and one save per solve: 1 + 3. An ASSERT, because the entries are
    // indexed below.
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[0].path, "/getData");
    EXPECT_EQ(sent[0].body, R"({"appID":"quibbo","authP":"fb","usrID":"7001"})");
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(sent[i].path, "/saveData");
        EXPECT_EQ(json::parse(sent[i].body)["pos"], i);
    }
    for (const auto& r : sent) EXPECT_EQ(r.Header("Authorization"), std::string("Basic ") + kCredential);

    server.Respond("/getData", {200, R"({"pos": 40, "coins": 900})"});
    json second = Autoplay(3, &output);
    // The cloud's 40 wins over the 3 kept locally, and three solves make 43.
    EXPECT_EQ(second["game_index"], 43);
    EXPECT_GE(second["coins"].get<int>(), 900 + 9);
    EXPECT_EQ(json::parse(server.Requests().back().body)["pos"], 43);

    // Neither the credential nor the header is anywhere the program wrote.
    EXPECT_EQ(output.find(kCredential), std::string::npos);
    EXPECT_EQ(output.find("Basic "), std::string::npos);
    // Only dir / "data" is searched: config.json lies beside it and holds the credential by
    // design.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir / "data")) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(bytes.find(kCredential), std::string::npos) << entry.path();
        EXPECT_EQ(bytes.find("Basic "), std::string::npos) << entry.path();
    }
}

}  // namespace
