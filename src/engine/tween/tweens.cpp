/*
 * Builds tweens that read and write a value through a getter and setter, and hands them to the
 * main TweenManager. A factory creates a ValueTween or PunchTween for its value type and Play
 * registers it before returning it. Both share PropertyTween, which samples the start value in
 * Begin and turns loop time into eased progress. Their Render overrides turn that progress into a
 * value and pass it to the setter, so Begin has to run before the first Render for the start value
 * to be the sampled one.
 */
#include "engine/tween/tweens.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "engine/platform/log.h"

namespace engine::Tweens {

namespace {

// These overloads give ExactLerp one name to call for each value type. The float version doesn't
// clamp t, so values past 1 carry on beyond b.
float Lerp(float a, float b, float t) { return a + (b - a) * t; }
Vector2 Lerp(Vector2 a, Vector2 b, float t) { return Vector2::Lerp(a, b, t); }
Vector3 Lerp(Vector3 a, Vector3 b, float t) { return Vector3::Lerp(a, b, t); }
Color Lerp(Color a, Color b, float t) { return Color::Lerp(a, b, t); }

// Lerp that lands exactly on its ends (a + (b - a) * 1 can miss b by a rounding step).
template <class T>
T ExactLerp(const T& a, const T& b, float t) {
    if (t == 0) return a;
    if (t == 1) return b;
    return Lerp(a, b, t);
}

// NaN and infinity fail the first test as well as negative numbers, so the stored duration is
// finite and at least 0.
float CheckedDuration(float duration) {
    if (std::isfinite(duration) && duration >= 0) return duration;
    Log::Error("tween: bad duration " + std::to_string(duration) + ", using 0");
    return 0;
}

// Getter/setter plumbing shared by To and Punch.
template <class T>
class PropertyTween : public Tween {
public:
    PropertyTween(std::function<T()> getter, std::function<void(T)> setter, float duration)
        : _getter(std::move(getter)), _setter(std::move(setter)), _duration(CheckedDuration(duration)) {
        // Tests the members, since the parameters have already been moved from.
        if (!_getter || !_setter) Log::Error("tween: missing getter or setter, the tween only keeps time");
    }

protected:
    float LoopDuration() const override { return _duration; }
    // Sampling here and not in the constructor lets the tween pick up whatever the value is when
    // it really starts.
    void Begin() override {
        if (_getter) _start = _getter();
    }
    void RewindContent() override { Render(0, 0); }
    // Eased progress of this loop, direction included.
    float Progress(int loop, float loopTime) const {
        // A zero duration counts as already complete, which avoids 0 / 0 and makes the tween jump
        // to its end.
        float t = _duration > 0 ? loopTime / _duration : 1.0f;
        // Time is flipped before easing, so a backward loop retraces the forward path: a quarter
        // of the way in, it evaluates the ease at 0.75.
        if (IsBackwardLoop(loop)) t = 1 - t;
        return Evaluate(GetEase(), t);
    }
    void Set(const T& value) {
        // Calling an empty std::function throws std::bad_function_call, so a missing setter is
        // skipped.
        if (_setter) _setter(value);
    }

    std::function<T()> _getter;
    std::function<void(T)> _setter;
    float _duration;
    T _start{};
};

template <class T>
class ValueTween final : public PropertyTween<T> {
public:
    ValueTween(std::function<T()> getter, std::function<void(T)> setter, T end, float duration)
        : PropertyTween<T>(std::move(getter), std::move(setter), duration), _end(end) {
        // Interpolating from end to end gives end at any progress. Members of the base need
        // `this->` because it depends on T.
        this->_start = end;  // stays put when there is no getter
    }

protected:
    void Render(int loop, float loopTime) override {
        float amount = this->Progress(loop, loopTime);
        // Each incremental loop continues where the previous one stopped. With a float going from
        // 10 to 15, half way through loop 2 the amount is 2.5 and the value 10 + 5 * 2.5 = 22.5.
        if (this->GetLoopType() == LoopType::Incremental) amount += static_cast<float>(loop);
        this->Set(ExactLerp(this->_start, _end, amount));
    }

private:
    T _end;
};

template <class T>
class PunchTween final : public PropertyTween<T> {
public:
    PunchTween(std::function<T()> getter, std::function<void(T)> setter, T punch, float duration, int vibrato,
               float elasticity)
        : PropertyTween<T>(std::move(getter), std::move(setter), duration), _punch(punch) {
        if (vibrato < 1) {
            Log::Error("tween: punch vibrato " + std::to_string(vibrato) + " below 1, using 1");
            vibrato = 1;
        }
        // Written as a negated range test so that NaN gets in too. std::clamp would pass NaN
        // through, hence its separate replacement by 1.
        if (!(elasticity >= 0 && elasticity <= 1)) {
            Log::Error("tween: punch elasticity " + std::to_string(elasticity) + " outside 0..1, clamping");
            elasticity = std::isnan(elasticity) ? 1 : std::clamp(elasticity, 0.0f, 1.0f);
        }
        _vibrato = vibrato;
        _elasticity = elasticity;
    }

protected:
    void Render(int loop, float loopTime) override {
        // An ease such as OutBack overshoots 0..1. Clamping holds the wobble at its nearest end,
        // where the offset is 0.
        const float s = std::clamp(this->Progress(loop, loopTime), 0.0f, 1.0f);
        const float offset = PunchCurve(s, _vibrato, _elasticity);
        if (offset == 0)
            this->Set(this->_start);  // exact at both ends
        else
            this->Set(this->_start + _punch * offset);
    }

private:
    T _punch;
    int _vibrato = 10;
    float _elasticity = 1;
};

// The manager keeps its own shared pointer, so a caller may drop the returned handle and the tween
// still plays. A factory called from a tween callback goes the same way and ends up in the
// manager's _added list.
template <class Made>
TweenPtr Play(std::shared_ptr<Made> tween) {
    TweenManager::Main().Add(tween);
    return tween;
}

}  // namespace

// A sine with `vibrato` full periods under a straight fade of 1 - s, with the negative half-waves
// scaled by elasticity. For vibrato 2 and elasticity 0.5, s = 0.125 is a crest and gives 0.875,
// and s = 0.375 is a trough and gives -0.5 * 0.625 = -0.3125.
float PunchCurve(float s, int vibrato, float elasticity) {
    // The negated test sends NaN to 0 as well. Returning 0 at both ends lets PunchTween set the
    // exact start value.
    if (!(s > 0) || s >= 1) return 0;
    // The lower limit of 1 is for direct callers, as PunchTween has already corrected its own
    // vibrato.
    float wave = std::sin(2 * std::numbers::pi_v<float> * static_cast<float>(std::max(vibrato, 1)) * s);
    if (wave < 0) wave *= elasticity;
    return (1 - s) * wave;
}

// The overloads differ just in value type; the ValueTween template stays private to this source
// file.
TweenPtr To(std::function<float()> getter, std::function<void(float)> setter, float endValue, float duration) {
    return Play(std::make_shared<ValueTween<float>>(std::move(getter), std::move(setter), endValue, duration));
}
TweenPtr To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 endValue, float duration) {
    return Play(std::make_shared<ValueTween<Vector2>>(std::move(getter), std::move(setter), endValue, duration));
}
TweenPtr To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 endValue, float duration) {
    return Play(std::make_shared<ValueTween<Vector3>>(std::move(getter), std::move(setter), endValue, duration));
}
TweenPtr To(std::function<Color()> getter, std::function<void(Color)> setter, Color endValue, float duration) {
    return Play(std::make_shared<ValueTween<Color>>(std::move(getter), std::move(setter), endValue, duration));
}

// Range checks on vibrato and elasticity happen in the PunchTween constructor, so the overloads
// pass them on untouched.
TweenPtr Punch(std::function<float()> getter, std::function<void(float)> setter, float punch, float duration,
               int vibrato, float elasticity) {
    return Play(std::make_shared<PunchTween<float>>(std::move(getter), std::move(setter), punch, duration, vibrato,
                                                    elasticity));
}
TweenPtr Punch(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 punch, float duration,
               int vibrato, float elasticity) {
    return Play(std::make_shared<PunchTween<Vector2>>(std::move(getter), std::move(setter), punch, duration, vibrato,
                                                      elasticity));
}
TweenPtr Punch(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 punch, float duration,
               int vibrato, float elasticity) {
    return Play(std::make_shared<PunchTween<Vector3>>(std::move(getter), std::move(setter), punch, duration, vibrato,
                                                      elasticity));
}

SequencePtr NewSequence() { return Sequence::Create(); }

}  // namespace engine::Tweens
