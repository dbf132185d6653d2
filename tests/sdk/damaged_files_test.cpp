// Small files of the desktop services that a crash or a hand may have damaged: each is
// read as far as it makes sense, the damage is said in one log line, and nothing throws.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/io/data_dir.h"
#include "engine/platform/log.h"
#include "engine/platform/settings.h"
#include "sdk/game_services/local_game_services.h"
#include "sdk/social_login/local_account.h"

namespace fs = std::filesystem;

// Each case writes one file, runs a reader made afresh and then checks both the result and the
// captured log lines.
TEST(DamagedServiceFiles, AreReadAsFarAsTheyMakeSenseWithALogLine) {
    // The process id keeps test processes that run at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("damaged_files_test_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    ASSERT_TRUE(engine::SetDataDir(dir.string()));
    std::vector<std::string> lines;
    engine::Log::SetSink([&](const std::string& line) { lines.push_back(line); });
    // Matches the user_id in the login cases, so the sound file and the damaged ones differ only
    // in their form.
    engine::Settings::Main().Set("account_id", "7001");
    // A new account object per call has to take its state from the file just written, not from an
    // earlier case.
    auto loggedIn = [] {
        sdk::social_login::LocalAccount account;
        account.Init([] {}, [](bool) {});
        return account.IsLoggedIn();
    };
    // Returns how many achievements count as completed after Activate; the list with 12 in it must
    // still give 1 for first_solve.
    auto achievements = [] {
        sdk::game_services::LocalGameServices services({"first_solve"}, nullptr,
                                                       [](const std::string&) { return std::string(); });
        services.Activate();
        return services.Completed().size();
    };
    struct Case {
        const char* name;
        const char* file;
        const char* content;
        std::function<bool()> check;  // what still holds
        const char* said;             // nullptr: a sound file, no line
    } cases[] = {
        {"a sound login", "account.json", R"({"user_id":"7001"})", loggedIn, nullptr},
        {"a login cut short", "account.json", R"({"user_i)", loggedIn, "account.json is damaged"},
        {"a login of the wrong type", "account.json", R"({"user_id":7001})", loggedIn, "account.json is damaged"},
        {"achievements with a number among the names", "achievements.json", R"(["first_solve", 12])",
         [&] { return achievements() == 1; }, "1 entries that are not names"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The temporary stream closes at the end of this statement, so the content is in the file
        // before the check reads it.
        std::ofstream(dir / c.file, std::ios::binary) << c.content;
        // Drops what earlier cases logged, so that only lines from this check are counted.
        lines.clear();
        EXPECT_TRUE(c.check());
        int said = 0;
        // The condition covers the whole && expression: a line adds 1 if it holds the expected
        // text, and 0 when no text is expected.
        for (const auto& line : lines) said += c.said && line.find(c.said) != std::string::npos ? 1 : 0;
        if (c.said)
            EXPECT_EQ(said, 1);
        else
            EXPECT_TRUE(lines.empty()) << lines.front();
        fs::remove(dir / c.file);
    }
    // The sink refers to the local vector, so it must be taken out before that vector goes away.
    engine::Log::SetSink(nullptr);
    engine::Settings::Main().Set("account_id", "");
    fs::remove_all(dir);
}
