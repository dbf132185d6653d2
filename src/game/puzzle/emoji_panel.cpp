/*
 * Fills the clue area from the current level: each picture goes to the place of the same index,
 * then the grid cells are sized to share the width.
 */
#include "game/puzzle/emoji_panel.h"

#include <algorithm>

#include "engine/platform/log.h"
#include "game/puzzle/emoji_load.h"
#include "game/state/config.h"

namespace game {

// In a grid 400 wide, three pictures get (400 - 20) / 3, about 126.7 each; two would get 195 and
// are held at 160.
float EmojiPanel::CellSide(int count, float width) {
    if (count <= 0) return kMaxCell;
    const float n = static_cast<float>(count);
    return std::min((width - (kGap * n - kGap)) / n, kMaxCell);
}

void EmojiPanel::Load() {
    const Level level = Config::Instance().CurrentLevel();
    // All places are hidden first, so a level with fewer pictures shows none from the level
    // before.
    for (engine::Node* place : Emojis) place->SetActive(false);
    if (CategoryLevel) CategoryLevel->SetText(level.category);
    for (size_t i = 0; i < level.images.size(); ++i) LoadImage(static_cast<int>(i), level.images[i]);
    ResizeImage(static_cast<int>(level.images.size()));
}

void EmojiPanel::LoadImage(int index, const std::string& picName) {
    if (index >= static_cast<int>(Emojis.size())) {
        engine::Log::Error("the clue has " + std::to_string(Emojis.size()) + " picture places; picture " + picName +
                           " is left out");
        return;
    }
    engine::Node* place = Emojis[static_cast<size_t>(index)];
    if (auto* loader = place->GetComponent<EmojiLoad>()) loader->Load(picName);
    place->SetActive(true);
}

void EmojiPanel::ResizeImage(int count) {
    if (!Layout) return;
    const float c = CellSide(count, Layout->GetNode()->Size().x);
    Layout->cellSize = {c, c};
    Layout->Rebuild();
}

}  // namespace game
