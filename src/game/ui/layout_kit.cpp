/*
 * Builds the common pieces of a screen in code: pictures, labels, titles and buttons. The helpers
 * stack: AddNode creates and places a node, the image and label helpers add a component to it, and
 * the button helpers put a label or icon inside a button. The variants that take a key start with
 * an empty text and let Localize fill it and keep it current.
 */
#include "game/ui/layout_kit.h"

#include "game/ui/language.h"

namespace game::kit {

engine::Node* AddNode(engine::Node* parent, const std::string& name, engine::Vector2 at, engine::Vector2 size) {
    engine::Node* node = parent->AddChild(name);
    node->Place(at, size);
    return node;
}

// A plain coloured shape. It takes no touches, so it can lie over a button without blocking it.
engine::Image* AddImage(engine::Node* parent, const std::string& name, engine::Vector2 at, engine::Vector2 size,
                        engine::Color colour, float radius) {
    auto* image = AddNode(parent, name, at, size)->AddComponent<engine::Image>(colour);
    image->cornerRadius = radius;
    image->raycastTarget = false;
    return image;
}

engine::Image* AddPicture(engine::Node* parent, const std::string& name, engine::Vector2 at, engine::Vector2 size,
                          const std::string& sprite) {
    auto* image = AddNode(parent, name, at, size)->AddComponent<engine::Image>();
    image->SetSprite(sprite);
    image->preserveAspect = true;
    image->raycastTarget = false;
    return image;
}

engine::Image* AddBackdrop(engine::Node* node, engine::Color bottom, engine::Color top) {
    auto* image = node->AddComponent<engine::Image>(bottom);
    image->gradientTop = top;
    return image;
}

engine::Image* AddPanelBackdrop(engine::Node* panel, engine::Color bottom, engine::Color top) {
    // Stretched to the panel first; the size delta then makes it larger than the panel by
    // kBeyondScreen.
    engine::Node* node = panel->AddChild("Backdrop");
    node->Stretch();
    node->SetSizeDelta(kBeyondScreen);
    return AddBackdrop(node, bottom, top);
}

void Raise(engine::Image* image, float drop) {
    image->shadow = kShadow;
    image->shadowDrop = drop;
}

engine::Text* AddLabel(engine::Node* parent, const std::string& name, engine::Vector2 at, engine::Vector2 size,
                       const std::string& text, float fontSize, engine::Color colour, bool bold) {
    auto* label = AddNode(parent, name, at, size)->AddComponent<engine::Text>(text, fontSize, colour);
    if (bold) label->SetFontStyle(engine::FontStyle::Bold);
    // The text stays on one line and shrinks to fit its box, down to half the asked size: 40 may
    // become 20.
    label->SetWrap(false);
    label->SetAutoSize(true, fontSize / 2);
    return label;
}

engine::Text* AddTitle(engine::Node* parent, const std::string& name, engine::Vector2 at, engine::Vector2 size,
                       const std::string& text, float fontSize, engine::Color colour) {
    engine::Text* title = AddLabel(parent, name, at, size, text, fontSize, colour);
    title->SetFontStyle(engine::FontStyle::Title);
    return title;
}

engine::Text* AddKeyTitle(engine::Node* parent, const std::string& name, engine::Vector2 at, engine::Vector2 size,
                          const std::string& key, float fontSize, engine::Color colour) {
    engine::Text* title = AddTitle(parent, name, at, size, "", fontSize, colour);
    Localize(title, key);
    return title;
}

// Unlike AddImage, this leaves the image's touch setting alone, as the button needs the touches on
// its face.
engine::Button* AddButton(engine::Node* parent, const std::string& name, engine::Vector2 at, engine::Vector2 size,
                          engine::Color face, float radius) {
    engine::Node* node = AddNode(parent, name, at, size);
    auto* image = node->AddComponent<engine::Image>(face);
    image->cornerRadius = radius;
    // Only a practically opaque face gets a shadow; under a see-through one the shadow would show.
    if (face.a > 0.99f) Raise(image);
    return node->AddComponent<engine::Button>();
}

engine::Button* AddTextButton(engine::Node* parent, const std::string& name, engine::Vector2 at, engine::Vector2 size,
                              const std::string& text, const ButtonLook& look) {
    engine::Button* button = AddButton(parent, name, at, size, look.face, look.radius);
    AddLabel(button->GetNode(), "Label", {0, 0}, size, text, look.fontSize, look.textColour);
    return button;
}

engine::Button* AddCloseButton(engine::Node* parent, engine::Vector2 at, engine::Color face, engine::Color cross) {
    // A radius of half the side makes the square button a circle.
    engine::Button* close = AddTextButton(parent, "CloseButton", at, {kMinTouch, kMinTouch}, "×",
                                          {.face = face, .radius = kMinTouch / 2, .fontSize = 56, .textColour = cross});
    // AddButton has given an opaque face a shadow, so it is cleared afterwards. The image is sure
    // to exist, because AddButton adds one to every button.
    close->GetNode()->GetComponent<engine::Image>()->shadow = engine::Color::Clear();  // it sits on its card
    return close;
}

engine::Text* AddKeyLabel(engine::Node* parent, const std::string& name, engine::Vector2 at, engine::Vector2 size,
                          const std::string& key, float fontSize, engine::Color colour, bool bold) {
    engine::Text* label = AddLabel(parent, name, at, size, "", fontSize, colour, bold);
    Localize(label, key);
    return label;
}

engine::Button* AddKeyTextButton(engine::Node* parent, const std::string& name, engine::Vector2 at,
                                 engine::Vector2 size, const std::string& key, const ButtonLook& look) {
    engine::Button* button = AddButton(parent, name, at, size, look.face, look.radius);
    AddKeyLabel(button->GetNode(), "Label", {0, 0}, size, key, look.fontSize, look.textColour);
    return button;
}

engine::Button* AddIconButton(engine::Node* parent, const std::string& name, engine::Vector2 at, engine::Vector2 size,
                              const char* icon, const std::string& key, const ButtonLook& look) {
    engine::Button* button = AddButton(parent, name, at, size, look.face, look.radius);
    engine::Node* node = button->GetNode();
    // The label takes the width right of the icon, with a small margin.
    float left = -size.x / 2 + 12;
    if (icon) {
        // The icon is a square of 0.56 of the height, centred half a height from the left edge. On
        // a 400 by 100 button it is 56 wide, centred at x -150, and ends at -122; the label then
        // starts at -116.
        AddPicture(node, "Icon", {-size.x / 2 + size.y * 0.5f, 0}, {size.y * 0.56f, size.y * 0.56f}, icon);
        left = -size.x / 2 + size.y * 0.84f;
    }
    const float right = size.x / 2 - 12;
    // For that button the right edge is 188, so the label is 304 wide and centred at 36; without
    // an icon it is 376 wide and centred at 0. With an icon, the width must exceed 0.84 of the
    // height plus 12, or no room is left for the label.
    AddKeyLabel(node, "Label", {(left + right) / 2, 0}, {right - left, size.y}, key, look.fontSize, look.textColour);
    return button;
}

}  // namespace game::kit
