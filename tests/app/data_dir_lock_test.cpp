// One game per data directory: a second one stops at once and touches nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "engine/io/atomic_file.h"
#include "engine/io/data_dir.h"
#include "quibbo_process.h"

namespace fs = std::filesystem;

using DataDirLockTest = app_test::QuibboTest;

TEST_F(DataDirLockTest, ASecondGameOnTheSameDataDirectoryExitsWithOneLine) {
    const std::string data = (dir / "data").string();
    ASSERT_EQ(app_test::Quibbo(Common()).status, 0);  // a first start leaves its records
    const auto before = engine::ReadFile(data + "/vyk_local_data_5.dat");
    ASSERT_TRUE(before);

    std::string why;
    std::optional<engine::DataDirLock> running(std::in_place, data, &why);  // the game that runs there
    ASSERT_TRUE(running->Held()) << why;
    const std::string script = Script("wait 1\ntap WelcomeScene/PlayButton\nwait 1\nquit\n");
    auto second = app_test::Quibbo(Common() + "--script '" + script + "'");
    EXPECT_EQ(second.status, 1);
    EXPECT_NE(second.out.find("another quibbo is running"), std::string::npos) << second.out;
    EXPECT_EQ(std::count(second.out.begin(), second.out.end(), '\n'), 1) << second.out;
    EXPECT_EQ(engine::ReadFile(data + "/vyk_local_data_5.dat"), before);
    EXPECT_FALSE(fs::exists(data + "/vyk_x3_data_EN"));  // it never reached a puzzle

    running.reset();  // the first one quits: the next start plays
    EXPECT_EQ(app_test::Quibbo(Common() + "--script '" + script + "'").status, 0);
    EXPECT_TRUE(fs::exists(data + "/vyk_x3_data_EN"));
}
