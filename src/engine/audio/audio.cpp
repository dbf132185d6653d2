#include "engine/audio/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <unordered_map>
#include <vector>

#include "engine/platform/clock.h"
#include "engine/platform/log.h"

namespace engine {

struct AudioClip {
    Mix_Chunk* chunk = nullptr;  // with a device
    float seconds = 0;
    ~AudioClip() {
        if (chunk) Mix_FreeChunk(chunk);
    }
};

namespace {
struct AudioState {
    bool inited = false;
    bool device = false;
    std::string assets = "assets";
    std::unordered_map<std::string, std::shared_ptr<AudioClip>> clips;
    std::vector<const AudioSource*> channelOwner;
};
AudioState& S() {
    static AudioState s;
    return s;
}

float WavSeconds(const std::string& file) {
    SDL_AudioSpec wav;
    Uint8* buf = nullptr;
    Uint32 len = 0;
    if (!SDL_LoadWAV(file.c_str(), &wav, &buf, &len)) return -1;
    int frameBytes = SDL_AUDIO_BITSIZE(wav.format) / 8 * wav.channels;
    float secs = frameBytes > 0 && wav.freq > 0 ? static_cast<float>(len) / frameBytes / wav.freq : 0;
    SDL_FreeWAV(buf);
    return secs;
}
}  // namespace

bool Audio::Init(bool withDevice, const std::string& assetsDir) {
    auto& s = S();
    s.assets = assetsDir;
    if (s.inited) return s.device;
    s.inited = true;
    if (withDevice) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            Log::Error(std::string("no audio: ") + SDL_GetError());
        } else if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
            Log::Error(std::string("no audio device: ") + Mix_GetError());
        } else {
            s.device = true;
            Mix_AllocateChannels(24);
            s.channelOwner.assign(24, nullptr);
        }
    }
    return s.device;
}

void Audio::Shutdown() {
    auto& s = S();
    s.clips.clear();
    if (s.device) Mix_CloseAudio();
    s.device = false;
    s.inited = false;
}

bool Audio::HasDevice() { return S().device; }

std::shared_ptr<AudioClip> Audio::Load(const std::string& path) {
    auto& s = S();
    if (auto it = s.clips.find(path); it != s.clips.end()) return it->second;
    std::string file = (!path.empty() && path[0] == '/') ? path : s.assets + "/" + path;
    auto clip = std::make_shared<AudioClip>();
    clip->seconds = WavSeconds(file);
    if (s.device) {
        clip->chunk = Mix_LoadWAV(file.c_str());
        if (clip->chunk) clip->seconds = static_cast<float>(clip->chunk->alen) / (44100.0f * 2 * 2);
    }
    if (clip->seconds < 0 && !clip->chunk) {
        Log::Error("cannot load sound " + path);
        clip = nullptr;
    }
    s.clips[path] = clip;
    return clip;
}

float Audio::Length(const AudioClip& clip) { return clip.seconds; }

void AudioSource::Play() {
    if (!_clip) return;
    Stop();
    auto& s = S();
    if (s.device && _clip->chunk) {
        _channel = Mix_PlayChannel(-1, _clip->chunk, 0);
        if (_channel >= 0) {
            Mix_Volume(_channel, static_cast<int>(volume * MIX_MAX_VOLUME));
            if (static_cast<size_t>(_channel) < s.channelOwner.size()) s.channelOwner[_channel] = this;
        }
    }
    _endsAt = Clock::Main().Time() + _clip->seconds;
}

void AudioSource::Stop() {
    auto& s = S();
    if (_channel >= 0 && s.device && static_cast<size_t>(_channel) < s.channelOwner.size() &&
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
        return static_cast<size_t>(_channel) < s.channelOwner.size() && s.channelOwner[_channel] == this &&
               Mix_Playing(_channel);
    }
    return _endsAt >= 0 && Clock::Main().Time() < _endsAt;
}

}  // namespace engine
