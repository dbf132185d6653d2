/*
 * Polls the labels' joined texts each frame and refits them all when the result differs.
 */
#include "game/ui/same_size_labels.h"

#include <algorithm>

namespace game {

void SameSizeLabels::Update(float /*deltaTime*/) {
    std::string texts;
    for (const engine::Text* label : Labels) texts += label->text() + '\n';
    // Without a canvas nothing is remembered, so the next frame tries again.
    if (texts == _seen || !engine::Canvas::Current()) return;
    _seen = texts;
    float size = FontSize;
    for (engine::Text* label : Labels) {
        // Starting from the full size lets labels grow back.
        label->SetFontSize(FontSize);
        size = std::min(size, label->Layout().fontSize);
    }
    for (engine::Text* label : Labels) label->SetFontSize(size);
}

}  // namespace game
