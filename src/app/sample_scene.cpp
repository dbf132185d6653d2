/*
 * Builds a small screen that exercises the engine without game data: accented text and an emoji,
 * rounded tiles, partly filled images, and a button with particles and a tween. Everything hangs
 * under one node, "Sample", and is placed once. After that only the button's click handler changes
 * anything: it counts the tap, updates the text, emits particles and punches the button's scale.
 */
#include "app/sample_scene.h"

#include <memory>
#include <string>

#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/particles.h"
#include "engine/ui/text.h"
#include "game/ui/layout_kit.h"

namespace app {

using namespace engine;

void BuildSampleScene(Scene& scene) {
    Node* screen = scene.Root()->AddChild("Sample");
    screen->Stretch();
    screen->AddComponent<Image>(Color::Rgb255(244, 241, 234));

    Node* title = screen->AddChild("Title");
    title->Place({0, 500}, {720, 120});
    auto* t = title->AddComponent<Text>("Crème brûlée, Äpfel & Ñu 🍕", 44, Color::Rgb255(40, 40, 60));
    t->SetFontStyle(FontStyle::Bold);

    const Color tiles[3] = {Color::Rgb255(230, 57, 70), Color::Rgb255(42, 157, 143), Color::Rgb255(38, 84, 180)};
    const char* names[3] = {"Red", "Green", "Blue"};
    for (int i = 0; i < 3; ++i) {
        Node* tile = screen->AddChild(names[i]);
        // The centres fall at x = -200, 0 and 200; at 140 wide, the tiles leave gaps of 60 between
        // them.
        tile->Place({-200.0f + 200.0f * i, 260}, {140, 140});
        auto* img = tile->AddComponent<Image>(tiles[i]);
        img->cornerRadius = 22;
        // The letter is a child stretched over the tile, so it follows the tile's place and size.
        Node* letter = tile->AddChild("Letter");
        letter->Stretch();
        letter->AddComponent<Text>(std::string(i == 0   ? "É"
                                               : i == 1 ? "Ü"
                                                        : "Ñ"),
                                   72, Color::White())
            ->SetFontStyle(FontStyle::Bold);
    }

    Node* ring = screen->AddChild("Ring");
    ring->Place({-150, 20}, {160, 160});
    auto* ringImg = ring->AddComponent<Image>(game::kit::kGold);
    ringImg->fillMethod = FillMethod::Radial360;
    // Seven tenths of the circle, an arc of 252 degrees.
    ringImg->SetFillAmount(0.7f);

    Node* bar = screen->AddChild("Bar");
    bar->Place({120, 20}, {300, 36});
    bar->AddComponent<Image>(Color::Rgb255(210, 210, 215))->cornerRadius = 18;
    // The fill is a child stretched over the grey bar and drawn as a part of its width: 0.6 of 300
    // is 180 units.
    Node* fill = bar->AddChild("Fill");
    fill->Stretch();
    auto* fillImg = fill->AddComponent<Image>(game::kit::kGold);
    fillImg->fillMethod = FillMethod::Horizontal;
    fillImg->SetFillAmount(0.6f);

    Node* button = screen->AddChild("SampleButton");
    button->Place({0, -340}, {360, 110});
    auto* bimg = button->AddComponent<Image>(game::kit::kGold);
    bimg->cornerRadius = 30;
    auto* btn = button->AddComponent<Button>();
    Node* label = button->AddChild("Label");
    label->Stretch();
    auto* btext = label->AddComponent<Text>("Tap me", 40, Color::Rgb255(60, 40, 0));
    btext->SetFontStyle(FontStyle::Bold);
    // A child of the button, so the particles start from its centre and move along with it.
    Node* burst = button->AddChild("Burst");
    burst->Place({0, 0}, {10, 10});
    auto* particles = burst->AddComponent<ParticleBurst>();

    Node* count = screen->AddChild("Count");
    count->Place({0, -470}, {600, 60});
    auto* countText = count->AddComponent<Text>("Taps: 0", 32, Color::Rgb255(40, 40, 60));
    // The handler captures by copy, so the count lives behind a shared pointer: each copy of the
    // handler adds to the same number, and it lasts as long as the handler does.
    auto taps = std::make_shared<int>(0);
    btn->OnClick.Add(btn, [=] {
        ++*taps;
        countText->SetText("Taps: " + std::to_string(*taps));
        particles->Emit(24);
        // Both functions hold a bare pointer to the button, so the tween is linked to the button's
        // life token. The scale is read through a function because it may still be changing from
        // an earlier tap.
        Tweens::Punch([button] { return button->LocalScale(); }, [button](Vector3 s) { button->SetLocalScale(s); },
                      Vector3{0.15f, 0.15f, 0}, 0.35f)
            ->SetLink(button->LifeToken());
    });
}

}  // namespace app
