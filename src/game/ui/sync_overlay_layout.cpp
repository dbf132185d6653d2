// Layout of the cloud read's overlay, in the 800 x 1280 reference space (y up).
#include <cmath>
#include <string>

#include "engine/scene/node.h"
#include "engine/ui/image.h"
#include "game/state/sync_manager.h"
#include "game/ui/layout_kit.h"

namespace game {

namespace {

using engine::Color;

constexpr int kDots = 8;
constexpr float kRingRadius = 46;
constexpr float kDegreesPerSecond = 240;

// Turns its node about z at a steady rate, on the unscaled clock.
class Turning : public engine::Component {
protected:
    void Update(float) override {
        engine::Node* node = GetNode();
        node->SetRotationZ(
            std::fmod(node->RotationZ() - kDegreesPerSecond * engine::Clock::Main().UnscaledDeltaTime(), 360.0f));
    }
};

}  // namespace

void BuildSyncOverlay(engine::Node* parent, SyncManager& sync) {
    engine::Node* overlay = parent->AddChild("SyncOverlay");
    overlay->Stretch();
    overlay->AddComponent<engine::Image>(Color::Rgb255(20, 24, 48, 150));  // takes the touches under it

    engine::Image* card = kit::AddImage(overlay, "Card", {0, 0}, {200, 200}, Color::Rgb255(255, 255, 255), 36);
    engine::Node* ring = kit::AddNode(card->GetNode(), "Ring", {0, 0}, {kRingRadius * 2, kRingRadius * 2});
    ring->AddComponent<Turning>();
    for (int i = 0; i < kDots; ++i) {
        float angle = 2 * 3.14159265f * i / kDots;
        float size = 10 + 12.0f * i / (kDots - 1);  // the dots grow toward the head of the ring
        Color colour = kit::kGold;
        colour.a = 0.35f + 0.65f * i / (kDots - 1);
        kit::AddImage(ring, "Dot" + std::to_string(i), {std::cos(angle) * kRingRadius, std::sin(angle) * kRingRadius},
                      {size, size}, colour, size / 2);
    }
    overlay->SetActive(false);
    sync._progressOverlay = overlay;
}

}  // namespace game
