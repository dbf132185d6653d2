/*
 * Appends lines to a log file with a small size cap and reads the files back to see which lines
 * survive.
 */
#include "engine/io/rotating_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/io/atomic_file.h"
#include "engine/io/data_dir.h"

namespace {

TEST(RotatingFileTest, RollsOverAtItsCapKeepingOneOlderFile) {
    namespace fs = std::filesystem;
    std::string dir = (fs::temp_directory_path() / ("quibbo-rotate-" + std::to_string(::getpid()))).string();
    fs::remove_all(dir);
    // This comes before the appends because the file is given by a relative name and is expected
    // inside this folder.
    ASSERT_TRUE(engine::SetDataDir(dir));
    engine::RotatingFile file("events.jsonl", 20);
    for (const char* line : {"aaaaaaaa", "bbbbbbbb", "cccccccc", "dddddddd", "eeeeeeeee"})
        ASSERT_TRUE(file.AppendLine(line));
    // 9 bytes a line: two fit under 20, the third starts a new file, the fifth another.
    EXPECT_EQ(engine::ReadFile(dir + "/events.jsonl"), "eeeeeeeee\n");
    // The second rollover replaces the older file, so the a and b lines are gone.
    EXPECT_EQ(engine::ReadFile(dir + "/events.jsonl.1"), "cccccccc\ndddddddd\n");
    EXPECT_FALSE(engine::FileExists(dir + "/events.jsonl.2"));
    fs::remove_all(dir);
}

}  // namespace
