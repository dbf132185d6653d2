// Layout of the preload screen, in the 800 x 1280 reference space (y up).
#include <cmath>
#include <string>

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/boot/preload_scene.h"

namespace game {

namespace {

using engine::Color;

constexpr Color kBackground = Color::Rgb255(246, 242, 236);
constexpr Color kBigGear = Color::Rgb255(249, 203, 3);
constexpr Color kSmallGear = Color::Rgb255(120, 190, 200);
constexpr Color kCaption = Color::Rgb255(110, 112, 140);

// A gear drawn from flat shapes: teeth around a disc with a hub hole. The returned node
// is the one that turns.
engine::Node* MakeGear(engine::Node* parent, const std::string& name, engine::Vector2 centre, float radius, int teeth,
                       Color colour) {
    engine::Node* gear = parent->AddChild(name);
    gear->Place(centre, {radius * 2, radius * 2});
    const float toothWidth = radius * 0.42f;
    const float toothLength = radius * 0.36f;
    for (int i = 0; i < teeth; ++i) {
        float degrees = 360.0f * i / teeth;
        float rad = degrees * 3.14159265f / 180.0f;
        float reach = radius * 0.92f;
        engine::Node* tooth = gear->AddChild("Tooth" + std::to_string(i));
        tooth->Place({-std::sin(rad) * reach, std::cos(rad) * reach}, {toothWidth, toothLength});
        tooth->SetRotationZ(degrees);
        tooth->AddComponent<engine::Image>(colour)->cornerRadius = toothWidth * 0.2f;
    }
    engine::Node* disc = gear->AddChild("Disc");
    disc->Place({0, 0}, {radius * 1.8f, radius * 1.8f});
    disc->AddComponent<engine::Image>(colour)->cornerRadius = radius * 0.9f;
    engine::Node* hub = gear->AddChild("Hub");
    hub->Place({0, 0}, {radius * 0.7f, radius * 0.7f});
    hub->AddComponent<engine::Image>(kBackground)->cornerRadius = radius * 0.35f;
    return gear;
}

}  // namespace

void BuildPreloadLayout(engine::Node* screen, PreloadScene& preload) {
    screen->Stretch();
    screen->AddComponent<engine::Image>(kBackground);

    preload.BigGear = MakeGear(screen, "BigGear", {-40, 40}, 110, 10, kBigGear);
    preload.SmallGear = MakeGear(screen, "SmallGear", {115, 175}, 62, 8, kSmallGear);

    engine::Node* caption = screen->AddChild("Caption");
    caption->Place({0, -180}, {600, 60});
    caption->AddComponent<engine::Text>("Loading…", 36, kCaption);
}

}  // namespace game
