/*
 * Gives each game test a fresh, process-like start and drives the game by hand-stepped frames.
 * SetUp clears the global state, then points storage at a new temporary folder and sets the clock
 * and the log sink. BuildScene writes the consent and tutorial preferences before it creates the
 * scene, and StartGame steps that scene until the welcome screen is up. StopGame ends one run but
 * keeps the data folder, so a test can start the game again on the same records, while TearDown
 * removes the folder too.
 */
#include "game_fixture.h"

#include <stdlib.h>

#include <algorithm>

#include "engine/io/data_dir.h"
#include "engine/io/pref_store.h"
#include "engine/net/http.h"
#include "engine/platform/clock.h"
#include "engine/platform/log.h"
#include "engine/platform/settings.h"
#include "engine/process_state.h"
#include "engine/task/scheduler.h"
#include "engine/tween/tween_manager.h"
#include "game/boot/preload_scene.h"
#include "game/boot/welcome_scene.h"
#include "game/game_assembly.h"
#include "game/instance.h"
#include "game/services/analytics_manager.h"
#include "game/services/consent_manager.h"
#include "game/state/config.h"
#include "game/ui/localization_manager.h"
#include "sdk/app_services/analytics.h"
#include "sdk/app_services/app_services.h"
#include "sdk/attribution/attribution.h"

namespace game_test {

namespace fs = std::filesystem;

int64_t LocalSeconds(int year, int month, int day, int hour, int minute, int second) {
    return *engine::FromLocal({year, month, day, hour, minute, second});
}

void ResetProcessState() {
    engine::ResetProcessState();
    game::ResetInstances();
}

TempDataDir::TempDataDir() {
    // mkdtemp overwrites the six trailing X characters in place, so they must end the name and the
    // string must be writable.
    std::string pattern = (fs::temp_directory_path() / "quibbo-test-XXXXXX").string();
    char* made = mkdtemp(pattern.data());
    if (!made) throw std::runtime_error("cannot make a temporary folder");
    _path = made;
}

TempDataDir::~TempDataDir() {
    // With an error code, remove_all reports a failed deletion there instead of throwing out of
    // the destructor; the folder is then left behind.
    std::error_code ec;
    fs::remove_all(_path, ec);
}

std::vector<std::string> TempDataDir::Files() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(_path)) names.push_back(e.path().filename().string());
    // Directory iteration has no fixed order; sorting lets a test compare against a literal list.
    std::sort(names.begin(), names.end());
    return names;
}

void GameFixture::SetUp() {
    ResetProcessState();
    dataDir = std::make_unique<TempDataDir>();
    ASSERT_TRUE(engine::SetDataDir(dataDir->Path()));
    now = LocalSeconds(2026, 6, 15, 12, 0, 0);
    engine::Clock::Main().SetNow(now);
    engine::Log::SetQuiet(true);
    engine::Log::SetSink([this](const std::string& line) { log.push_back(line); });
}

void GameFixture::SettleConsent() {
    game::NativeData().SetKey(game::PrefKeys::CONSENT_SHOWN, true);
    engine::PrefStore::Main().SetString(game::ConsentManager::kFormatKey, game::ConsentManager::kFormatValue);
}

// The format key that SettleConsent writes stays in the store. Set askConsent as well before the
// next BuildScene, or it marks the consent as shown again.
void GameFixture::ForgetConsent() {
    game::NativeData prefs;
    for (game::PrefKeys key :
         {game::PrefKeys::CONSENT_SHOWN, game::PrefKeys::PRIVACY_TERMS_GRANTED, game::PrefKeys::AD_TERMS_GRANTED})
        engine::PrefStore::Main().DeleteKey(prefs.KeyText(key));
}

void GameFixture::TearDown() {
    // The scene goes first, while the global state and the data folder still exist, and the folder
    // goes last.
    scene.reset();
    ResetProcessState();
    dataDir.reset();
}

void GameFixture::BuildScene() {
    if (!askConsent) SettleConsent();
    if (!showTutorial) game::NativeData().SetKey(game::PrefKeys::TUTORIAL_SHOWN, true);
    scene = std::make_unique<engine::Scene>();
    game::BuildGame(*scene);
}

bool GameFixture::StartGame(int maxFrames) {
    BuildScene();
    // The check comes before each step, so no further frame runs once the welcome screen shows.
    for (int i = 0; i < maxFrames && !WelcomeShown(); ++i) Frames(1);
    return WelcomeShown();
}

void GameFixture::StopGame() {
    scene.reset();
    // The game's own state goes, with the work it left queued; the test's clock,
    // settings, screen and captured log stay for the next start.
    engine::Scheduler::Main().Clear();
    engine::TweenManager::Main().Clear();
    engine::PrefStore::CloseMain();
    engine::HttpClient::SetMain(nullptr);
    game::ResetInstances();
}

void GameFixture::Frames(int n, float dt) {
    for (int i = 0; i < n; ++i) {
        // As in a headless run: while a request runs, a frame lasts as long as it says,
        // so a reply comes within the same game time as in the window.
        if (engine::HttpClient::Main().InFlight() > 0) engine::HttpClient::Main().Wait(dt);
        scene->Step(dt);
    }
}

bool GameFixture::WelcomeShown() const {
    auto* welcome = game::WelcomeScene::Instance;
    auto* preload = game::PreloadScene::Instance;
    // Both conditions are needed: during the hand-over the welcome node can be active while the
    // preload screen is still up.
    return welcome && welcome->GetNode()->ActiveInHierarchy() && preload && !preload->GetNode()->ActiveInHierarchy();
}

void GameFixture::OpenPuzzle() {
    game::WelcomeScene::Instance->PlayNow();
    Frames(20, 0.02f);
}

bool GameFixture::LogContains(const std::string& part) const { return LogIndex(part) >= 0; }

int GameFixture::LogCount(const std::string& part) const {
    int n = 0;
    // Adds one per matching line, however often the text occurs in it.
    for (const std::string& line : log) n += line.find(part) != std::string::npos;
    return n;
}

int GameFixture::LogIndex(const std::string& part) const {
    for (size_t i = 0; i < log.size(); ++i)
        if (log[i].find(part) != std::string::npos) return static_cast<int>(i);
    return -1;
}

void GameFixture::SwitchLanguage(game::LangType lang) {
    game::Config::Instance().LocalData->Language = lang;
    game::LocalizationManager::Instance->Load();
    game::LocalizationManager::Instance->UpdateLang();
}

}  // namespace game_test
