// Layout of the tutorial, in the 800 x 1280 reference space (y up, positions from the
// screen's centre): one explanation card per step, placed clear of the area the step
// raises, with a bouncing finger between the card and that area.
#include "engine/ui/button.h"
#include "game/puzzle/play_panel.h"
#include "game/puzzle/tutorial_panel.h"
#include "game/ui/jump_movement.h"
#include "game/ui/layout_kit.h"

namespace game {

namespace {

using engine::Color;
using engine::Vector2;

constexpr Vector2 kCardSize{680, 300};
constexpr Color kCardShadow = Color(0.05f, 0.08f, 0.2f, 0.25f);
constexpr float kFingerSize = 84;

struct StepLook {
    const char* name;
    float cardY;      // centre of the card
    float fingerY;    // centre of the finger's bounce
    bool pointsDown;  // the area lies below the card
    const char* picture;
    const char* text;  // interface key
};

constexpr StepLook kSteps[] = {
    {"Step1", -250, -40, false, "Emojis/1f440.webp", "tut1"},  // pictures above
    {"Step2", 300, 100, true, "Emojis/1f4dd.webp", "tut2"},    // slots below
    {"Step3", 190, -105, true, "Emojis/1f524.webp", "tut3"},   // tray below
    {"Step4", 10, -355, true, "Emojis/1f4a1.webp", "tut4"},    // hint buttons below
};

engine::Node* BuildStep(engine::Node* panel, TutorialPanel& tutorial, const StepLook& look, int index) {
    engine::Node* step = panel->AddChild(look.name);
    step->Stretch();

    kit::AddImage(step, "Shadow", {0, look.cardY - 6}, kCardSize + Vector2{8, 8}, kCardShadow, 40);
    engine::Button* card = kit::AddButton(step, "Card", {0, look.cardY}, kCardSize, Color::White(), 36);
    card->OnClick.Add(&tutorial, [&tutorial] { tutorial.Next(); });
    engine::Node* node = card->GetNode();
    kit::AddPicture(node, "Picture", {-250, 40}, {120, 120}, look.picture);
    kit::AddKeyLabel(node, "Text", {70, 40}, {470, 170}, look.text, 36, kit::kInk, false)->SetWrap(true);
    kit::AddLabel(node, "Count", {-250, -95}, {120, 50}, std::to_string(index + 1) + " / 4", 30, kit::kSoftText, false);
    // The whole card goes on; NEXT says so. SKIP ends the tutorial at once.
    kit::AddKeyTextButton(node, "NextButton", {190, -95}, {240, 80}, "tut_next",
                          {.face = kit::kGold, .radius = 40, .fontSize = 36, .textColour = kit::kGoldLabel})
        ->OnClick.Add(&tutorial, [&tutorial] { tutorial.Next(); });
    kit::AddKeyTextButton(node, "SkipButton", {-20, -95}, {180, 80}, "tut_skip",
                          {.face = Color::Clear(), .radius = 40, .fontSize = 30, .textColour = kit::kSoftText})
        ->OnClick.Add(&tutorial, [&tutorial] { tutorial.End(); });

    // The finger bounces about its holder's centre, pointing at the raised area.
    engine::Node* holder = kit::AddNode(step, "FingerHolder", {0, look.fingerY}, {kFingerSize, kFingerSize});
    engine::Image* finger = kit::AddPicture(holder, "Finger", {0, 0}, {kFingerSize, kFingerSize}, "Emojis/1f446.webp");
    if (look.pointsDown) finger->GetNode()->SetRotationZ(180);
    auto* jump = finger->GetNode()->AddComponent<JumpMovement>();
    jump->Speed = 36;
    jump->Limit = 12;

    step->SetActive(false);
    return step;
}

}  // namespace

TutorialPanel* BuildTutorialLayout(engine::Node* screen, PlayPanel* play) {
    engine::Node* panel = screen->AddChild("TutorialPanel");
    panel->Stretch();
    auto* tutorial = panel->AddComponent<TutorialPanel>();
    tutorial->PlayPanel = play;
    tutorial->Step1 = BuildStep(panel, *tutorial, kSteps[0], 0);
    tutorial->Step2 = BuildStep(panel, *tutorial, kSteps[1], 1);
    tutorial->Step3 = BuildStep(panel, *tutorial, kSteps[2], 2);
    tutorial->Step4 = BuildStep(panel, *tutorial, kSteps[3], 3);
    panel->SetActive(false);
    return tutorial;
}

}  // namespace game
