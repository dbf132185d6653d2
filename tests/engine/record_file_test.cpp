/*
 * Checks record files that hold two copies, where each save goes into the copy that does not hold
 * the newest whole record. A read gives the newest copy that is intact, so a damaged save brings
 * back the one before it. The fixture makes a new folder for each test, and its helpers change the
 * raw bytes directly, without going through the record functions.
 */
#include "engine/io/record_file.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/io/atomic_file.h"

namespace fs = std::filesystem;

namespace {

class RecordFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "quibbo-record-XXXXXX").string();
        // mkdtemp fills in the X's in place, so it needs the writable buffer, and dir copies the
        // result before that buffer goes.
        dir = mkdtemp(pattern.data());
        path = dir + "/record";
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string Bytes() const { return engine::ReadFile(path).value_or(""); }
    void Overwrite(const std::string& bytes) const { std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes; }
    // Flips one byte of the file in place.
    void Damage(size_t at) const {
        std::string b = Bytes();
        // XOR with a nonzero value is sure to change the byte, but a second call at the same place
        // with no save between would restore it. The position must lie within the file.
        b[at] = static_cast<char>(b[at] ^ 0x5a);
        Overwrite(b);
    }
    std::string dir, path;
};

TEST_F(RecordFileTest, SavesAlternateBetweenTwoCopiesInAFileThatKeepsItsSize) {
    EXPECT_FALSE(engine::ReadRecordFile(path));  // none yet
    ASSERT_TRUE(engine::WriteRecordFile(path, "first"));
    const auto size = fs::file_size(path);
    // Longer, shorter and empty records all fit the same file; an empty record is still a record,
    // unlike the missing file above.
    for (const std::string record : {"second", "third, longer than the others", ""}) {
        ASSERT_TRUE(engine::WriteRecordFile(path, record));
        EXPECT_EQ(engine::ReadRecordFile(path), record);
        EXPECT_EQ(fs::file_size(path), size);
    }
}

TEST_F(RecordFileTest, ACopyCutShortLosesOnlyTheSaveThatWasUnderWay) {
    ASSERT_TRUE(engine::WriteRecordFile(path, "older"));
    ASSERT_TRUE(engine::WriteRecordFile(path, "newer"));
    // The copies are equally large, so the second starts at half the file. Its payload begins 24
    // bytes in, and 2 further on is the "w" of "newer".
    const size_t slot = fs::file_size(path) / 2;
    // "newer" went into the second copy; damage its payload as a torn write would.
    Damage(slot + 24 + 2);
    EXPECT_EQ(engine::ReadRecordFile(path), "older");
    // The next save must go into the damaged copy, never over the whole one.
    ASSERT_TRUE(engine::WriteRecordFile(path, "latest"));
    EXPECT_EQ(engine::ReadRecordFile(path), "latest");
    Damage(slot + 24 + 2);
    // Getting "older" back proves that "latest" went into the second copy and left the first
    // untouched.
    EXPECT_EQ(engine::ReadRecordFile(path), "older");

    Damage(24 + 1);  // both copies damaged: nothing whole is left, and that is said
    std::string why;
    EXPECT_FALSE(engine::ReadRecordFile(path, &why));
    EXPECT_FALSE(why.empty());
}

TEST_F(RecordFileTest, AFileOfTheOlderFormatIsReadAsItIsAndTakesTheNextSave) {
    // The length is given because the leading bytes contain zeros. Such a file comes back whole,
    // those bytes included.
    const std::string old = std::string("QBRC\x01\x00\x01\x00", 8) + "whole record";
    Overwrite(old);
    EXPECT_EQ(engine::ReadRecordFile(path), old);
    ASSERT_TRUE(engine::WriteRecordFile(path, "converted"));
    EXPECT_EQ(engine::ReadRecordFile(path), "converted");
}

TEST_F(RecordFileTest, ARecordThatOutgrowsItsCopiesGetsAFileWithRoom) {
    ASSERT_TRUE(engine::WriteRecordFile(path, "small"));
    const auto small = fs::file_size(path);
    // As long as the whole two-copy file, so it cannot fit into one copy.
    const std::string big(static_cast<size_t>(small), 'x');
    ASSERT_TRUE(engine::WriteRecordFile(path, big));
    EXPECT_GT(fs::file_size(path), small);
    EXPECT_EQ(engine::ReadRecordFile(path), big);
    ASSERT_TRUE(engine::WriteRecordFile(path, "small again"));
    EXPECT_EQ(engine::ReadRecordFile(path), "small again");
}

}  // namespace
