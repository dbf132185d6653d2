#pragma once
// Sound effects through SDL2_mixer. Without an audio device (headless runs, machines
// without sound) every call still works: clips are read to learn their length, and a
// source counts as playing for that long on the scene clock, so game logic that waits
// for a sound to end behaves the same. Clips are WAV or OGG Vorbis files.
#include <memory>
#include <string>

#include "engine/scene/component.h"

namespace engine {

struct AudioClip;  // decoded sound, shared between sources

class Audio {
public:
    // Starts sound (withDevice false: none); the device opens with the first sound
    // that plays. Safe to call again.
    static bool Init(bool withDevice, const std::string& assetsDir);
    static void Shutdown();
    static bool HasDevice();
    // Loaded once per path (relative to the assets folder); null when it cannot be read.
    // Only whether the file is there is checked here: its length is read when first
    // asked for, its samples decoded when it first plays.
    static std::shared_ptr<AudioClip> Load(const std::string& path);
    static float Length(const AudioClip& clip);
    // Once per frame from the loop. The device is paused while nothing plays and closed
    // after a longer silence (it opens again with the next sound), so a still game
    // costs the machine nothing for sound. True while a sound plays.
    static bool Tick();
    // Whether the device is open and running (not paused, not closed).
    static bool DeviceRunning();
    // While the window is in the background every sound holds where it is (new ones
    // start held too) and goes on from there when it comes back.
    static void SetFocusPaused(bool paused);
    static bool FocusPaused();
};

class AudioSource : public Component {
public:
    void SetClip(std::shared_ptr<AudioClip> clip) { _clip = std::move(clip); }
    const std::shared_ptr<AudioClip>& GetClip() const { return _clip; }
    float volume = 1;  // 0..1
    bool playOnAwake = false;

    // From the start (a source that is playing restarts).
    void Play();
    void Stop();
    bool IsPlaying() const;

protected:
    void Awake() override {
        if (playOnAwake) Play();
    }
    void OnDisable() override { Stop(); }
    void OnDestroy() override { Stop(); }

private:
    std::shared_ptr<AudioClip> _clip;
    int _channel = -1;
    double _endsAt = -1;  // scene time when a device-less play ends
};

}  // namespace engine
