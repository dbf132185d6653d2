// Files the game reads and writes hold it to a size that fits their kind, and nothing
// but a regular file is read or written: a folder, a FIFO or a device in a file's
// place is refused at once, never read without end or waited on.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/io/atomic_file.h"
#include "engine/io/data_dir.h"
#include "engine/io/rotating_file.h"
#include "engine/platform/log.h"

namespace fs = std::filesystem;

namespace {

class BoundedIoTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "quibbo-bounded-XXXXXX").string();
        dir = mkdtemp(pattern.data());
    }
    void TearDown() override {
        engine::Log::OpenFile("");
        fs::remove_all(dir);
    }
    std::string Path(const std::string& name) const { return dir + "/" + name; }
    std::string dir;
};

TEST_F(BoundedIoTest, OnlyRegularFilesWithinTheirLimitAreRead) {
    std::ofstream(Path("small")) << "hello";
    std::ofstream(Path("big")) << std::string(2000, 'x');
    fs::create_directory(Path("folder"));
    ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0644), 0);
    fs::create_symlink("/dev/zero", Path("zero"));
    struct Case {
        const char* name;
        size_t limit;
        const char* refusal;  // nullptr: read
    } cases[] = {
        {"small", 5, nullptr},     {"big", 1999, "holds 2000 bytes, more than the 1999"},
        {"folder", 100, "folder"}, {"fifo", 100, "pipe"},
        {"zero", 100, "device"},   {"missing", 100, "No such file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string why;
        auto text = engine::ReadFile(Path(c.name), c.limit, &why);
        if (!c.refusal) {
            EXPECT_EQ(text, "hello");
            continue;
        }
        EXPECT_FALSE(text);
        EXPECT_NE(why.find(c.refusal), std::string::npos) << why;
    }
}

// A file is read into a string of its size, not of twice it; one that reads past the
// size seen (as the kernel's own files, which say 0 bytes, do) is still read whole, and
// still within the limit.
TEST_F(BoundedIoTest, AFileCostsItsOwnSizeAndOneReadingPastItsSizeIsReadWhole) {
    const std::string pack(300000, 'p');
    std::ofstream(Path("pack"), std::ios::binary) << pack;
    auto text = engine::ReadFile(Path("pack"));
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, pack);
    EXPECT_LT(text->capacity(), pack.size() + 4096);

    std::ifstream in("/proc/self/maps");
    const std::string maps((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(maps.size(), 0u);
    auto grown = engine::ReadFile("/proc/self/maps");
    ASSERT_TRUE(grown);
    EXPECT_GT(grown->size(), maps.size() / 2);  // the maps of this process, read at another moment
    EXPECT_NE(grown->find("[stack]"), std::string::npos);
    std::string why;
    EXPECT_FALSE(engine::ReadFile("/proc/self/maps", 10, &why));
    EXPECT_NE(why.find("more than the 10"), std::string::npos) << why;
}

TEST_F(BoundedIoTest, TheDebugLogCutsLongLinesCountsRepeatsAndRotates) {
    std::vector<std::string> sunk;
    engine::Log::SetSink([&](const std::string& line) { sunk.push_back(line); });
    engine::Log::SetQuiet(true);
    const std::string log = Path("debug.log");
    engine::Log::OpenFile(log, 20000);
    const std::string answer(100000, 'A');
    for (int i = 0; i < 1000; ++i) engine::Log::Error("the answer \"" + answer + "\" has no picture");
    engine::Log::Message("done");
    for (int i = 0; i < 100; ++i) engine::Log::Message("line " + std::to_string(i) + std::string(300, '.'));
    engine::Log::OpenFile("");
    engine::Log::SetSink(nullptr);
    engine::Log::SetQuiet(false);

    // Tests still see every line whole.
    ASSERT_EQ(sunk.size(), 1101u);
    const std::string full = "error: the answer \"" + answer + "\" has no picture";
    EXPECT_EQ(sunk[0], full);
    // The file holds the newest lines, the one before it the older; each under the cap.
    auto now = engine::ReadFile(log), before = engine::ReadFile(log + ".1");
    ASSERT_TRUE(now && before);
    EXPECT_FALSE(fs::exists(log + ".2"));
    EXPECT_LE(now->size(), 20000u);
    EXPECT_LE(before->size(), 20000u);
    EXPECT_NE(now->find("line 99."), std::string::npos);
    // The whole run's lines: the long one cut, written three times, then counted.
    auto Count = [](const std::string& text, const std::string& what) {
        size_t n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    };
    const std::string all = *before + *now;
    const std::string cut = full.substr(0, engine::Log::kMaxLineBytes) + " ... (" +
                            std::to_string(full.size() - engine::Log::kMaxLineBytes) + " more bytes)\n";
    EXPECT_EQ(Count(all, cut), 3u);
    EXPECT_EQ(Count(all, "(the line above came 997 more times)\ndone\n"), 1u);
    for (const char* line : {"line 0.", "line 50.", "line 99."}) EXPECT_EQ(Count(all, line), 1u) << line;
}

TEST_F(BoundedIoTest, AppendedFilesRefuseAFifoAndOverlongLines) {
    ASSERT_TRUE(engine::SetDataDir(dir));
    std::vector<std::string> sunk;
    engine::Log::SetSink([&](const std::string& line) { sunk.push_back(line); });
    ASSERT_EQ(mkfifo(Path("events.jsonl").c_str(), 0644), 0);
    engine::RotatingFile events("events.jsonl", 1 << 20);
    // Neither waits for a reader of the FIFO; the failure is told once.
    EXPECT_FALSE(events.AppendLine("{}"));
    EXPECT_FALSE(events.AppendLine("{}"));
    engine::Log::OpenFile(Path("events.jsonl"));
    engine::Log::SetSink(nullptr);
    size_t told = 0;
    for (const std::string& line : sunk) told += line.find("cannot append to events.jsonl") != std::string::npos;
    EXPECT_EQ(told, 1u);
    EXPECT_NE(sunk.back().find("must be a regular file"), std::string::npos);

    fs::remove(Path("events.jsonl"));
    EXPECT_FALSE(events.AppendLine(std::string(engine::RotatingFile::kMaxLineBytes + 1, 'x')));
    EXPECT_TRUE(events.AppendLine("{}"));
    EXPECT_EQ(engine::ReadFile(Path("events.jsonl")), "{}\n");
}

}  // namespace
