#pragma once
// Easing curves for tweens. Evaluate maps normalised time t (0..1) to progress; every
// curve gives exactly 0 at t = 0 and exactly 1 at t = 1. Back and elastic curves leave
// 0..1 in between (Back overshoots by the classic 1.70158).
namespace engine {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InExpo,
    OutExpo,
    InOutExpo,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// What a tween uses when SetEase was never called.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// t outside 0..1 (or NaN) is clamped; an unknown value logs and runs linear.
float Evaluate(Ease ease, float t);

// "OutQuad" etc., for logs and test names.
const char* EaseName(Ease ease);

}  // namespace engine
