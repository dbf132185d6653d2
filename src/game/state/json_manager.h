#pragma once
// The level catalogue: every pack's puzzles in memory, asked by pack and position.
//
// Each pack ships as one JSON asset: an array of puzzles in play order, each an object
// {"answer": text, "category": text, "images": [text, ...]}. Load reads every pack's
// text at start-up; a pack is parsed the first time it is asked for (most starts show
// the welcome screen without any), and afterwards every lookup is an index into a list.
//
// Content that does not fit is logged and the game goes on:
//  - a pack that cannot be read or is not a JSON array loads as an empty pack;
//  - a puzzle that lacks one of the three members, or has one of the wrong type, or
//    whose answer has no letter to place (empty, blanks, only "^"), is skipped (the
//    puzzles after it move up one position);
//  - a pack left with no puzzle is broken: LoadProblem says why, and the puzzle screen
//    shows that instead of an end of pack;
//  - a second asset with an identifier already loaded is ignored (the first stays);
//  - a pack with no asset has no puzzles: Item gives the placeholder, IsValid false.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/assets_dir.h"
#include "engine/scene/component.h"
#include "engine/task/task.h"
#include "game/state/level.h"
#include "game/state/level_type.h"

namespace game {

// One level-pack asset.
struct JSONFile {
    int32_t Id = 0;            // the pack's LevelType value
    engine::TextAsset Source;  // the pack's JSON text
};

class JsonManager : public engine::Component {
public:
    static inline JsonManager* Instance = nullptr;  // the first one wins

    // The pack assets; set up with the scene.
    std::vector<JSONFile> JSONFiles;

    // (Re)builds the catalogue from JSONFiles: every pack is read at once (a pack is
    // parsed when first asked for), then the task yields one frame and completes.
    engine::Task<> Load();
    // The puzzle at index of pack id, or a new placeholder ("null", "null", no
    // pictures) outside the pack.
    Level Item(LevelType id, int index) const;
    int Count(int id) const;
    bool IsValid(LevelType id, int index) const;

    // The puzzles of one pack's JSON text, in file order. `what` names the pack in the
    // log lines about content that does not fit.
    // `problem`, when given, says why a pack came out empty.
    static std::vector<Level> ParsePack(std::string_view json, const std::string& what, std::string* problem = nullptr);
    // Why a pack has no puzzle to play (no asset, unreadable, not an array, empty), or
    // "" when it loaded.
    std::string LoadProblem(LevelType id) const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    struct Pack {
        std::string what;                 // names the pack in log lines
        std::optional<std::string> text;  // its JSON, until it is parsed
        std::vector<Level> levels;
    };
    // The puzzles of pack id, parsed now if they were not yet; null without an asset.
    const std::vector<Level>* Levels(int id) const;

    mutable std::map<int, Pack> _allJSONAssets;
    mutable std::map<int, std::string> _problems;
};

}  // namespace game
