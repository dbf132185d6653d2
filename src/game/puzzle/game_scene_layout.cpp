// Layout of the puzzle screen, in the 800 x 1280 reference space (y up, positions from
// the screen's centre), bottom to top: background, the play panel, the end-of-pack
// panel, the store, the top bar, the tutorial, the side menu, the flying key and the
// flying-coin layer.
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/puzzle/game_scene.h"
#include "game/puzzle/puzzle_layout.h"
#include "game/puzzle/tutorial_panel.h"
#include "game/rewards/rewards_layout.h"
#include "game/ui/slide_panel.h"

namespace game {

namespace {

using engine::Color;

constexpr Color kBackground = Color::Rgb255(238, 244, 250);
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
    scene.EndLevelPanel = BuildEndLevelPanel(screen, scene);
    scene.StorePanel = BuildStorePanelLayout(screen);
    scene.TopPanel = BuildTopPanelLayout(screen, scene);
    scene.TutorialPanel = screen->AddChild("TutorialPanel")->AddComponent<TutorialPanel>();
    scene.SlidePanel = screen->AddChild("SlidePanel")->AddComponent<SlidePanel>();
    scene.FlyKey = BuildFlyKeyLayout(screen);
    scene.EarnCoinAnimPanel = BuildEarnCoinAnimLayout(screen, scene.TopPanel);
}

}  // namespace game
