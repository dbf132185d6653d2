/*
 * Plays the node's clip once, then polls it each update and switches the node off when it ends.
 */
#include "game/ui/deactivate_after_playing_sound.h"

#include "engine/platform/log.h"
#include "game/state/native_data.h"

namespace game {

void DeactivateAfterPlayingSound::Awake() {
    _audioSource = GetNode()->GetComponent<engine::AudioSource>();
    _audioStarted = false;
}

void DeactivateAfterPlayingSound::PlaySound() {
    if (!_audioSource) {
        engine::Log::Error("no audio player on " + GetNode()->Path() + "; its one-shot sound is skipped");
        return;
    }
    // Sound off mutes instead of skipping Play, since the end of playback is what triggers
    // deactivation.
    _audioSource->volume = 0;
    if (NativeData().GetKey(PrefKeys::PLAY_SOUND, true)) _audioSource->volume = 1;
    _audioSource->Play();
    _audioStarted = true;
}

void DeactivateAfterPlayingSound::Update(float /*deltaTime*/) {
    if (_audioStarted && !_audioSource->IsPlaying()) {
        // Cleared first, so a reactivated node waits for another PlaySound.
        _audioStarted = false;
        GetNode()->SetActive(false);
    }
}

}  // namespace game
