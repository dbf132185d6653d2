#pragma once
// The real game for benchmarks: a fresh data folder, the headless SDL backend, the
// game's scene built as the executable builds it, and helpers to step it to the
// puzzle screen the way a player gets there.
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/app.h"
#include "engine/backend/sdl/sdl_backend.h"
#include "engine/io/assets_dir.h"
#include "engine/io/data_dir.h"
#include "engine/io/pref_store.h"
#include "engine/platform/clock.h"
#include "engine/platform/free_memory.h"
#include "engine/platform/log.h"
#include "engine/platform/random.h"
#include "engine/task/scheduler.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/input.h"
#include "game/state/config.h"

class GameSession {
public:
    GameSession() {
        engine::KeepLargeBlocksApart();  // as the game's main does
        std::string pattern = (std::filesystem::temp_directory_path() / "quibbo-bench-XXXXXX").string();
        _dir = mkdtemp(pattern.data());
        engine::SetDataDir(_dir);
        engine::SetAssetsDir(QUIBBO_ASSETS_DIR);
        engine::Log::SetQuiet(true);
        engine::Clock::Main().Reset();
        engine::Clock::Main().SetNow(*engine::FromLocal({2026, 12, 1, 10, 0, 0}));
        engine::Random::Main().Seed(1);
        engine::BackendOptions o;
        o.headless = true;
        o.assetsDir = QUIBBO_ASSETS_DIR;
        ok = backend.Init(o);
        if (!ok) return;
        scene = std::make_unique<engine::Scene>();
        app::MakeGameHooks().build(*scene);
    }
    ~GameSession() {
        scene.reset();
        engine::Input::Reset();
        engine::Scheduler::Main().Clear();
        engine::TweenManager::Main().Clear();
        engine::PrefStore::CloseMain();
        game::Config::ResetInstance();
        std::error_code ec;
        std::filesystem::remove_all(_dir, ec);
        engine::Log::SetQuiet(false);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene->Step(1.0f / 60);
    }
    bool Tap(const std::string& path) {
        engine::Node* n = scene->Find(path);
        if (!n || !n->ActiveInHierarchy()) return false;
        engine::Input::Tap(*scene, n->WorldRect().Center());
        return true;
    }
    // Past the consent panels, the welcome screen, play, the first start's tutorial
    // skipped, and the puzzle screen settled.
    bool OpenPuzzle() {
        for (const char* panel : {"PreloadScene/TermPanel/TermPanelBottomRT/AcceptButton",
                                  "PreloadScene/AdPanel/AdPanelBottomRT/AcceptButton"}) {
            for (int i = 0; i < 120 && !Tap(panel); ++i) Frames(1);
            Frames(12);
        }
        for (int i = 0; i < 600 && !Tap("WelcomeScene/PlayButton"); ++i) Frames(1);
        Frames(60);
        if (Tap("GameScene/TutorialPanel/Step1/Card/SkipButton")) Frames(1);
        Frames(120);
        return scene->Find("GameScene/PlayPanel/TrayPanel") != nullptr;
    }

    bool ok = false;
    engine::SdlBackend backend;
    std::unique_ptr<engine::Scene> scene;

private:
    std::string _dir;
};
