/*
 * Keeps an answer slot's look in step with play: Init empties it for a puzzle, Consume gives up
 * its markers when a tile sits down, and SetAsSolved turns it gold. Whether a marker is still
 * there is read from its image node's active state, so there is no separate flag to keep in step.
 */
#include "game/puzzle/holder_tile.h"

#include "game/puzzle/puzzle_colors.h"

namespace game {

namespace {
void SetNodeActive(engine::Component* part, bool active) {
    if (part) part->GetNode()->SetActive(active);
}
bool NodeActive(const engine::Component* part) { return part && part->GetNode()->ActiveSelf(); }
}  // namespace

HolderTile::HolderTile(const Parts& parts)
    : BackgroundImage(parts.BackgroundImage),
      KeyImage(parts.KeyImage),
      ChestImage(parts.ChestImage),
      LabelText(parts.LabelText),
      _shadow(parts.Shadow) {}

void HolderTile::Awake() {
    SetKeyVisible(false);
    SetChestVisible(false);
}

bool HolderTile::Visible() const { return GetNode()->ActiveSelf(); }
void HolderTile::SetVisible(bool visible) { GetNode()->SetActive(visible); }

void HolderTile::SetIsSpace(bool space) {
    // Only the face and shadow are switched; the slot's own node stays active.
    SetNodeActive(BackgroundImage, !space);
    if (_shadow) _shadow->SetActive(!space);
}

bool HolderTile::KeyVisible() const { return NodeActive(KeyImage); }
void HolderTile::SetKeyVisible(bool visible) { SetNodeActive(KeyImage, visible); }
bool HolderTile::ChestVisible() const { return NodeActive(ChestImage); }
void HolderTile::SetChestVisible(bool visible) { SetNodeActive(ChestImage, visible); }

// The letter, scale and visibility are left as they were; they have their own setters.
void HolderTile::Init() {
    _index = -1;
    _letterTile = nullptr;
    SetKeyVisible(false);
    SetChestVisible(false);
    if (LabelText) LabelText->SetText("");
    if (BackgroundImage) BackgroundImage->SetColor(kSlotFace);
}

void HolderTile::Consume() {
    if (KeyVisible()) {
        // Hidden before the event goes out, so a listener that leads back here finds no marker to
        // announce twice.
        SetKeyVisible(false);
        OnKeyConsume.Raise(KeyImage->GetNode());
    }
    if (ChestVisible()) {
        SetChestVisible(false);
        OnChestConsume.Raise(ChestImage->GetNode());
    }
}

void HolderTile::SetAsSolved() {
    if (BackgroundImage) BackgroundImage->SetColor(kSolvedFace);
    if (LabelText) LabelText->SetText(_letter);
}

}  // namespace game
