/*
 * Checks a writer that queues saves for a background thread, or writes them at once when the
 * background is off. Queued shows bytes still waiting for a path, Flush returns once the queue has
 * been dealt with, and TakeFailures hands over the saves that could not be written.
 */
#include "engine/io/save_writer.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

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
