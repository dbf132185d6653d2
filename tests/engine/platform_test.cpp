/*
 * Checks the clock, the random generator and the atomic file helpers, each on its own. Clock tests
 * feed in time by hand, so their results do not depend on the machine's time. Random tests use
 * fixed seeds and therefore repeat exactly, and the file test works in a temporary folder that it
 * removes at the end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>

#include "engine/io/atomic_file.h"
#include "engine/platform/clock.h"
#include "engine/platform/log.h"
#include "engine/platform/random.h"

using namespace engine;

TEST(Clock, DeltaScaleAndSettableNow) {
    Clock c;
    c.SetTimeScale(2);
    c.Advance(0.5f);
    EXPECT_FLOAT_EQ(c.DeltaTime(), 1.0f);
    EXPECT_FLOAT_EQ(c.UnscaledDeltaTime(), 0.5f);
    EXPECT_DOUBLE_EQ(c.Time(), 1.0);
    EXPECT_DOUBLE_EQ(c.UnscaledTime(), 0.5);
    c.Advance(-3);  // a clock never runs backwards
    EXPECT_DOUBLE_EQ(c.Time(), 1.0);

    auto start = ParseLocalIso("2026-12-22 19:05:09");
    ASSERT_TRUE(start);
    c.SetNow(*start);
    // The calendar time ignores the time scale of 2: 19:05:09 plus 1.5 s plus 3600 s is
    // 20:05:10.5, and the text drops the fraction. Scaled time would have given 20:05:12.
    c.Advance(1.5f);
    c.AdvanceNow(3600);
    EXPECT_EQ(FormatLocal(c.NowSeconds()), "2026-12-22 20:05:10");
}

TEST(Clock, LocalTextRoundTripAndRejects) {
    for (const char* text : {"2026-12-22 19:05:09", "2024-02-29 00:00:00", "1999-12-31 23:59:59"}) {
        auto t = ParseLocalIso(text);
        ASSERT_TRUE(t) << text;
        EXPECT_EQ(FormatLocal(*t), text);
    }
    // The near misses matter most: 29 February in a year that is not a leap year, 31 April, hour
    // 24, and a valid time with one extra character behind it.
    for (const char* bad : {"", "2026-13-01 00:00:00", "2023-02-29 10:00:00", "2026-04-31 10:00:00",
                            "2026-12-22 24:00:00", "2026-12-22 19:05:09x", "yesterday"})
        EXPECT_FALSE(ParseLocalIso(bad)) << bad;
}

TEST(Random, SeededAndInclusiveEnds) {
    Random a(42), b(42), c(43);
    bool differs = false;
    // a and b share a seed and must draw the same number of times to stay in step; c only has to
    // differ from them once.
    for (int i = 0; i < 100; ++i) {
        int x = a.Int(0, 1000);
        EXPECT_EQ(x, b.Int(0, 1000));
        differs |= x != c.Int(0, 1000);
    }
    EXPECT_TRUE(differs);

    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = a.Int(3, 7);
        ASSERT_GE(v, 3);
        ASSERT_LE(v, 7);
        seen.insert(v);
        int e = a.IntExclusive(0, 3);
        ASSERT_GE(e, 0);
        ASSERT_LT(e, 3);
        float f = a.Float(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
    }
    EXPECT_EQ(seen.size(), 5u);  // both ends reached
    EXPECT_EQ(a.Int(5, 5), 5);
    // An empty range has no value to pick from, so the lower bound comes back; the reversed bounds
    // below are accepted as if swapped.
    EXPECT_EQ(a.IntExclusive(5, 5), 5);
    int swapped = a.Int(9, 2);
    EXPECT_TRUE(swapped >= 2 && swapped <= 9);
}

TEST(Random, RoughlyUniform) {
    Random r(7);
    std::map<int, int> counts;
    for (int i = 0; i < 60000; ++i) ++counts[r.Int(1, 6)];
    // 60000 rolls over 6 faces give 10000 each, with a standard deviation of about 91, so a margin
    // of 500 leaves ample room.
    for (auto& [face, n] : counts) EXPECT_NEAR(n, 10000, 500) << face;
}

TEST(AtomicFile, WritesReplacesAndLeavesNoTemporary) {
    namespace fs = std::filesystem;
    // The process id keeps test runs going on at the same time out of each other's folder.
    fs::path dir = fs::temp_directory_path() / ("quibbo-io-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    ASSERT_TRUE(MakeDirectories(dir.string()));
    std::string file = (dir / "record.bin").string();
    ASSERT_TRUE(WriteFileAtomic(file, "first"));
    // The explicit length of 7 keeps the zero byte and what follows it; built from the literal
    // alone, the string would end at "sec".
    ASSERT_TRUE(WriteFileAtomic(file, std::string("sec\0ond", 7)));
    EXPECT_EQ(ReadFile(file), std::string("sec\0ond", 7));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator{}), 1);

    EXPECT_EQ(MoveAside(file, "corrupt"), file + ".corrupt");
    ASSERT_TRUE(WriteFileAtomic(file, "x"));
    // The name ending in .corrupt is already taken, so a number is added and the first file set
    // aside is kept.
    EXPECT_EQ(MoveAside(file, "corrupt"), file + ".corrupt.1");
    EXPECT_FALSE(ReadFile(file));

    // A folder that does not exist: reported, nothing thrown.
    Log::SetQuiet(true);
    EXPECT_FALSE(WriteFileAtomic((dir / "missing" / "r.bin").string(), "x"));
    EXPECT_EQ(MoveAside((dir / "missing" / "r.bin").string(), "corrupt"), std::nullopt);
    Log::SetQuiet(false);
    fs::remove_all(dir);
}

TEST(Clock, TheFramePaceFollowsTheAskedRateWithinSaneBounds) {
    // Zero, negative and absurdly high rates all fall back to 1/60 s.
    const std::pair<int, double> cases[] = {{0, 1.0 / 60},    {60, 1.0 / 60}, {30, 1.0 / 30},
                                            {120, 1.0 / 120}, {-5, 1.0 / 60}, {100000, 1.0 / 60}};
    engine::Clock clock;
    for (auto [rate, seconds] : cases) {
        clock.SetTargetFrameRate(rate);
        EXPECT_DOUBLE_EQ(clock.TargetFrameSeconds(), seconds) << rate;
    }
}
