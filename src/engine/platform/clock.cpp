/*
 * Keeps scaled and unscaled game time beside a wall clock, and converts epoch seconds to and from
 * local calendar time. The wall clock follows the system until SetNow or AdvanceNow fixes it;
 * after that Advance moves it by real seconds, whatever the time scale. Parsed text goes through
 * FromLocal and so meets the same range checks as separate fields.
 */
#include "engine/platform/clock.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace engine {

Clock& Clock::Main() {
    static Clock clock;
    return clock;
}

void Clock::Advance(float realDeltaSeconds) {
    // The negated test also turns NaN into 0, which would otherwise spoil the running totals for
    // good.
    if (!(realDeltaSeconds > 0)) realDeltaSeconds = 0;
    _unscaledDelta = realDeltaSeconds;
    _delta = realDeltaSeconds * _timeScale;
    _unscaledTime += _unscaledDelta;
    _time += _delta;
    ++_frames;
    if (_fixedNow) *_fixedNow += realDeltaSeconds;
}

void Clock::Reset() { *this = Clock{}; }

int64_t Clock::NowSeconds() const {
    if (_fixedNow) return static_cast<int64_t>(*_fixedNow);
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

double Clock::TargetFrameSeconds() const {
    const int rate = _targetFrameRate >= 1 && _targetFrameRate <= 240 ? _targetFrameRate : 60;
    return 1.0 / rate;
}

void Clock::SetNow(int64_t epochSeconds) { _fixedNow = static_cast<double>(epochSeconds); }

void Clock::AdvanceNow(double seconds) {
    if (!_fixedNow) _fixedNow = static_cast<double>(NowSeconds());
    *_fixedNow += seconds;
}

LocalDateTime ToLocal(int64_t epochSeconds) {
    std::time_t t = static_cast<std::time_t>(epochSeconds);
    std::tm tm{};
    localtime_r(&t, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

static bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

std::optional<int64_t> FromLocal(const LocalDateTime& t) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (t.year < 1 || t.year > 9999 || t.month < 1 || t.month > 12 || t.day < 1) return std::nullopt;
    // 2024 and 2000 give February 29 days; 1900 gives 28.
    int maxDay = days[t.month - 1] + (t.month == 2 && IsLeap(t.year) ? 1 : 0);
    if (t.day > maxDay || t.hour < 0 || t.hour > 23 || t.minute < 0 || t.minute > 59 || t.second < 0 || t.second > 59)
        return std::nullopt;
    std::tm tm{};
    tm.tm_year = t.year - 1900;
    tm.tm_mon = t.month - 1;
    tm.tm_mday = t.day;
    tm.tm_hour = t.hour;
    tm.tm_min = t.minute;
    tm.tm_sec = t.second;
    // A negative value makes mktime work out whether daylight saving time applies.
    tm.tm_isdst = -1;
    std::time_t r = mktime(&tm);
    // -1 is mktime's failure value but also the second before the epoch, which falls in 1969 or
    // 1970 depending on the time zone.
    if (r == static_cast<std::time_t>(-1) && !(t.year == 1969 || t.year == 1970)) return std::nullopt;
    return static_cast<int64_t>(r);
}

std::string FormatLocal(int64_t epochSeconds) {
    LocalDateTime t = ToLocal(epochSeconds);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
    return buf;
}

std::optional<int64_t> ParseLocalIso(const std::string& text) {
    LocalDateTime t;
    char tail = 0;
    // A seventh conversion means text follows the seconds, so it is rejected. The widths are upper
    // limits: "2024-1-5 7:08:09" is accepted.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &t.year, &t.month, &t.day, &t.hour, &t.minute, &t.second,
                    &tail) != 6)
        return std::nullopt;
    return FromLocal(t);
}

}  // namespace engine
