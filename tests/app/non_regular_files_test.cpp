// A folder, a FIFO or a device where the game expects a file, or a file far larger than
// its kind, is refused with one line: the program neither hangs on it nor reads it
// without end. In the data folder such a file costs only what it stood for.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "quibbo_process.h"

namespace fs = std::filesystem;

namespace {

using SpecialFilesTest = app_test::QuibboTest;

// Starts the program with things that are not ordinary files and checks that it still ends by
// itself with the expected status and output. The first test names them on the command line and
// expects a refusal; the second plants them in the data folder and expects the welcome and puzzle
// screens all the same. Both are tables with one program run per row. Quibbo reads until the
// output closes, so a program that blocked on a FIFO would hang the test rather than fail it.
TEST_F(SpecialFilesTest, FilesNamedOnTheCommandLineMustBeRegularAndOfTheirSize) {
    fs::create_directory(dir / "folder");
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0644), 0);
    // One byte over the limit: 1048577 against 1048576.
    std::ofstream(dir / "huge.txt") << std::string((1 << 20) + 1, '#');
    // A refused config ends with status 1, a refused script with 2. In the last case 10000 and
    // 5000 each fit under 14400, so only their sum can cause the refusal.
    struct Case {
        const char* name;
        std::string args;
        int status;
        const char* said;
    } cases[] = {
        {"config is a FIFO", "--config '" + (dir / "fifo").string() + "'", 1, "it is a pipe"},
        {"config is a device", "--config /dev/zero", 1, "it is a device"},
        {"script is a folder", "--script '" + (dir / "folder").string() + "'", 2, "it is a folder"},
        {"script is a FIFO", "--script '" + (dir / "fifo").string() + "'", 2, "it is a pipe"},
        {"script is too big", "--script '" + (dir / "huge.txt").string() + "'", 2, "more than the 1048576"},
        {"script waits past the cap", "--script '" + Script("wait 10000\nwait 5000\ndump\n") + "'", 2,
         "waits 15000 seconds in all, more than the 14400"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = app_test::Quibbo(Common() + c.args);
        EXPECT_EQ(r.status, c.status) << r.out;
        EXPECT_NE(r.out.find(c.said), std::string::npos) << r.out;
    }
}

TEST_F(SpecialFilesTest, SpecialFilesInTheDataFolderStillLetTheGameStart) {
    const fs::path data = dir / "data";
    struct Case {
        const char* name;
        std::function<void()> plant;
        bool asksConsent;  // the preferences that held the consent are gone
    } cases[] = {
        {"record is a FIFO", [&] { mkfifo((data / "vyk_local_data_5.dat").c_str(), 0644); }, false},
        {"record is the zero device", [&] { fs::create_symlink("/dev/zero", data / "vyk_x3_data_EN"); }, false},
        {"record is a folder", [&] { fs::create_directory(data / "vyk_fire_remote_data_3.dat"); }, false},
        {"debug log is a FIFO", [&] { mkfifo((data / "debug.log").c_str(), 0644); }, false},
        {"event log is a FIFO", [&] { mkfifo((data / "analytics.jsonl").c_str(), 0644); }, false},
        {"preferences are a FIFO",
         [&] {
             for (const char* f : {"prefs.sqlite", "prefs.sqlite-wal", "prefs.sqlite-shm"}) fs::remove(data / f);
             mkfifo((data / "prefs.sqlite").c_str(), 0644);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(data);
        SettleConsent();
        c.plant();
        const std::string script = std::string(c.asksConsent ? kAcceptConsent : "") +
                                   "wait 3\ndump\ntap WelcomeScene/PlayButton\nwait 2\ndump\nquit\n";
        auto r = app_test::Quibbo(Common() + "--seed 3 --script '" + Script(script) + "'");
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_NE(r.out.find("\"screen\":\"welcome\""), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("\"screen\":\"puzzle\""), std::string::npos) << r.out;
    }
}

}  // namespace

namespace {

// A screenshot goes only to a new file or over a regular one: a folder, a pipe, a link
// (to a device, a folder or a file) in its place is left as it is and the script fails.
// The lock file in the wrong shape stops the start with a line that names it.
TEST_F(SpecialFilesTest, ScreenshotsAndTheLockFileNeverReplaceWhatIsNotTheGames) {
    const fs::path shots = dir / "shots";
    fs::create_directories(shots / "folder");
    ASSERT_EQ(mkfifo((shots / "fifo").c_str(), 0644), 0);
    std::ofstream(shots / "old.png") << "old picture";
    std::ofstream(shots / "target.txt") << "someone else's";
    fs::create_symlink(shots / "target.txt", shots / "link-to-file.png");
    fs::create_symlink("/dev/null", shots / "link-to-device.png");
    fs::create_symlink(shots / "folder", shots / "link-to-folder.png");
    struct Case {
        const char* name;
        fs::path path;
        bool written;
    } cases[] = {
        {"a new file", shots / "new.png", true},
        {"a regular file", shots / "old.png", true},
        {"a folder", shots / "folder", false},
        {"a pipe", shots / "fifo", false},
        {"a link to a file", shots / "link-to-file.png", false},
        {"a link to a device", shots / "link-to-device.png", false},
        {"a link to a folder", shots / "link-to-folder.png", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto before = fs::symlink_status(c.path).type();
        auto r =
            app_test::Quibbo(Common() + "--script '" + Script("wait 0.5\nscreenshot " + c.path.string() + "\n") + "'");
        EXPECT_EQ(r.status == 0, c.written) << r.out;
        if (c.written) {
            EXPECT_EQ(fs::symlink_status(c.path).type(), fs::file_type::regular);
            std::ifstream in(c.path, std::ios::binary);
            std::string head(4, '\0');
            in.read(head.data(), 4);
            EXPECT_EQ(head, "\x89PNG");
        } else {
            EXPECT_EQ(fs::symlink_status(c.path).type(), before);
            EXPECT_NE(r.out.find("cannot write"), std::string::npos) << r.out;
        }
    }
    std::ifstream target(shots / "target.txt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(target), {}), "someone else's");

    // The lock file is a folder: one line that says so, nothing started.
    const fs::path lock = dir / "data" / "quibbo.lock";
    fs::remove(lock);
    fs::create_directory(lock);
    auto r = app_test::Quibbo(Common());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("the lock file " + lock.string() + " is a folder"), std::string::npos) << r.out;
}

}  // namespace
