#pragma once
// The letter tray: 20 tiles in two rows of ten, the answer's letters mixed with filler
// letters at shuffled places. It deals a fresh tray, restores a saved one, saves the
// tile state, and does the tray side of the hints.
//
// Saved tile state: GameData.TileList holds one LetterNode per tray place (letter,
// visible, answer tile, slot index or -1); GameData.Updated tells that it belongs to
// the puzzle in progress. A saved tray whose answer tiles do not carry the answer's
// letters (or are faded) is logged and replaced by a fresh deal; a saved slot the
// answer does not have leaves its tile in the tray, and the corrected state is saved.
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "game/puzzle/letter_tile.h"
#include "game/state/records.h"

namespace game {

class HolderTile;

class TrayPanel : public engine::Component {
public:
    static constexpr int kTileCount = 20;
    static constexpr const char* kFillerAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    // Makes one tile object as a child of `parent` (the screen layout's template).
    using Template = std::function<LetterTile*(engine::Node* parent)>;

    TrayPanel(Template letterTileTemplate, engine::Vector2 cellSize, engine::Vector2 spacing);

    Template LetterTileTemplate;
    engine::Vector2 CellSize;
    engine::Vector2 Spacing;
    // The soft board under the tiles (may be none): it folds away with them when the
    // puzzle is solved and is back for the next deal.
    engine::Node* Board = nullptr;

    // Deals a fresh tray for Config's current level, or restores the saved one when
    // GameData.Updated says there is one. The answer slots must be laid out first.
    void Load();
    // The same for an answer given directly.
    void LoadAnswer(const std::string& answer);
    // Writes the tile state into GameData and saves the pack's record.
    void UpdateLetterTileGameData();
    // A tile in a slot goes home (always animated, hTile ignored); a tile in the tray
    // sits down in hTile.
    void MoveTileToHolder(LetterTile* lTile, HolderTile* hTile, bool fast, std::function<void()> callback);
    // Taps the answer tile that should carry `letter`: one in the tray, or else one
    // from a slot, which is sent home first (expose-a-letter hint).
    void FindLetterAndClick(const std::string& letter);
    // Fades out ⌊c × percent⌋ + 1 of the c filler tiles that lie visible in the tray,
    // in tray order; false when there is none. Saves either way.
    bool RemoveWrongTileByPercent(float percent);
    // Whether a filler tile lies visible in the tray, i.e. removing letters would work.
    bool HasRemovableFiller() const;
    // Puts every answer tile into its slot at once (quick solve).
    void PlaceAllTiles();
    // Solved: tiles in slots vanish at once, the others fold away.
    void HideWithAnimation();

    const std::vector<LetterTile*>& Tiles() const { return _tileList; }

protected:
    void Awake() override;

private:
    void Deal();
    void Restore();
    bool SavedTrayFits(const TileArray& saved) const;

    std::vector<LetterTile*> _tileList;
    engine::TweenPtr _boardFold;
    std::vector<std::string> _answerLetters;
};

}  // namespace game
