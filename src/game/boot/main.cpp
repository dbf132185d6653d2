#include "game/boot/main.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/io/pref_store.h"
#include "engine/io/save_writer.h"
#include "engine/platform/application.h"
#include "engine/platform/clock.h"
#include "engine/platform/log.h"
#include "engine/platform/settings.h"
#include "game/boot/preload_scene.h"
#include "game/boot/welcome_scene.h"
#include "game/services/advert_manager.h"
#include "game/services/analytics_manager.h"
#include "game/services/app_services_manager.h"
#include "game/services/attribution_manager.h"
#include "game/services/remote_limits.h"
#include "game/state/coin_balance.h"
#include "game/state/config.h"
#include "game/state/json_manager.h"
#include "game/state/reward_ledger.h"
#include "game/state/storage_manager.h"
#include "game/state/sync_manager.h"
#include "game/state/time_text.h"
#include "game/ui/localization_manager.h"

namespace game {

namespace {

constexpr int64_t kSecondsPerDay = 24 * 60 * 60;

template <class T>
T& Need(T* instance, const char* what) {
    if (!instance) throw std::runtime_error(std::string("no ") + what + " in the scene");
    return *instance;
}

NativeData& Prefs() {
    auto& native = Config::Instance().NativeData;
    if (!native) throw std::runtime_error("the game state is not loaded");
    return *native;
}

// How long the services may keep the start on the loading screen, all of them together,
// in seconds of game time ("startup_timeout"). Each keeps its own time-out too.
constexpr double kDefaultStartupBound = 10;

// One awaited stage. A throw while starting it or while it runs is logged with the
// stage's name; the chain then goes on. With a deadline (game time) the chain stops
// waiting for the stage then: the stage runs on to its end, unwaited.
engine::Task<> AwaitStage(std::string name, std::function<engine::Task<>()> start,
                          std::optional<double> deadline = std::nullopt) {
    engine::Log::Message("start-up: " + name);
    try {
        engine::Task<> task = start();
        if (deadline) {
            const double until = *deadline;
            co_await engine::Until([&task, until] { return task.IsDone() || engine::Clock::Main().Time() >= until; });
            if (!task.IsDone()) {
                engine::Log::Error(
                    "start-up stage \"" + name +
                    "\" is still waiting at the end of the start-up's time; the game goes on without it");
                co_return;
            }
        }
        co_await task;
    } catch (const std::exception& e) {
        engine::Log::Exception(e, "start-up stage \"" + name + "\"");
    } catch (...) {
        engine::Log::Error("start-up stage \"" + name + "\" failed");
    }
}

// One stage that runs at once, guarded the same way.
void RunStage(const std::string& name, const std::function<void()>& step) {
    engine::Log::Message("start-up: " + name);
    try {
        step();
    } catch (const std::exception& e) {
        engine::Log::Exception(e, "start-up stage \"" + name + "\"");
    } catch (...) {
        engine::Log::Error("start-up stage \"" + name + "\" failed");
    }
}

// A start is the first one only when the preference store says so and no game record
// was found: losing the preference store costs preferences, never coins or progress.
// The starting coins are on disk before the flag is cleared (the flag reaches the file
// with the start-up's commit, later still), so a stop between the two leaves coins on
// disk and the next start sees a record.
void FirstLaunch(bool recordsFound) {
    Config& config = Config::Instance();
    NativeData& prefs = Prefs();
    if (!prefs.GetKey(PrefKeys::FIRST_LAUNCH, true)) return;
    if (recordsFound) {
        engine::Log::Error(
            "the preferences have no earlier start but game records exist; "
            "the stored coins and progress are kept and no starting coins are granted");
        prefs.SetKey(PrefKeys::FIRST_LAUNCH, false);
        return;
    }
    // A fetched starting amount wins over the default of 100.
    config.LocalData->CoinCount = ClampCoins(config.RemoteData->StartingCoinAmount);
    config.RetrieveLegacyData();
    // The earlier app's coins are merged only here, on a start with no record, and are
    // marked in the same save as the starting coins: a lost preference file never
    // brings them again.
    config.RetrieveLegacyCoins();
    config.LocalData->Claims[ledger::kLegacyCoins] = 1;
    Need(StorageManager::Instance, "StorageManager").SaveLocalData();
    engine::SaveWriter::Main().Flush();  // a save handed to the background writer is on disk
    prefs.SetKey(PrefKeys::FIRST_LAUNCH, false);
    if (AttributionManager::Instance)
        AttributionManager::Instance->NewPlayerEvent();
    else
        engine::Log::Error("no AttributionManager; the new-player event is not sent");
    AnalyticsManager::LogEvent("new_player");
}

// The earlier app's coins were looked at by the first launch (or by an earlier start):
// the flag only follows. A player with records from before never gets them again.
void LegacyCoins() {
    NativeData& prefs = Prefs();
    if (prefs.GetKey(PrefKeys::ORVEL_COIN_RETRIEVE, false)) return;
    prefs.SetKey(PrefKeys::ORVEL_COIN_RETRIEVE, true);
}

// Logs "day_three_returned" when the previous start lies three whole days back or more.
// A stored time that does not parse skips the test for this start.
void ReturnTest() {
    NativeData& prefs = Prefs();
    if (!prefs.HasKey(PrefKeys::GAME_STARTED_TIME)) return;
    std::string text = prefs.GetKey<std::string>(PrefKeys::GAME_STARTED_TIME);
    auto previous = ParseTimeText(text);
    if (!previous) {
        engine::Log::Error("the previous start time \"" + text + "\" is not a time; the return test is skipped");
        return;
    }
    int64_t elapsed = engine::Clock::Main().NowSeconds() - *previous;
    if (elapsed / kSecondsPerDay >= 3) AnalyticsManager::LogEvent("day_three_returned");
}

}  // namespace

int Main::TargetFrameRate() { return engine::Clock::Main().TargetFrameRate(); }

void Main::Awake() {
    _startWrites.emplace(engine::PrefStore::Main());
    Config::Instance().Load();
    StorageManager* storage = StorageManager::Instance;
    if (!storage) {
        engine::Log::Error("no StorageManager in the scene; the game starts with default records");
        return;
    }
    storage->SweepTemporaries();
    _recordsFound = storage->AnyRecordStored();
    storage->LoadLocalData();
    storage->LoadRemoteData();
    KeepRemoteValuesInRange(*Config::Instance().RemoteData, "the stored remote record");
    // The preference entries of the reward claims follow the player's record.
    ledger::Reconcile();
    // A first start speaks English (or what the earlier app's data says, later in the
    // start-up); a deployment may have it take the system's language instead.
    if (!_recordsFound && engine::Settings::Main().GetBool("language_from_system", false))
        Config::Instance().LocalData->Language = LocalizationManager::SystemLanguage();
    // The screens shown before the start-up chain speak the player's language too.
    if (LocalizationManager* texts = LocalizationManager::Instance) {
        texts->Load();
        texts->UpdateLang();
    }
}

void Main::Start() {
    engine::Clock::Main().SetTargetFrameRate(kTargetFrameRate);
    PreloadScene::OnConsentComplete.Add(this, &Main::OnConsentComplete);
    if (PreloadScene* preload = PreloadScene::Instance) {
        preload->Show();
        preload->CheckConsent();
    } else {
        engine::Log::Error("no preload screen in the scene; going on without the consent gate");
        OnConsentComplete();
    }
    AnalyticsManager::LogEvent("session_start");
}

void Main::OnDestroy() {
    PreloadScene::OnConsentComplete.Remove(this, &Main::OnConsentComplete);
    _startWrites.reset();
}

void Main::OnConsentComplete() {
    if (_chain.Valid()) {
        engine::Log::Error("consent was reported settled twice; the start-up chain runs once");
        return;
    }
    // The answers given on the panels are committed now, not with the start-up's other
    // preferences: a stop while the services start must not ask again. Their sync comes
    // with the start-up's commit (a power cut before it asks again; nothing is earned
    // yet), so a first start syncs the folder once, for the record. (A returning player
    // gave none, and nothing is written.)
    engine::PrefStore::Main().Flush(engine::PrefStore::Sync::UNSYNCED);
    _chain = StartupChain();
}

engine::Task<> Main::StartupChain() {
    // The chain may outlive this component (a scene torn down mid-start in tests);
    // it stops quietly once the node is gone.
    std::weak_ptr<void> life = GetNode()->LifeToken();
    Main* self = this;
    // Its stages wait a frame each; in the window those frames follow at once.
    engine::Application::StartingUp starting;

    // The services share one bound; the level packs, which are on disk, are waited for.
    double bound = engine::Settings::Main().GetNumber("startup_timeout", kDefaultStartupBound);
    if (!(bound > 0)) {
        engine::Log::Error("startup_timeout " + std::to_string(bound) + " is not a time; using " +
                           std::to_string(kDefaultStartupBound) + " s");
        bound = kDefaultStartupBound;
    }
    const double deadline = engine::Clock::Main().Time() + bound;
    co_await AwaitStage(
        "attribution", [] { return Need(AttributionManager::Instance, "AttributionManager").Load(); }, deadline);
    if (life.expired()) co_return;
    co_await AwaitStage(
        "app services", [] { return Need(AppServicesManager::Instance, "AppServicesManager").Load(); }, deadline);
    if (life.expired()) co_return;
    co_await AwaitStage(
        "adverts", [] { return Need(AdvertManager::Instance, "AdvertManager").Load(); }, deadline);
    if (life.expired()) co_return;
    co_await AwaitStage("level packs", [] { return Need(JsonManager::Instance, "JsonManager").Load(); });
    if (life.expired()) co_return;

    RunStage("interface texts", [] {
        LocalizationManager& texts = Need(LocalizationManager::Instance, "LocalizationManager");
        texts.Load();
        texts.UpdateLang();
    });
    const bool recordsFound = _recordsFound;
    RunStage("first launch", [recordsFound] { FirstLaunch(recordsFound); });
    RunStage("legacy coins", LegacyCoins);
    RunStage("game started event", [] { AnalyticsManager::LogEvent("game_started"); });
    RunStage("return test", ReturnTest);
    RunStage("start time",
             [] { Prefs().SetKey(PrefKeys::GAME_STARTED_TIME, TimeText(engine::Clock::Main().NowSeconds())); });
    RunStage("idle time", [] {
        NativeData& prefs = Prefs();
        if (!prefs.HasKey(PrefKeys::IDLE_TIME))
            prefs.SetKey(PrefKeys::IDLE_TIME, TimeText(engine::Clock::Main().NowSeconds()));
    });
    RunStage("remote record", [] {
        AppServicesManager* services = AppServicesManager::Instance;
        if (services && services->RemoteConfigFetchSuccess)
            Need(StorageManager::Instance, "StorageManager").SaveRemoteData();
    });
    _startWrites.reset();  // every preference the start-up wrote, in one commit

    // The cloud read keeps the sync overlay up until its reply, so its request gets the
    // time left rather than being left behind.
    co_await AwaitStage(
        "cloud read",
        [deadline] {
            SyncManager& sync = Need(SyncManager::Instance, "SyncManager");
            const double own = sync.TimeoutSeconds;
            const double left = std::max(1.0, std::ceil(deadline - engine::Clock::Main().Time()));
            sync.TimeoutSeconds = std::min(own, left);
            engine::Task<> read = sync.Read();  // the request takes its time-out here
            sync.TimeoutSeconds = own;
            return read;
        },
        deadline + 2);  // a backstop: the request ends by its time-out first
    if (life.expired()) co_return;

    engine::Log::Message("~~~~> All task done");
    PreloadScene::OnConsentComplete.Remove(self, &Main::OnConsentComplete);
    RunStage("welcome screen", [] {
        if (PreloadScene::Instance) PreloadScene::Instance->Hide();
        Need(WelcomeScene::Instance, "WelcomeScene").Show();
    });
}

}  // namespace game
