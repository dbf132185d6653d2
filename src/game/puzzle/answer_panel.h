#pragma once
// The answer area: one slot per letter of the current answer, in one or two centred
// rows, shrunk as a whole when a row is longer than ten cells.
//
// Answer text: a letter (one Unicode code point) is a slot, " " starts the second row,
// "^" is a blank cell inside a row. The letters are used exactly as stored.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"
#include "game/puzzle/holder_tile.h"

namespace game {

class AnswerPanel : public engine::Component {
public:
    static constexpr int kPoolSize = 20;
    // Makes one slot object as a child of `parent` (the screen layout's template).
    using Template = std::function<HolderTile*(engine::Node* parent)>;

    AnswerPanel(Template holderTileTemplate, engine::Vector2 cellSize, engine::Vector2 spacing);

    Template HolderTileTemplate;  // the slot template
    engine::Vector2 CellSize;
    engine::Vector2 Spacing;

    // The answer's letters in order, without spaces and "^" (at most kPoolSize; more
    // are logged and dropped).
    static std::vector<std::string> LettersOf(std::string_view answer);
    static constexpr float kMinFitScale = 0.45f;
    // The fit scale of an answer for a panel `panelWidth` wide: 1 up to ten cells a
    // row, then 2 - row width / panel width, but never below kMinFitScale unless only a
    // smaller scale fits the row into the panel.
    float FitScale(std::string_view answer, float panelWidth) const;

    // Lays out the slots for Config's current level and places the key and chest
    // markers of the level (NEXT_KEY / NEXT_CHEST equal to GameIndex).
    void Load();
    // The same for an answer given directly.
    void LoadAnswer(const std::string& answer);

    // First slot in letter order with no tile, or nullptr.
    HolderTile* GetEmptyHolderTile() const;
    // The slot at letter position `index`, or nullptr (logged) outside the answer.
    HolderTile* GetHolderTileByIndex(int index) const;
    // true when the placed letters spell the answer. A full but wrong answer flashes
    // every tile red and plays Incorrect; an incomplete one is silent.
    bool IsComplete();
    void SetAsSolved();
    // The letter that belongs in the leftmost slot that is empty or wrong; a wrong tile
    // there is sent back to the tray first.
    std::string GetMisplacedOriginalLetter();
    // Sends every placed tile back to the tray.
    void BackAllMisplacedOriginalLetter();

    const std::vector<HolderTile*>& HolderList() const { return _holderList; }
    const std::vector<HolderTile*>& Pool() const { return _holderTilePool; }
    const std::string& OriginalAnswer() const { return _originalAnswer; }
    // The answer text as the level gave it (row marks included): the puzzle on screen,
    // which a solve leaves in view after the pack has moved on.
    const std::string& LoadedAnswer() const { return _loadedAnswer; }

protected:
    void Awake() override;

private:
    HolderTile* TakeFromPool() const;
    std::string GetPlacedString() const;
    void PlaceMarkers();

    std::vector<HolderTile*> _holderTilePool;
    std::vector<HolderTile*> _holderList;
    std::string _originalAnswer;
    std::string _loadedAnswer;
    std::vector<std::string> _originalLetters;  // _originalAnswer split into code points
};

}  // namespace game
