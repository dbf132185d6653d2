#pragma once
// One gift box of the coin roll: a turning glow behind it, the coin picture (a plain
// coin for the bonus and the daily reward, a bag of coins for the jackpot), the amount,
// and the white highlight that races over the boxes (alpha 1 lit, 0 dark).
#include "engine/scene/component.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace game {

class GiftPanel : public engine::Component {
public:
    static constexpr float kFlareDegreesPerSecond = -100;
    static constexpr const char* kBonusCoin = "Emojis/1fa99.webp";
    static constexpr const char* kJackpotCoin = "Emojis/1f4b0.webp";

    engine::Image* BackFlareImage = nullptr;
    engine::Image* CoinImage = nullptr;       // the coins fly from here
    engine::Image* SelectionImage = nullptr;  // the highlight
    engine::Text* CoinValueText = nullptr;

    void ShowAsBonus();
    void ShowAsJackpot();
    void ShowSelection() { SetSelectionAlpha(1); }
    void HideSelection() { SetSelectionAlpha(0); }
    void SetSelectionAlpha(float alpha);
    float SelectionAlpha() const;

protected:
    void Start() override;
    void Update(float deltaTime) override;
};

}  // namespace game
