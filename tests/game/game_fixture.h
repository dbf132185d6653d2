#pragma once
// A fresh game for each test: a temporary data directory, a fixed local clock, cleared
// process-wide state (tasks, tweens, Config, preference store, analytics list), the
// debug log captured, and helpers to start the game the way the app does.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "game/state/config.h"
#include "game/state/level_type.h"
#include "game/state/native_data.h"
#include "game/state/storage_manager.h"

namespace game_test {

// Epoch seconds of a local time.
int64_t LocalSeconds(int year, int month, int day, int hour, int minute, int second);

// Process-wide state back to a fresh start (a new process, as far as the game sees):
// engine::ResetProcessState and game::ResetInstances.
void ResetProcessState();

class TempDataDir {
public:
    TempDataDir();
    ~TempDataDir();
    const std::string& Path() const { return _path; }
    std::string File(const std::string& name) const { return _path + "/" + name; }
    // Names of the files in the folder, sorted.
    std::vector<std::string> Files() const;

private:
    std::string _path;
};

class GameFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A player who went through the consent panels on an earlier start: the gate lets
    // the game start at once (no address is configured, so consent applies). Every
    // scene is built so unless askConsent is set.
    void SettleConsent();
    // The next start asks for consent again, as on a first start of this version.
    void ForgetConsent();
    bool askConsent = false;
    // Unless set, every scene is built for a player who has finished the tutorial.
    bool showTutorial = false;
    // Builds the game's scene (Main's creation step runs here).
    void BuildScene();
    // Builds the scene and steps frames until the welcome screen shows (at most
    // maxFrames); true when it did.
    bool StartGame(int maxFrames = 60);
    // Ends the run: the scene goes away with the game's slots and queued work; the data
    // directory, clock, settings, screen and captured log stay, as after the game was
    // closed on the same machine.
    void StopGame();
    void Frames(int n, float dt = 1.0f / 60);
    // Plays the current pack from the welcome screen, as the play button does, and lets
    // the puzzle screen slide in.
    void OpenPuzzle();
    bool WelcomeShown() const;
    // Switches the running game's texts as the language dialog does.
    void SwitchLanguage(game::LangType lang);

    // Preferences and records as the running game sees them.
    game::NativeData Prefs() const { return game::NativeData(); }
    bool LogContains(const std::string& part) const;
    // How many captured log lines contain `part`.
    int LogCount(const std::string& part) const;
    // Index of the first captured log line containing `part`, or -1.
    int LogIndex(const std::string& part) const;

    std::unique_ptr<TempDataDir> dataDir;
    std::unique_ptr<engine::Scene> scene;
    std::vector<std::string> log;
    int64_t now = 0;
};

// A game with only its records: a StorageManager on a node of its own and the
// configuration loaded, no scene.
class StorageFixture : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        storage = holder.AddComponent<game::StorageManager>();
        game::Config::Instance().Load();
    }
    void TearDown() override {
        holder.Destroy();
        GameFixture::TearDown();
    }
    engine::Node holder{"StorageManager"};
    game::StorageManager* storage = nullptr;
};

}  // namespace game_test
