// Layout of the welcome screen, in the 800 x 1280 reference space (y up, positions from
// the screen's centre).
#include <string>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/boot/welcome_scene.h"
#include "game/state/level_type.h"

namespace game {

namespace {

using engine::Color;

constexpr Color kBackground = Color::Rgb255(252, 246, 236);
constexpr Color kTitle = Color::Rgb255(72, 80, 140);
constexpr Color kSoftText = Color::Rgb255(125, 124, 150);
constexpr Color kGold = Color::Rgb255(249, 203, 3);
constexpr Color kPlayLabel = Color::Rgb255(80, 56, 0);
constexpr Color kBestOfColours[4] = {
    Color::Rgb255(110, 196, 184),  // 2016 teal
    Color::Rgb255(244, 154, 132),  // 2017 coral
    Color::Rgb255(172, 156, 226),  // 2018 lavender
    Color::Rgb255(128, 182, 232),  // 2019 sky
};

engine::Node* AddLabel(engine::Node* parent, const std::string& name, engine::Vector2 at, engine::Vector2 size,
                       const std::string& text, float fontSize, Color colour, bool bold) {
    engine::Node* node = parent->AddChild(name);
    node->Place(at, size);
    auto* label = node->AddComponent<engine::Text>(text, fontSize, colour);
    if (bold) label->SetFontStyle(engine::FontStyle::Bold);
    return node;
}

engine::Button* AddButton(engine::Node* parent, const std::string& name, engine::Vector2 at, engine::Vector2 size,
                          Color colour, float radius, const std::string& text, float fontSize, Color textColour) {
    engine::Node* node = parent->AddChild(name);
    node->Place(at, size);
    node->AddComponent<engine::Image>(colour)->cornerRadius = radius;
    auto* button = node->AddComponent<engine::Button>();
    engine::Node* label = node->AddChild("Label");
    label->Stretch();
    label->AddComponent<engine::Text>(text, fontSize, textColour)->SetFontStyle(engine::FontStyle::Bold);
    return button;
}

}  // namespace

void BuildWelcomeLayout(engine::Node* screen, WelcomeScene& welcome) {
    screen->Stretch();
    screen->AddComponent<engine::Image>(kBackground);

    AddLabel(screen, "Title", {0, 350}, {720, 190}, "quibbo", 150, kTitle, true);
    AddLabel(screen, "Tagline", {0, 240}, {720, 56}, "emoji word puzzles", 38, kSoftText, false);
    AddLabel(screen, "Emojis", {0, 120}, {720, 110}, "🍕 🎈 🐙 🌵", 76, kTitle, false);

    auto* play = AddButton(screen, "PlayButton", {0, -90}, {460, 150}, kGold, 44, "PLAY", 72, kPlayLabel);
    play->OnClick.Add(&welcome, [&welcome] { welcome.PlayNow(); });

    AddLabel(screen, "BestOfCaption", {0, -262}, {600, 50}, "BEST OF", 34, kSoftText, true);
    for (int i = 0; i < 4; ++i) {
        int year = 2016 + i;
        auto* button = AddButton(screen, "BestOf" + std::to_string(year) + "Button", {-270.0f + 180.0f * i, -360},
                                 {160, 100}, kBestOfColours[i], 28, std::to_string(year), 42, Color::White());
        button->OnClick.Add(&welcome, [&welcome, year] { welcome.PlayBestOf(year); });
    }
}

}  // namespace game
