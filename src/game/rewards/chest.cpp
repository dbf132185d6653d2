/*
 * Takes a chest from closed to open to paid. OnClick swaps the pictures and raises the event;
 * Disable then shows the prize. Whether it is open is read from the open picture, not from a
 * separate flag.
 */
#include "game/rewards/chest.h"

#include <string>

#include "game/rewards/reward_screen.h"

namespace game {

using reward::SetShown;

engine::Button* Chest::Button() const {
    return CloseImage ? CloseImage->GetNode()->GetComponent<engine::Button>() : nullptr;
}

// Clears the paid state but leaves the button as it was, so after Disable a call to
// Interactable(true) is still needed.
void Chest::Init(int value) {
    SetShown(CloseImage, true);
    SetShown(OpenImage, false);
    if (CoinUI) CoinUI->SetActive(false);
    if (CoinText) CoinText->SetText(std::to_string(value));
    SetShown(PrizeText, false);
    _disable = false;
    _value = value;
}

bool Chest::IsOpen() const { return OpenImage && OpenImage->GetNode()->ActiveSelf(); }

bool Chest::IsInteractable() const {
    engine::Button* button = Button();
    return button && button->GetInteractable() && !IsOpen() && !_disable;
}

void Chest::OnClick() {
    if (_disable || IsOpen()) return;  // a chest opens once
    SetShown(CloseImage, false);
    SetShown(OpenImage, true);
    if (CoinUI) CoinUI->SetActive(true);
    // Raised last, so listeners already find the chest open.
    OnClickCall.Raise(this, _value);
}

void Chest::Interactable(bool enable) {
    if (_disable) return;
    if (engine::Button* button = Button()) button->SetInteractable(enable);
}

void Chest::Disable() {
    _disable = true;
    if (CoinUI) CoinUI->SetActive(false);
    if (PrizeText) {
        PrizeText->SetText(reward::WinText(_value));
        SetShown(PrizeText, true);
    }
    // Set directly, because Interactable returns early once _disable is true.
    if (engine::Button* button = Button()) button->SetInteractable(false);
}

}  // namespace game
