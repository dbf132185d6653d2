#pragma once
// The body of the puzzle screen: the clue with its category, the answer slots and the
// letter tray. Load lays them out for the current level, in that order (the slots
// before the tray, because a restored tray puts tiles into slots by position);
// ShowAsSolved turns the screen into the solved view.
//
// For now the clue is the level's pictures drawn as emoji text (CluePreview), and the
// solved view goes on to the next puzzle by itself after a short look at the gold
// slots; the picture grid, the key bar, the hidden chest, the free-coin button, the
// hint buttons and the coin reward of the solved view come with their own work.
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/tween/sequence.h"
#include "engine/ui/text.h"

namespace game {

class AnswerPanel;
class TrayPanel;

class PlayPanel : public engine::Component {
public:
    // How long the solved slots stay in view before the next puzzle loads.
    static constexpr float kSolvedViewSeconds = 1.6f;

    engine::Text* CategoryLabel = nullptr;  // the level's category; hidden in the solved view
    engine::Text* CluePreview = nullptr;    // the level's pictures as emoji
    game::AnswerPanel* AnswerPanel = nullptr;
    game::TrayPanel* TrayPanel = nullptr;

    void Load();
    void ShowAsSolved();

    // The emoji text of picture names ("1f98a" -> the fox; "1f468-200d-1f373" -> one
    // sequence); a name that is not hexadecimal code points is left out.
    static std::string EmojiText(const std::vector<std::string>& images);

private:
    void StopSolvedView();

    engine::SequencePtr _solvedView;
};

}  // namespace game
