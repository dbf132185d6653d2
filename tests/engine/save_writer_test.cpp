#include "engine/io/save_writer.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/io/crash_point.h"
#include "engine/io/record_file.h"

namespace fs = std::filesystem;

namespace {

class SaveWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "quibbo-writer-XXXXXX").string();
        dir = mkdtemp(pattern.data());
        writer.SetBackground(true);
    }
    void TearDown() override {
        // Stopped before the folder is removed, since stopping still writes what is queued.
        writer.SetBackground(false);
        fs::remove_all(dir);
    }
    std::string dir;
    engine::SaveWriter writer;
};

TEST_F(SaveWriterTest, ABurstOfSavesEndsOnDiskAsTheNewestAndIsReadBackMeanwhile) {
    const std::string path = dir + "/record";
    for (int i = 1; i <= 50; ++i) {
        ASSERT_TRUE(writer.Save(path, "save " + std::to_string(i)));
        // Until it is on disk, the newest save is what a read must see.
        auto seen = writer.Queued(path);
        // The queue must be asked before the file. A save that lands between the two calls is then
        // found on disk; the other way round, a read could see the old file and then an empty
        // queue.
        if (!seen) seen = engine::ReadRecordFile(path);
        ASSERT_EQ(seen, "save " + std::to_string(i));
    }
    writer.Flush();
    EXPECT_FALSE(writer.Queued(path));
    EXPECT_EQ(engine::ReadRecordFile(path), "save 50");
    // How many writes happen depends on timing, so only the bounds are fixed: at least one, at
    // most one per save.
    EXPECT_GE(writer.WrittenInBackground(), 1u);
    EXPECT_LE(writer.WrittenInBackground(), 50u);
    EXPECT_TRUE(writer.TakeFailures().empty());
}

TEST_F(SaveWriterTest, AFailedBackgroundSaveComesBackWithItsBytes) {
    const std::string path = dir + "/no such folder/record";
    ASSERT_TRUE(writer.Save(path, "precious"));  // handed over; the failure comes later
    writer.Flush();
    auto failures = writer.TakeFailures();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].path, path);
    EXPECT_EQ(failures[0].bytes, "precious");
    EXPECT_EQ(failures[0].error, ENOENT);
    // Taking the failures empties the list, so each is reported once.
    EXPECT_TRUE(writer.TakeFailures().empty());
}

TEST_F(SaveWriterTest, StoppingTheBackgroundWritesWhatIsQueued) {
    const std::string path = dir + "/record";
    ASSERT_TRUE(writer.Save(path, "last words"));
    writer.SetBackground(false);
    EXPECT_EQ(engine::ReadRecordFile(path), "last words");
    int error = 0;  // and afterwards saves are written at once
    // With no background thread the failure comes straight from Save, through its result and the
    // error number.
    EXPECT_FALSE(writer.Save(dir + "/missing/record", "x", &error));
    EXPECT_EQ(error, ENOENT);
}

}  // namespace

// Saves of several files reach the disk in the order they were made: a child hands over
// three saves and stops right before the writer's second write; what is on disk must be
// the first save only, whatever the files' names. Only a save queued last is replaced by
// a newer one of the same file, never one that other files' saves wait behind.
TEST(SaveWriterOrder, SavesReachTheDiskInTheOrderTheyWereMade) {
    std::string pattern = (fs::temp_directory_path() / "quibbo-order-XXXXXX").string();
    const std::string folder = mkdtemp(pattern.data());
    const std::string coins = folder + "/z-coins", progress = folder + "/a-progress";
    struct Case {
        const char* name;
        int stopBefore;
        const char* coinsFound;
        const char* progressFound;
    } cases[] = {
        {"nothing written", 1, nullptr, nullptr},
        {"the first save only", 2, "coins+mark", nullptr},
        {"the first two", 3, "coins+mark", "position"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(coins);
        fs::remove(progress);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            engine::SaveWriter writer;
            writer.SetBackground(true);
            engine::crash_point::Arm(c.stopBefore);
            writer.Save(coins, "coins+mark");
            writer.Save(progress, "position");
            writer.Save(coins, "coins");  // the mark taken off, after the position
            writer.Flush();
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), engine::crash_point::kExitStatus);
        auto found = [](const std::string& path) { return engine::ReadRecordFile(path); };
        EXPECT_EQ(found(coins), c.coinsFound ? std::optional<std::string>(c.coinsFound) : std::nullopt);
        EXPECT_EQ(found(progress), c.progressFound ? std::optional<std::string>(c.progressFound) : std::nullopt);
    }
    fs::remove_all(folder);
}
