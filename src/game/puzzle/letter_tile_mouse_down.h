#pragma once
// The soft vibration when a pointer goes down on a letter tile.
//
// The engine gives a touch to one pointer handler per node, so this component is added
// to the tile before its Button and hands every pointer event on to that Button.
#include "engine/scene/component.h"
#include "engine/ui/button.h"
#include "engine/ui/input.h"

namespace game {

class LetterTileMouseDown : public engine::Component, public engine::PointerHandler {
public:
    void OnPointerDown(engine::Vector2 world) override;
    void OnPointerUp(engine::Vector2 world) override;
    void OnPointerClick(engine::Vector2 world) override;

private:
    engine::Button* TileButton() const;
};

}  // namespace game
