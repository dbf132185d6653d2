#include "game/ui/audio_manager.h"

#include <string>

#include "engine/platform/log.h"
#include "game/instance.h"

namespace game {

void AudioManager::Awake() { RegisterInstance(Instance, this, InstanceRule::LAST_WINS); }
void AudioManager::OnDestroy() { UnregisterInstance(Instance, this); }

const char* AudioManager::NameOf(Names name) {
    static const char* const names[] = {
        "BuyItem",      "Click",        "CoinFly",           "CoinPlus",          "Correct",     "GotAward",
        "Incorrect",    "LetterAdd",    "LetterRemove",      "PowerExposeLetter", "PowerRemoveLetters",
        "SideBarClose", "SideBarOpen",  "SlotSpinningWheel", "WindowAppear",      "WindowDisappear",
    };
    int i = static_cast<int>(name);
    return i >= 0 && i < 16 ? names[i] : "?";
}

void AudioManager::Play(Names name) {
    // Stand-in until the sound players are built (later piece of work): a log line, no sound.
    engine::Log::Message(std::string("sound: ") + NameOf(name));
}

}  // namespace game
