// A full disk and a read-only data folder, at start and during play: the game goes on
// and tells the player once, the files from before stay whole, and a screenshot that
// cannot be written is reported. The data folder is a small tmpfs mounted in a mount
// namespace of the test's own (unshare), so nothing outside the test is touched.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "quibbo_process.h"

namespace fs = std::filesystem;

namespace {

class DiskFaultsTest : public app_test::QuibboTest {
protected:
    void SetUp() override {
        QuibboTest::SetUp();
        if (std::system("unshare -rm true >/dev/null 2>&1") != 0) GTEST_SKIP() << "no mount namespaces here";
    }
    // Runs the shell lines in a mount namespace where $MNT is a tmpfs of `kb` kilobytes
    // holding the test's settled data folder as $MNT/data; $Q runs the game on it. The
    // folder is copied back to the test's "after" folder at the end.
    app_test::RunResult Sandboxed(int kb, const std::string& lines) {
        const std::string script =
            Script("set -u\nMNT='" + (dir / "mnt").string() + "'\nmkdir -p \"$MNT\"\nmount -t tmpfs -o size=" +
                       std::to_string(kb) + "k tmpfs \"$MNT\"\ncp -a '" + (dir / "data").string() +
                       "' \"$MNT/data\"\nQ() { SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" + QUIBBO_EXE +
                       "' --headless --data-dir \"$MNT/data\" --seed 5 \"$@\"; echo \"status $?\"; }\n"
                       "fill() { dd if=/dev/zero of=\"$MNT/filler\" bs=4k >/dev/null 2>&1; sync; }\n"
                       // Named in full: a user other than root cannot remount by the folder alone.
                       "remount() { mount -o \"remount,$1,size=" +
                       std::to_string(kb) + "k\" tmpfs \"$MNT\"; }\n" + lines + "\nremount rw\nrm -rf '" +
                       (dir / "after").string() + "'\ncp -a \"$MNT/data\" '" + (dir / "after").string() + "'\n",
                   "sandbox.sh");
        std::string cmd = "unshare -rm bash '" + script + "' 2>&1";
        FILE* p = popen(cmd.c_str(), "r");
        std::string out;
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        int st = pclose(p);
        return {WIFEXITED(st) ? WEXITSTATUS(st) : -1, out};
    }
    static size_t Count(const std::string& text, const std::string& what) {
        size_t n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    }
    std::string Look(const std::string& extra = "") {
        return Script("wait 3\ndump\ntap WelcomeScene/PlayButton\nwait 1\nnodes\ndump\n" + extra + "quit\n",
                      "look.txt");
    }
};

TEST_F(DiskFaultsTest, AFullDiskAtTheFirstStartIsToldOnceAndTheGameGoesOn) {
    const std::string shot = (dir / "mnt" / "shot.png").string();
    auto r = Sandboxed(2048, "fill\nQ --script '" + Look("screenshot " + shot + "\n") + "'\nls \"$MNT\"");
    // The puzzle is played from memory, the player is told, and the screenshot that
    // does not fit is a failure, not a cut-off file.
    EXPECT_NE(r.out.find("\"screen\":\"welcome\""), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"screen\":\"puzzle\""), std::string::npos) << r.out;
    EXPECT_EQ(Count(r.out, "progress can't be saved (disk full"), 1u) << r.out;
    EXPECT_NE(r.out.find("\nSaveNotice/"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("script line 7: cannot write " + shot), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("status 1"), std::string::npos) << r.out;
    // Neither the picture nor its temporary is left; each file's failure is told once.
    EXPECT_EQ(r.out.find("\nshot.png"), std::string::npos) << r.out;
    EXPECT_EQ(Count(r.out, "vyk_local_data_5.dat.tmp"), 1u) << r.out;
}

TEST_F(DiskFaultsTest, AFullOrReadOnlyDiskDuringPlayKeepsTheRecordsFromBefore) {
    struct Case {
        const char* name;
        const char* fault;
        const char* told;  // the save failure's reason in the log, at most once
    } cases[] = {
        {"full", "fill", "disk full"},
        {"read-only", "remount ro", "read-only"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto r =
            Sandboxed(16384, "Q --autoplay 4 >/dev/null 2>&1\nQ --script '" + Look() +
                                 "' 2>/dev/null | grep -o '\"coins\":[0-9]*' | head -1 | sed 's/^/before /'\n" +
                                 c.fault + "\nQ --autoplay 3\nremount rw\nrm -f \"$MNT/filler\"\nQ --script '" +
                                 Look() + "' 2>/dev/null | grep -o '\"coins\":[0-9]*' | head -1 | sed 's/^/after /'");
        // The game went on through the fault, and the records came through whole.
        EXPECT_NE(r.out.find("\"solved\":3"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("status 0"), std::string::npos) << r.out;
        EXPECT_LE(Count(r.out, std::string("progress can't be saved (") + c.told), 1u) << r.out;
        const size_t before = r.out.find("before \"coins\":"), after = r.out.find("after \"coins\":");
        ASSERT_NE(before, std::string::npos) << r.out;
        ASSERT_NE(after, std::string::npos) << r.out;
        EXPECT_GE(std::atoi(r.out.c_str() + after + 15), std::atoi(r.out.c_str() + before + 16)) << r.out;
        for (const auto& entry : fs::directory_iterator(dir / "after"))
            EXPECT_EQ(entry.path().filename().string().find(".corrupt"), std::string::npos) << entry.path();
    }
}

}  // namespace

namespace {

TEST_F(DiskFaultsTest, AReadOnlyDataFolderAtStartStillPlays) {
    auto r = Sandboxed(2048, "rm -f \"$MNT/data/quibbo.lock\"\nremount ro\nQ --script '" + Look() + "'");
    EXPECT_NE(r.out.find("going on without the lock"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"screen\":\"puzzle\""), std::string::npos) << r.out;
    EXPECT_LE(Count(r.out, "progress can't be saved (the data folder is read-only"), 1u) << r.out;
    EXPECT_NE(r.out.find("status 0"), std::string::npos) << r.out;
}

}  // namespace
