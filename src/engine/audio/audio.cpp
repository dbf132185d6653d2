/*
 * Plays sounds through SDL_mixer, opening the device for the first one and letting it go again in
 * silence. One shared state holds the loaded clips, whether the device is found, open or paused,
 * and which source owns each mixer channel. Play decodes the clip if needed, opens or wakes the
 * device and claims a channel; Tick pauses a silent device and later closes it. Without a device,
 * a sound still counts as playing for its length on the main clock.
 */
#include "engine/audio/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <vorbis/vorbisfile.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/platform/clock.h"
#include "engine/platform/log.h"

namespace engine {

struct AudioClip {
    std::string file;
    Mix_Chunk* chunk = nullptr;  // decoded when first played on a device
    bool undecodable = false;
    mutable float seconds = -1;  // learnt from the file when first asked for
    mutable bool measured = false;
    ~AudioClip() {
        if (chunk) Mix_FreeChunk(chunk);
    }
};

namespace {
constexpr int kChannels = 24;
constexpr double kCloseAfterSeconds = 10;

struct AudioState {
    bool inited = false;
    bool device = false;  // sound wanted and a device was found
    bool open = false;    // the device is open now
    bool paused = false;
    bool focusPaused = false;  // the window is in the background
    double silentSince = -1;
    std::string assets = "assets";
    // A file that could not be opened is kept as null, so it is logged once and not looked for
    // again.
    std::unordered_map<std::string, std::shared_ptr<AudioClip>> clips;
    std::vector<const AudioSource*> channelOwner;
};
AudioState& S() {
    static AudioState s;
    return s;
}

double Seconds() { return static_cast<double>(SDL_GetTicks64()) / 1000.0; }

bool OpenDevice() {
    auto& s = S();
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::Error(std::string("no audio device: ") + Mix_GetError() + "; the game goes on without sound");
        // Play tests this flag first, so a failed open is not tried again until Shutdown and a new
        // Init.
        s.device = false;
        return false;
    }
    Mix_AllocateChannels(kChannels);
    s.channelOwner.assign(kChannels, nullptr);
    s.open = true;
    s.paused = false;
    s.silentSince = -1;
    return true;
}

float OggSeconds(const std::string& file) {
    OggVorbis_File vf;
    if (ov_fopen(file.c_str(), &vf) != 0) return -1;
    double secs = ov_time_total(&vf, -1);
    ov_clear(&vf);
    return secs < 0 ? -1 : static_cast<float>(secs);
}

float WavSeconds(const std::string& file) {
    SDL_AudioSpec wav;
    Uint8* buf = nullptr;
    Uint32 len = 0;
    if (!SDL_LoadWAV(file.c_str(), &wav, &buf, &len)) return -1;
    int frameBytes = SDL_AUDIO_BITSIZE(wav.format) / 8 * wav.channels;
    // For example 176400 bytes of 16-bit stereo at 44100 Hz: 4 bytes a frame, 44100 frames, 1
    // second.
    float secs = frameBytes > 0 && wav.freq > 0 ? static_cast<float>(len) / frameBytes / wav.freq : 0;
    SDL_FreeWAV(buf);
    return secs;
}
}  // namespace

bool Audio::Init(bool withDevice, const std::string& assetsDir) {
    auto& s = S();
    s.assets = assetsDir;
    // A repeated call only changes the folder for later loads.
    if (s.inited) return s.device;
    s.inited = true;
    // The device itself opens with the first sound: a start that plays nothing costs
    // no sound thread, and closing the game does not wait for one.
    if (withDevice) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            Log::Error(std::string("no audio: ") + SDL_GetError());
        else
            s.device = true;
    }
    return s.device;
}

void Audio::Shutdown() {
    auto& s = S();
    // Dropped while the mixer is still open, since freeing a chunk also halts the channels playing
    // it.
    s.clips.clear();
    if (s.open) Mix_CloseAudio();
    s.open = false;
    s.device = false;
    s.inited = false;
}

bool Audio::HasDevice() { return S().device; }

std::shared_ptr<AudioClip> Audio::Load(const std::string& path) {
    auto& s = S();
    if (auto it = s.clips.find(path); it != s.clips.end()) return it->second;
    std::string file = (!path.empty() && path[0] == '/') ? path : s.assets + "/" + path;
    // Only whether it is there now: its length is read when first asked for and its
    // samples decoded when it first plays, so a start-up that loads every sound reads
    // none of them.
    auto clip = std::make_shared<AudioClip>();
    clip->file = file;
    if (SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb")) {
        SDL_RWclose(rw);
    } else {
        Log::Error("cannot load sound " + path);
        clip = nullptr;
    }
    s.clips[path] = clip;
    return clip;
}

float Audio::Length(const AudioClip& clip) {
    const AudioClip& c = clip;
    if (!c.measured) {
        // Set before reading, so a file that fails is tried and logged once.
        c.measured = true;
        // The match is case-sensitive; a file with any other ending is read as WAV.
        bool ogg = c.file.size() > 4 && c.file.compare(c.file.size() - 4, 4, ".ogg") == 0;
        c.seconds = ogg ? OggSeconds(c.file) : WavSeconds(c.file);
        if (c.seconds < 0) {
            Log::Error("cannot read the length of sound " + c.file + "; it counts as silent");
            c.seconds = 0;
        }
    }
    return c.seconds;
}

bool Audio::Tick() {
    auto& s = S();
    if (!s.open) return false;
    // Mix_Playing counts paused channels too, so the background window is tested separately and
    // counts as silence.
    if (!s.paused && !s.focusPaused && Mix_Playing(-1) > 0) return true;
    double now = Seconds();
    // The first silent tick only pauses the device, which is quick to undo. If that was at 5 s,
    // the first tick at 15 s or later closes it.
    if (s.silentSince < 0) {
        s.silentSince = now;
        SDL_PauseAudio(1);
        s.paused = true;
    } else if (now - s.silentSince >= kCloseAfterSeconds) {
        Mix_CloseAudio();
        s.open = false;
        s.channelOwner.assign(kChannels, nullptr);
    }
    return false;
}

bool Audio::DeviceRunning() { return S().open && !S().paused; }

void Audio::SetFocusPaused(bool paused) {
    auto& s = S();
    if (s.focusPaused == paused) return;
    s.focusPaused = paused;
    if (!s.open) return;
    if (paused) {
        Mix_Pause(-1);
        return;
    }
    Mix_Resume(-1);
    // Tick may have paused the device in the meantime; it is woken only if some sound is left to
    // finish.
    if (s.paused && Mix_Playing(-1) > 0) {
        SDL_PauseAudio(0);
        s.paused = false;
        s.silentSince = -1;
    }
}

bool Audio::FocusPaused() { return S().focusPaused; }

void AudioSource::Play() {
    if (!_clip) return;
    Stop();
    auto& s = S();
    // Mix_LoadWAV converts the samples to the open device's format, so the device has to be open
    // before decoding.
    if (s.device && !_clip->chunk && !_clip->undecodable && (s.open || OpenDevice())) {
        _clip->chunk = Mix_LoadWAV(_clip->file.c_str());
        if (!_clip->chunk) {
            _clip->undecodable = true;
            Log::Error("cannot decode sound " + _clip->file + ": " + Mix_GetError());
        }
    }
    if (s.device && _clip->chunk && (s.open || OpenDevice())) {
        if (s.paused) {
            SDL_PauseAudio(0);
            s.paused = false;
        }
        s.silentSince = -1;
        // Gives -1 when all channels are busy; IsPlaying then goes by the clock.
        _channel = Mix_PlayChannel(-1, _clip->chunk, 0);
        if (_channel >= 0) {
            Mix_Volume(_channel, static_cast<int>(volume * MIX_MAX_VOLUME));
            if (static_cast<size_t>(_channel) < s.channelOwner.size()) s.channelOwner[_channel] = this;
            // A sound started in the background is held until the focus returns.
            if (s.focusPaused) Mix_Pause(_channel);
        }
    }
    // Set even when nothing can be heard, so the sound still lasts its length: 2.5 s played at 10
    // ends at 12.5.
    _endsAt = Clock::Main().Time() + Audio::Length(*_clip);
}

void AudioSource::Stop() {
    auto& s = S();
    // The mixer reuses a channel once its sound has ended, so without the owner test this could
    // cut off another source's sound.
    if (_channel >= 0 && s.open && static_cast<size_t>(_channel) < s.channelOwner.size() &&
        s.channelOwner[_channel] == this) {
        Mix_HaltChannel(_channel);
        s.channelOwner[_channel] = nullptr;
    }
    _channel = -1;
    _endsAt = -1;
}

bool AudioSource::IsPlaying() const {
    auto& s = S();
    if (s.device && _channel >= 0) {
        return s.open && static_cast<size_t>(_channel) < s.channelOwner.size() && s.channelOwner[_channel] == this &&
               Mix_Playing(_channel);
    }
    return _endsAt >= 0 && Clock::Main().Time() < _endsAt;
}

}  // namespace engine
