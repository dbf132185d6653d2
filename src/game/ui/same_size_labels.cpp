#include "game/ui/same_size_labels.h"

#include <algorithm>

#include "engine/scene/node.h"

namespace game {

namespace {

// Whether any part of the label lies on the screen (the scene's root spans it). A screen
// waiting off to the side to slide in is sized in the frame it comes into view, before
// that frame is drawn: measuring text opens fonts, which a start-up can do without.
bool InView(const engine::Text& label) {
    const engine::Rect screen = label.GetNode()->Root()->WorldRect();
    if (screen.width <= 0 || screen.height <= 0) return true;
    const engine::Rect r = label.GetNode()->WorldRect();
    return r.x < screen.x + screen.width && r.x + r.width > screen.x && r.y < screen.y + screen.height &&
           r.y + r.height > screen.y;
}

}  // namespace

void SameSizeLabels::Update(float /*deltaTime*/) {
    std::string texts;
    for (const engine::Text* label : Labels) texts += label->GetText() + '\n';
    if (texts == _seen || !engine::Canvas::Current()) return;
    if (std::none_of(Labels.begin(), Labels.end(), [](const engine::Text* label) { return InView(*label); })) return;
    _seen = texts;
    float size = FontSize;
    for (engine::Text* label : Labels) {
        label->SetFontSize(FontSize);
        size = std::min(size, label->Layout().fontSize);
    }
    for (engine::Text* label : Labels) label->SetFontSize(size);
}

}  // namespace game
