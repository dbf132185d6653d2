/*
 * Starts the game through the shell with dummy video and audio drivers and gives back its exit
 * code and text. Around that, the fixture gives a test its own folder, fills it with settled
 * preferences before the test body runs and deletes it afterwards. Scripts and game data live in
 * that folder, and their paths reach the program through the argument string.
 */
#include "quibbo_process.h"

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>

#include "engine/io/pref_store.h"
#include "game/services/consent_manager.h"
#include "game/state/native_data.h"

namespace app_test {

RunResult Quibbo(const std::string& args) {
    // The arguments reach the shell as they are, so callers must quote paths themselves.
    std::string cmd = std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '") + QUIBBO_EXE + "' " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return {-1, "cannot start " + cmd};
    std::string out;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
    int st = pclose(p);
    return {WIFEXITED(st) ? WEXITSTATUS(st) : -1, out};
}

void QuibboTest::SetUp() {
    dir = std::filesystem::temp_directory_path() / ("quibbo-app-" + std::to_string(getpid()) + "-" +
                                                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "data");
    SettleConsent();
}

void QuibboTest::SettleConsent() {
    // Needed when a test has deleted the data folder and settles consent again.
    std::filesystem::create_directories(dir / "data");
    // The store is destroyed on return, before the test starts the program on the same file.
    engine::PrefStore prefs((dir / "data" / engine::PrefStore::kFileName).string());
    prefs.SetString(game::NativeData().KeyText(game::PrefKeys::CONSENT_SHOWN), "True");
    prefs.SetString(game::ConsentManager::kFormatKey, game::ConsentManager::kFormatValue);
    prefs.SetString(game::NativeData().KeyText(game::PrefKeys::TUTORIAL_SHOWN), "True");
}

void QuibboTest::ForgetConsent() {
    // The write-ahead log and shared-memory file belong to the database, so they go with it.
    for (const char* suffix : {"", "-wal", "-shm"})
        std::filesystem::remove(dir / "data" / (std::string(engine::PrefStore::kFileName) + suffix));
}

void QuibboTest::TearDown() { std::filesystem::remove_all(dir); }

std::string QuibboTest::Script(const std::string& text, const std::string& name) {
    std::string path = (dir / name).string();
    std::ofstream(path) << text;
    return path;
}

std::string QuibboTest::Common() { return "--headless --data-dir '" + (dir / "data").string() + "' "; }

}  // namespace app_test
