/*
 * Builds labels and flat buttons as child nodes of a given parent, for simple dialogs made in
 * code. The button reuses the label helper for its caption and returns its Button component, so
 * the caller can attach a click handler.
 */
#include "sdk/stand_in_ui.h"

#include "engine/ui/image.h"

namespace sdk {

engine::Text* AddLabel(engine::Node* parent, const char* name, engine::Vector2 at, engine::Vector2 size,
                       const std::string& text, float fontSize, engine::Color colour, bool bold) {
    engine::Node* node = parent->AddChild(name);
    node->Place(at, size);
    auto* label = node->AddComponent<engine::Text>(text, fontSize, colour);
    if (bold) label->SetFontStyle(engine::FontStyle::Bold);
    // The auto-size bound follows the font size: a 44 label gets 22.
    label->SetAutoSize(true, fontSize / 2);
    return label;
}

engine::Button* AddFlatButton(engine::Node* parent, const char* name, engine::Vector2 at, engine::Vector2 size,
                              engine::Vector2 labelSize, const std::string& text, float fontSize, engine::Color face,
                              engine::Color ink) {
    engine::Node* node = parent->AddChild(name);
    node->Place(at, size);
    node->AddComponent<engine::Image>(face)->cornerRadius = 24;
    // The caption has its own size, so it can be kept narrower than the face.
    AddLabel(node, "Label", {0, 0}, labelSize, text, fontSize, ink, true);
    return node->AddComponent<engine::Button>();
}

}  // namespace sdk
