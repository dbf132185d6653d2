#pragma once
// Short sound effects, played by name. The scene assembly lists the effects in Sounds
// before the manager's node becomes active; when the manager wakes it gives each entry
// an audio player of its own on the manager's node.
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/scene/component.h"
#include "game/state/native_data.h"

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
    static constexpr int kNameCount = 16;
    // The member's name ("Click"); it is also the effect's file name. "?" outside the list.
    static const char* NameOf(Names name);

    // One configured effect.
    struct Sound {
        Names Name = Names::Click;
        std::shared_ptr<engine::AudioClip> Clip;
        engine::AudioSource* Source = nullptr;  // made when the manager wakes
    };

    static inline AudioManager* Instance = nullptr;  // the last one wins

    // The effects; configured in the scene before the manager wakes.
    std::vector<Sound> Sounds;

    // Plays the effect from its start when sound is on (PLAY_SOUND, default on). A name
    // with no entry in Sounds plays nothing; the first such call per name is logged.
    // Without an audio device each effect played is noted in the log ("sound: Click").
    void Play(Names name);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::map<Names, Sound> _soundDictionary;
    std::set<Names> _reportedMissing;
    NativeData _prefs;
};

using Sound = AudioManager::Sound;

// Plays the effect on the game's audio manager; nothing while there is none (before
// the scene is assembled, or in a test without one).
void PlaySound(AudioManager::Names name);

}  // namespace game
