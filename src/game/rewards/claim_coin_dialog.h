#pragma once
// The pop-up after a coin purchase: the bought amount on a turning glow. Claim flies the
// coins to the top bar (they were credited when the purchase arrived, so the flight only
// brings the counter up to the balance); the dialog closes when the last one lands.
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/ui/dialog.h"

namespace game {

class ClaimCoinDialog : public Dialog {
public:
    static constexpr float kFlareDegreesPerSecond = -100;

    engine::Node* FlareImage = nullptr;
    engine::Node* CoinImage = nullptr;
    engine::Text* CoinValueTxt = nullptr;
    engine::Button* ClaimBtn = nullptr;

    void Show(int value);
    void ClaimButton();
    int CoinValue() const { return coinValue; }

protected:
    void Update(float deltaTime) override;

private:
    using Dialog::Show;
    int coinValue = 0;
    bool _claimed = false;  // one flight per opening
};

// Builds the dialog under `node` (inactive) and points its fields at the parts.
void BuildClaimCoinDialogLayout(engine::Node* node, ClaimCoinDialog& dialog);

}  // namespace game
