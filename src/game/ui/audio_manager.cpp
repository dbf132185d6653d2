#include "game/ui/audio_manager.h"

#include <string>

#include "engine/platform/log.h"
#include "game/instance.h"

namespace game {

// The game has one scene for its whole run, so nothing is needed to keep the manager
// alive across scene changes.
void AudioManager::Awake() {
    RegisterInstance(Instance, this, InstanceRule::LAST_WINS);
    _soundDictionary = {};
    for (Sound& sound : Sounds) {
        auto* source = GetNode()->AddComponent<engine::AudioSource>();
        source->playOnAwake = false;
        source->SetClip(sound.Clip);
        sound.Source = source;
        if (!_soundDictionary.emplace(sound.Name, sound).second)
            engine::Log::Error(std::string("sound ") + NameOf(sound.Name) +
                               " is configured twice; the first entry plays");
    }
}

void AudioManager::OnDestroy() { UnregisterInstance(Instance, this); }

const char* AudioManager::NameOf(Names name) {
    static const char* const names[kNameCount] = {
        "BuyItem",
        "Click",
        "CoinFly",
        "CoinPlus",
        "Correct",
        "GotAward",
        "Incorrect",
        "LetterAdd",
        "LetterRemove",
        "PowerExposeLetter",
        "PowerRemoveLetters",
        "SideBarClose",
        "SideBarOpen",
        "SlotSpinningWheel",
        "WindowAppear",
        "WindowDisappear",
    };
    int i = static_cast<int>(name);
    return i >= 0 && i < kNameCount ? names[i] : "?";
}

void PlaySound(AudioManager::Names name) {
    if (AudioManager::Instance) AudioManager::Instance->Play(name);
}

void AudioManager::Play(Names name) {
    auto it = _soundDictionary.find(name);
    if (it == _soundDictionary.end()) {
        if (_reportedMissing.insert(name).second)
            engine::Log::Error(std::string("sound ") + NameOf(name) + " (" + std::to_string(static_cast<int>(name)) +
                               ") is not configured; it plays nothing");
        return;
    }
    if (!_prefs.GetKey(PrefKeys::PLAY_SOUND, true)) return;
    engine::AudioSource* source = it->second.Source;
    if (!source || !source->GetClip()) return;  // its file could not be loaded (logged then)
    source->Play();
    // Without a device (headless runs) the log is the only trace of what played.
    if (!engine::Audio::HasDevice()) engine::Log::Message(std::string("sound: ") + NameOf(name));
}

}  // namespace game
