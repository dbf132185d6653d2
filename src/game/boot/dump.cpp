#include "game/boot/dump.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/io/pref_store.h"
#include "game/boot/preload_scene.h"
#include "game/boot/welcome_scene.h"
#include "game/puzzle/answer_panel.h"
#include "game/puzzle/game_scene.h"
#include "game/puzzle/letter_tile.h"
#include "game/puzzle/play_panel.h"
#include "game/puzzle/tray_panel.h"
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
    const Candidate screens[] = {
        {"preload", PreloadScene::Instance}, {"welcome", WelcomeScene::Instance}, {"puzzle", GameScene::Instance}};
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

// The puzzle on screen: its answer, the tray's letters in tray order ("" for a faded
// tile) and, per answer slot, the tray place of the tile that sits in it (-1: empty).
nlohmann::json PuzzleState() {
    GameScene* scene = GameScene::Instance;
    if (!scene || !scene->PlayPanel || !scene->PlayPanel->AnswerPanel || !scene->PlayPanel->TrayPanel ||
        !Config::Instance().GameData)
        return nullptr;  // no puzzle has been loaded in this run
    nlohmann::json puzzle;
    puzzle["answer"] = scene->PlayPanel->AnswerPanel->LoadedAnswer();
    puzzle["solved"] = scene->IsPuzzleSolved();
    nlohmann::json tray = nlohmann::json::array();
    const auto& tiles = scene->PlayPanel->TrayPanel->Tiles();
    for (const LetterTile* tile : tiles) tray.push_back(tile->Visible() ? tile->Letter() : "");
    puzzle["tray"] = std::move(tray);
    nlohmann::json slots = nlohmann::json::array();
    for (const HolderTile* slot : scene->PlayPanel->AnswerPanel->HolderList()) {
        int place = -1;
        for (size_t i = 0; i < tiles.size(); ++i)
            if (slot->GetLetterTile() == tiles[i]) place = static_cast<int>(i);
        slots.push_back(place);
    }
    puzzle["slots"] = std::move(slots);
    return puzzle;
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
    state["puzzle"] = PuzzleState();
    // Invalid UTF-8 in a stored text is replaced rather than thrown on.
    return state.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace game
