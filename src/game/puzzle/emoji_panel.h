#pragma once
// The clue: the level's pictures side by side in a grid, and its category.
//
// The cell side shares the grid's width among the pictures with gaps of 10 units and is
// never more than 160 units: c = min((w - (10 * count - 10)) / count, 160).
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/ui/grid_layout.h"
#include "engine/ui/text.h"

namespace game {

class EmojiPanel : public engine::Component {
public:
    static constexpr float kGap = 10;
    static constexpr float kMaxCell = 160;

    std::vector<engine::Node*> Emojis;  // picture places, each with an image and an EmojiLoad
    engine::GridLayout* Layout = nullptr;
    engine::Text* CategoryLevel = nullptr;

    // Shows the current level's pictures and category.
    void Load();
    // The cell side for `count` pictures in a grid `width` units wide.
    static float CellSide(int count, float width);

private:
    void LoadImage(int index, const std::string& picName);
    void ResizeImage(int count);
};

}  // namespace game
