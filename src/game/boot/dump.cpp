#include "game/boot/dump.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/io/pref_store.h"
#include "game/boot/preload_scene.h"
#include "game/boot/welcome_scene.h"
#include "game/puzzle/game_scene.h"
#include "game/state/config.h"

namespace game {

namespace {

// Which screen the player sees most of: among the active screens that are at least
// partly on the canvas (a screen that slid out stays active, off to one side), the one
// nearest the centre; at equal distance the one drawn on top.
nlohmann::json VisibleScreen() {
    struct Candidate {
        const char* name;
        Transitionable* screen;
    };
    const Candidate screens[] = {{"preload", PreloadScene::Instance},
                                 {"welcome", WelcomeScene::Instance},
                                 {"puzzle", GameScene::Instance}};
    const char* best = nullptr;
    float bestOffset = 0;
    int bestIndex = -1;
    for (const Candidate& c : screens) {
        if (!c.screen || !c.screen->GetNode()) continue;
        engine::Node* node = c.screen->GetNode();
        float offset = std::fabs(node->AnchoredPosition().x);
        if (!node->ActiveInHierarchy() || offset >= node->Size().x) continue;
        int index = node->SiblingIndex();
        if (!best || offset < bestOffset || (offset == bestOffset && index > bestIndex)) {
            best = c.name;
            bestOffset = offset;
            bestIndex = index;
        }
    }
    return best ? nlohmann::json(best) : nlohmann::json(nullptr);
}

}  // namespace

std::string DumpGameState() {
    Config& config = Config::Instance();
    nlohmann::json state;
    state["screen"] = VisibleScreen();
    const auto& local = config.LocalData;
    state["coins"] = local ? nlohmann::json(local->CoinCount) : nlohmann::json(nullptr);
    state["language"] = local ? nlohmann::json(LangTypeName(local->Language)) : nlohmann::json(nullptr);
    state["stopAd"] = local ? nlohmann::json(local->StopAd) : nlohmann::json(nullptr);
    const auto& progress = config.GameData;
    state["pack"] = LevelTypeName(progress ? progress->LevelType : config.CurrentLevelType);
    state["gameIndex"] = progress ? nlohmann::json(progress->GameIndex) : nlohmann::json(nullptr);
    nlohmann::json prefs = nlohmann::json::object();
    for (auto& [key, value] : engine::PrefStore::Main().Entries()) prefs[key] = value;
    state["prefs"] = std::move(prefs);
    // Invalid UTF-8 in a stored text is replaced rather than thrown on.
    return state.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace game
