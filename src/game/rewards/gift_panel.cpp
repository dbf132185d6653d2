/*
 * Turns the glow a little each frame and sets the coin picture and the highlight on request,
 * skipping an image that is not set.
 */
#include "game/rewards/gift_panel.h"

#include <cmath>

namespace game {

void GiftPanel::Start() { HideSelection(); }

void GiftPanel::Update(float deltaTime) {
    if (!BackFlareImage) return;
    engine::Node* flare = BackFlareImage->GetNode();
    // A frame of 0.1 s turns it by -10 degrees; fmod keeps the angle within one turn.
    flare->SetRotationZ(std::fmod(flare->RotationZ() + kFlareDegreesPerSecond * deltaTime, 360.0f));
}

void GiftPanel::ShowAsBonus() {
    if (CoinImage) CoinImage->SetSprite(kBonusCoin);
}

void GiftPanel::ShowAsJackpot() {
    if (CoinImage) CoinImage->SetSprite(kJackpotCoin);
}

void GiftPanel::SetSelectionAlpha(float alpha) {
    if (SelectionImage) SelectionImage->SetColor(engine::Color(1, 1, 1, alpha));
}

float GiftPanel::SelectionAlpha() const { return SelectionImage ? SelectionImage->GetColor().a : 0; }

}  // namespace game
