#pragma once
// The game's clock. Scene time runs at the time scale; unscaled time does not; the
// local wall-clock "now" advances with real time and can be set (tests, --now).
#include <cstdint>
#include <optional>
#include <string>

namespace engine {

class Clock {
public:
    static Clock& Main();

    // Advances by one frame of realDeltaSeconds (negative values count as 0).
    void Advance(float realDeltaSeconds);
    // Back to time 0, scale 1 and the system's wall clock.
    void Reset();

    float DeltaTime() const { return _delta; }  // scaled, this frame
    float UnscaledDeltaTime() const { return _unscaledDelta; }
    double Time() const { return _time; }  // scaled seconds since start
    double UnscaledTime() const { return _unscaledTime; }
    uint64_t FrameCount() const { return _frames; }
    float TimeScale() const { return _timeScale; }
    void SetTimeScale(float scale) { _timeScale = scale < 0 ? 0 : scale; }

    // The frame rate the game asks for; the window's frame loop paces by it (0, the
    // value before anyone asks, and anything out of 1..240 mean 60).
    int TargetFrameRate() const { return _targetFrameRate; }
    void SetTargetFrameRate(int framesPerSecond) { _targetFrameRate = framesPerSecond; }
    // Seconds per frame of the target rate.
    double TargetFrameSeconds() const;

    // Local wall-clock time as seconds since the Unix epoch. Follows the system clock
    // until SetNow fixes it; from then on it advances only with Advance().
    int64_t NowSeconds() const;
    void SetNow(int64_t epochSeconds);
    void AdvanceNow(double seconds);
    bool NowIsFixed() const { return _fixedNow.has_value(); }

private:
    float _delta = 0, _unscaledDelta = 0, _timeScale = 1;
    double _time = 0, _unscaledTime = 0;
    uint64_t _frames = 0;
    int _targetFrameRate = 0;
    std::optional<double> _fixedNow;
};

// Local calendar time <-> epoch seconds, in the machine's time zone.
struct LocalDateTime {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    bool operator==(const LocalDateTime&) const = default;
};
LocalDateTime ToLocal(int64_t epochSeconds);
// Fails (nullopt) for fields out of range, e.g. month 13 or 31 April.
std::optional<int64_t> FromLocal(const LocalDateTime& t);
// "YYYY-MM-DD HH:MM:SS"
std::string FormatLocal(int64_t epochSeconds);
std::optional<int64_t> ParseLocalIso(const std::string& text);

}  // namespace engine
