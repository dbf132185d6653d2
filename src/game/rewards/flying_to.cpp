/*
 * Moves its own node between two world points, then hides it and runs the caller's callback;
 * LookLike can give it a marker's picture beforehand.
 */
#include "game/rewards/flying_to.h"

#include "engine/platform/log.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"

namespace game {

void FlyingTo::Animate(engine::Vector3 fromPos, engine::Vector3 toPos, std::function<void()> Callback) {
    if (!Callback) engine::Log::Error("marker flight without a callback: the marker flies and nothing follows");
    // One node serves every flight, so the earlier one ends first; after SetActive(true), its
    // completion step could hide the node again.
    if (_flight && _flight->IsActive()) _flight->Kill(true);

    engine::Node* node = GetNode();
    node->SetActive(true);
    node->SetWorldPosition(fromPos.XY());
    node->SetAsLastSibling();
    _flight = engine::Tweens::To([node] { return node->WorldPosition(); },
                                 [node](engine::Vector2 p) { node->SetWorldPosition(p); }, toPos.XY(), kFlySeconds)
                  ->SetTarget(node)
                  ->OnComplete([node, callback = std::move(Callback)] {
                      // Hidden before the callback runs, so a callback that starts another flight
                      // keeps the node visible.
                      node->SetActive(false);
                      if (callback) callback();
                  });
}

void FlyingTo::LookLike(const engine::Node* marker) {
    auto* picture = GetNode()->GetComponent<engine::Image>();
    const auto* source = marker ? marker->GetComponent<engine::Image>() : nullptr;
    // With no sprite to copy, the node keeps the picture it had.
    if (picture && source && !source->GetSprite().empty()) picture->SetSprite(source->GetSprite());
}

}  // namespace game
