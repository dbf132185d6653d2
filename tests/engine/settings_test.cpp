/*
 * Writes a small JSON file to the temp directory, loads it into Settings and checks typed reads,
 * fallback to the caller's default, environment overrides and failed loads.
 */
#include "engine/platform/settings.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/platform/log.h"

using engine::Settings;

TEST(Settings, FileValuesEnvironmentOverridesAndBadInput) {
    auto path = std::filesystem::temp_directory_path() / ("quibbo-settings-" + std::to_string(getpid()) + ".json");
    // The unnamed stream closes at the end of this statement, so the text is on disk before
    // LoadFile opens it.
    std::ofstream(path)
        << R"({"cloud_url": "http://127.0.0.1:9/", "fill_rate": 80, "test_mode": true, "load_seconds": 0.5, "bad": [1]})";
    engine::Log::SetQuiet(true);
    Settings s;
    ASSERT_TRUE(s.LoadFile(path.string()));
    EXPECT_EQ(s.GetString("cloud_url"), "http://127.0.0.1:9/");
    EXPECT_EQ(s.GetInt("fill_rate", 0), 80);
    EXPECT_TRUE(s.GetBool("test_mode", false));
    // An array counts as absent, yet it does not make the load fail.
    EXPECT_FALSE(s.Get("bad"));
    EXPECT_EQ(s.GetInt("cloud_url", 7), 7);  // not a number: default
    EXPECT_EQ(s.GetString("missing", "x"), "x");
    EXPECT_DOUBLE_EQ(s.GetNumber("load_seconds", 0), 0.5);
    EXPECT_DOUBLE_EQ(s.GetNumber("fill_rate", 0), 80);
    EXPECT_DOUBLE_EQ(s.GetNumber("cloud_url", 2.5), 2.5);  // not a number: default

    setenv("QUIBBO_FILL_RATE", "25", 1);
    // The variable was set after LoadFile, so it is looked up at the read: 25 beats the file's 80.
    EXPECT_EQ(s.GetInt("fill_rate", 0), 25);
    unsetenv("QUIBBO_FILL_RATE");

    std::ofstream(path) << "[not an object";
    Settings broken;
    EXPECT_FALSE(broken.LoadFile(path.string()));
    EXPECT_FALSE(broken.LoadFile(path.string() + ".missing"));
    engine::Log::SetQuiet(false);
    std::filesystem::remove(path);
}
