// Writers share a folder sync: one made after a writer's mark (a record save's) spares
// it a sync of its own; one made before the mark, or of another folder, does not.
#include "engine/io/folder_sync.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <thread>

#include "engine/io/atomic_file.h"

namespace fs = std::filesystem;

TEST(FolderSync, OnlyASyncOfTheSameFolderBegunAfterTheMarkCounts) {
    std::string pattern = (fs::temp_directory_path() / "quibbo-folder-XXXXXX").string();
    const std::string dir = mkdtemp(pattern.data());
    const std::string other = dir + "/other";
    fs::create_directory(other);

    ASSERT_TRUE(engine::SyncFolder(dir));  // before the mark
    const uint64_t mark = engine::FolderSyncMark(dir);
    EXPECT_FALSE(engine::FolderSyncedSince(dir, mark));
    ASSERT_TRUE(engine::SyncFolder(other));
    EXPECT_FALSE(engine::FolderSyncedSince(dir, mark));
    // A record written whole syncs its folder, from the save writer's thread too.
    std::thread([&] { EXPECT_TRUE(engine::WriteFileAtomic(dir + "/record", "bytes")); }).join();
    EXPECT_TRUE(engine::FolderSyncedSince(dir, mark));
    EXPECT_FALSE(engine::FolderSyncedSince(dir, engine::FolderSyncMark(dir)));
    // A folder that cannot be synced never counts as synced.
    const std::string gone = dir + "/gone";
    const uint64_t goneMark = engine::FolderSyncMark(gone);
    EXPECT_FALSE(engine::SyncFolder(gone));
    EXPECT_FALSE(engine::FolderSyncedSince(gone, goneMark));
    fs::remove_all(dir);
}
