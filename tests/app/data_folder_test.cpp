// Where the game keeps the player's data without --data-dir, and the one move of the
// doubled folder of earlier builds.
#include "app/data_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "engine/io/data_dir.h"

namespace fs = std::filesystem;

namespace {

class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time apart. Removing the folder
        // first clears what an earlier process with the same id may have left.
        root = fs::temp_directory_path() / ("quibbo-data-folder-" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(share());
    }
    void TearDown() override { fs::remove_all(root); }
    fs::path share() const { return root / ".local" / "share"; }
    static void Put(const fs::path& file, const std::string& text) {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    // A missing file reads as empty text, so comparing it with "120" fails without a separate
    // check.
    static std::string Read(const fs::path& file) {
        std::ifstream in(file);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // True if any one note contains the text.
    static bool Said(const app::DataFolder& f, const std::string& what) {
        for (const std::string& n : f.notes)
            if (n.find(what) != std::string::npos) return true;
        return false;
    }
    fs::path root;
};

TEST_F(DataFolderTest, TheDoubledFolderMovesUpOnceAndOnlyIntoAnEmptyPlace) {
    const fs::path target = share() / "quibbo", doubled = target / "quibbo";
    // An empty said means there must be no notes at all, and an empty coinsAt that there is no
    // record to look for.
    struct Case {
        const char* name;
        std::function<void()> before;
        fs::path dir;      // the folder in use
        const char* said;  // a note that says so
        fs::path coinsAt;  // where the earlier run's record is afterwards
    };
    // The move passes through quibbo.moving, next to the target. A folder of that name is a move
    // to be finished, while a plain file there blocks the move and the doubled folder stays in
    // use.
    const Case cases[] = {
        {"a doubled folder alone", [&] { Put(doubled / "coins", "120"); }, target, "moved the data folder",
         target / "coins"},
        {"the new place has files of its own",
         [&] {
             Put(doubled / "coins", "120");
             Put(target / "debug.log", "x");
         },
         target, "is left as it is", doubled / "coins"},
        {"a move cut short between its renames", [&] { Put(share() / "quibbo.moving" / "coins", "120"); }, target,
         "moved the data folder", target / "coins"},
        {"something in the way of the move",
         [&] {
             Put(doubled / "coins", "120");
             Put(share() / "quibbo.moving", "x");
         },
         doubled, "stays in use", doubled / "coins"},
        {"nothing yet", [] {}, target, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty share folder, so nothing carries over from the one
        // before.
        fs::remove_all(share());
        fs::create_directories(share());
        c.before();
        // No XDG_DATA_HOME is given and root stands in for HOME, which keeps everything inside the
        // temporary folder.
        app::DataFolder f = app::ChooseDataFolder(nullptr, root.c_str(), "/nowhere");
        EXPECT_EQ(f.dir, c.dir.string());
        // Tests the first character: an empty text ends there.
        if (*c.said)
            EXPECT_TRUE(Said(f, c.said)) << testing::PrintToString(f.notes);
        else
            EXPECT_TRUE(f.notes.empty()) << testing::PrintToString(f.notes);
        if (!c.coinsAt.empty()) {
            EXPECT_EQ(Read(c.coinsAt), "120");
        }
        // A second start finds nothing more to move.
        app::DataFolder again = app::ChooseDataFolder(nullptr, root.c_str(), "/nowhere");
        // Holds for the blocked move too: the obstacle is still there, so the doubled folder is
        // chosen again.
        EXPECT_EQ(again.dir, f.dir);
        EXPECT_FALSE(Said(again, "moved"));
    }
}

TEST_F(DataFolderTest, AFolderAGameRunsOnStaysWhereItIs) {
    const fs::path doubled = share() / "quibbo" / "quibbo";
    Put(doubled / "coins", "120");
    // The lock lives until the end of the test, so the folder counts as in use while
    // ChooseDataFolder decides. The record must then stay at its old path.
    engine::DataDirLock running(doubled.string());
    ASSERT_TRUE(running.Held());
    app::DataFolder f = app::ChooseDataFolder(nullptr, root.c_str(), "/nowhere");
    EXPECT_EQ(f.dir, doubled.string());
    EXPECT_TRUE(Said(f, "stays in use")) << testing::PrintToString(f.notes);
    EXPECT_EQ(Read(doubled / "coins"), "120");
}

TEST_F(DataFolderTest, XdgDataHomeFirstThenHomeElseTheWorkingFolderSaidAloud) {
    const std::string xdg = (root / "xdg").string();
    EXPECT_EQ(app::ChooseDataFolder(xdg.c_str(), root.c_str(), "/w").dir, xdg + "/quibbo");
    // A relative XDG_DATA_HOME is passed over, as the XDG rules ask, and HOME decides.
    EXPECT_EQ(app::ChooseDataFolder("relative", root.c_str(), "/w").dir, (share() / "quibbo").string());
    app::DataFolder none = app::ChooseDataFolder(nullptr, nullptr, "/w");
    // Only in this last resort does the folder's name start with a dot, and a note names the full
    // path so that the player can find it.
    EXPECT_EQ(none.dir, "/w/.quibbo");
    EXPECT_TRUE(Said(none, "neither XDG_DATA_HOME nor HOME is set: the data folder is /w/.quibbo"));
}

}  // namespace
