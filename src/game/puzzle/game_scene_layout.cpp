// Layout of the puzzle screen, in the 800 x 1280 reference space (y up, positions from
// the screen's centre): background, the top bar with its back button, the play panel
// and the end-of-pack panel.
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/puzzle/game_scene.h"
#include "game/puzzle/puzzle_layout.h"
#include "game/puzzle/tutorial_panel.h"
#include "game/rewards/top_panel.h"

namespace game {

namespace {

using engine::Color;

constexpr Color kBackground = Color::Rgb255(238, 244, 250);
constexpr Color kBar = Color::Rgb255(72, 80, 140);
constexpr Color kBarButton = Color(1, 1, 1, 0.16f);
constexpr Color kTitle = Color::Rgb255(72, 80, 140);
constexpr Color kSoftText = Color::Rgb255(125, 124, 150);

engine::Text* AddLabel(engine::Node* parent, const char* name, engine::Vector2 at, engine::Vector2 size,
                       const char* text, float fontSize, Color colour, bool bold) {
    engine::Node* node = parent->AddChild(name);
    node->Place(at, size);
    auto* label = node->AddComponent<engine::Text>(text, fontSize, colour);
    if (bold) label->SetFontStyle(engine::FontStyle::Bold);
    return label;
}

TopPanel* BuildTopBar(engine::Node* screen, GameScene& scene) {
    engine::Node* bar = screen->AddChild("TopPanel");
    bar->Place({0, 580}, {800, 120});
    bar->AddComponent<engine::Image>(kBar);
    auto* top = bar->AddComponent<TopPanel>();

    engine::Node* back = bar->AddChild("BackButton");
    back->Place({-330, 0}, {96, 84});
    back->AddComponent<engine::Image>(kBarButton)->cornerRadius = 24;
    back->AddComponent<engine::Button>()->OnClick.Add(&scene, [&scene] { scene.ShowWelcomeScene(true); });
    AddLabel(back, "Label", {0, 4}, {96, 84}, "‹", 72, Color::White(), true);

    top->Overlay = bar->AddChild("Overlay");
    top->Overlay->Stretch();
    top->Overlay->AddComponent<engine::Image>(Color::Clear());  // catches the bar's touches
    top->Overlay->SetActive(false);
    return top;
}

engine::Node* BuildEndLevelPanel(engine::Node* screen, GameScene& scene) {
    engine::Node* panel = screen->AddChild("EndLevelPanel");
    panel->Place({0, -60}, {800, 1160});
    panel->AddComponent<engine::Image>(kBackground);
    AddLabel(panel, "Emojis", {0, 260}, {700, 160}, "🏆 🎉", 120, kTitle, false);
    AddLabel(panel, "Title", {0, 80}, {700, 100}, "Pack complete!", 64, kTitle, true);
    auto* text = AddLabel(panel, "Text", {0, -40}, {640, 120}, "You have solved every puzzle of this pack.", 36,
                          kSoftText, false);
    text->SetWrap(true);

    engine::Node* home = panel->AddChild("HomeButton");
    home->Place({0, -220}, {420, 120});
    home->AddComponent<engine::Image>(Color::Rgb255(249, 203, 3))->cornerRadius = 40;
    home->AddComponent<engine::Button>()->OnClick.Add(&scene, [&scene] { scene.ShowWelcomeScene(false); });
    AddLabel(home, "Label", {0, 0}, {420, 120}, "OTHER PACKS", 44, Color::Rgb255(80, 56, 0), true);
    panel->SetActive(false);
    return panel;
}

}  // namespace

void BuildGameSceneLayout(engine::Node* screen, GameScene& scene) {
    screen->Stretch();
    screen->AddComponent<engine::Image>(kBackground);
    scene.PlayPanel = BuildPlayPanelLayout(screen);
    scene.TopPanel = BuildTopBar(screen, scene);
    scene.EndLevelPanel = BuildEndLevelPanel(screen, scene);
    scene.TutorialPanel = screen->AddChild("TutorialPanel")->AddComponent<TutorialPanel>();
}

}  // namespace game
