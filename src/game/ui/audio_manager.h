#pragma once
// Short sound effects, played by name.
#include "engine/scene/component.h"

namespace game {

class AudioManager : public engine::Component {
public:
    enum class Names : int {
        BuyItem = 0,
        Click = 1,
        CoinFly = 2,
        CoinPlus = 3,
        Correct = 4,
        GotAward = 5,
        Incorrect = 6,
        LetterAdd = 7,
        LetterRemove = 8,
        PowerExposeLetter = 9,
        PowerRemoveLetters = 10,
        SideBarClose = 11,
        SideBarOpen = 12,
        SlotSpinningWheel = 13,
        WindowAppear = 14,
        WindowDisappear = 15,
    };
    static const char* NameOf(Names name);

    static inline AudioManager* Instance = nullptr;  // the last one wins

    // Plays the effect from its start when sound is on.
    void Play(Names name);

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace game
