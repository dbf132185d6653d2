#pragma once
// One chest of the chest room. Tapping a closed chest opens it (the closed picture
// gives way to the open one with the chest's coins) and announces it through the
// class-wide OnClickCall; once the room has paid it the chest is disabled for good and
// shows what it held ("+7") on its open face.
#include "engine/event/event.h"
#include "engine/scene/component.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace game {

class Chest : public engine::Component {
public:
    // Class-wide: the open chest room listens.
    static inline engine::Event<Chest*, int> OnClickCall;

    engine::Image* CloseImage = nullptr;  // carries the chest's button
    engine::Image* OpenImage = nullptr;
    engine::Node* CoinUI = nullptr;     // the coins shown while opening
    engine::Node* CoinImage = nullptr;  // the coins fly from here
    engine::Text* CoinText = nullptr;
    engine::Text* PrizeText = nullptr;  // on the open face, shown once the chest has paid

    // Closed again, holding `value` coins.
    void Init(int value);
    // The button's handler: opens a closed chest.
    void OnClick();
    // Lets the player tap it or not; a disabled chest stays untappable.
    void Interactable(bool enable);
    // Paid: stays open with its prize, shows no coins, cannot be tapped.
    void Disable();

    int Value() const { return _value; }
    bool IsOpen() const;
    bool IsDisabled() const { return _disable; }
    bool IsInteractable() const;

private:
    engine::Button* Button() const;

    int _value = 0;
    bool _disable = false;
};

}  // namespace game
