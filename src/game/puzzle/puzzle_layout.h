#pragma once
// Layout of the play screen's parts, in the 800 x 1280 reference space (y up, positions
// from the parent's centre). Slots and tiles have the same cell size, so that a tile
// scaled by the answer's fit scale covers its slot exactly.
#include "engine/scene/node.h"

namespace game {

class HolderTile;
class LetterTile;
class PlayPanel;

// One answer slot: soft shadow, white rounded face, letter label, key and chest markers.
HolderTile* MakeHolderTile(engine::Node* parent);
// One tray tile: gold key cap with a darker lower edge and a large bold letter.
LetterTile* MakeLetterTile(engine::Node* parent);
// The play screen "PlayPanel" under `screen`: clue card, answer slots, tray.
PlayPanel* BuildPlayPanelLayout(engine::Node* screen);

}  // namespace game
