/*
 * Maps a tween's linear progress to eased progress through one formula per curve, and gives each
 * curve a printable name. The In curves start slowly, the Out curves mirror them, and the InOut
 * curves join a half-size copy of each at t = 0.5. Results run from 0 to 1, but Back and Elastic
 * leave that range on the way, so callers must not rely on it as a bound.
 */
#include "engine/tween/ease.h"

#include <cmath>
#include <numbers>
#include <string>

#include "engine/platform/log.h"

namespace engine {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBack = 1.70158f;  // overshoot of the Back curves
// The larger factor makes up for InOutBack drawing each swing at half height.
constexpr float kBackInOut = kBack * 1.525f;
// Applied to t * 10, this gives one full sine swing per 0.3 of progress.
constexpr float kElasticPeriod = 2 * kPi / 3;

// Four parabolas with the same curvature, each shifted so that it meets its neighbour at exactly
// 1, the floor of the bounce. At t = 1 / d the first gives 7.5625 / 7.5625 = 1, and the second
// gives 0.25 + 0.75 = 1. The added constants are the low points between hits, so changing one
// number alone breaks the joins.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float Pow2(float t) { return t * t; }
float Pow3(float t) { return t * t * t; }
float Pow4(float t) { return Pow2(Pow2(t)); }

}  // namespace

// NaN fails the t > 0 test as well and therefore yields 0 instead of spreading into the tweened
// value.
float Evaluate(Ease ease, float t) {
    // Endpoints are returned as-is so that every curve lands exactly on 0 and 1
    // (Expo and Elastic only approach them otherwise).
    if (!(t > 0)) return 0;
    if (t >= 1) return 1;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine:
            return std::sin(t * kPi / 2);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1) / 2;
        case Ease::InQuad:
            return Pow2(t);
        // Out is In turned around both ends, 1 - f(1 - t): t = 0.25 gives 1 - 0.5625 = 0.4375.
        case Ease::OutQuad:
            return 1 - Pow2(1 - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2 * Pow2(t) : 1 - Pow2(-2 * t + 2) / 2;
        case Ease::InCubic:
            return Pow3(t);
        case Ease::OutCubic:
            return 1 - Pow3(1 - t);
        case Ease::InOutCubic:
            return t < 0.5f ? 4 * Pow3(t) : 1 - Pow3(-2 * t + 2) / 2;
        case Ease::InQuart:
            return Pow4(t);
        case Ease::OutQuart:
            return 1 - Pow4(1 - t);
        case Ease::InOutQuart:
            return t < 0.5f ? 8 * Pow4(t) : 1 - Pow4(-2 * t + 2) / 2;
        case Ease::InExpo:
            return std::exp2(10 * t - 10);
        case Ease::OutExpo:
            return 1 - std::exp2(-10 * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::exp2(20 * t - 10) / 2 : (2 - std::exp2(-20 * t + 10)) / 2;
        // Dips to about -0.1 near t = 0.42 before rising to 1.
        case Ease::InBack:
            return (kBack + 1) * Pow3(t) - kBack * Pow2(t);
        case Ease::OutBack:
            return 1 + (kBack + 1) * Pow3(t - 1) + kBack * Pow2(t - 1);
        case Ease::InOutBack:
            return t < 0.5f ? Pow2(2 * t) * ((kBackInOut + 1) * 2 * t - kBackInOut) / 2
                            : (Pow2(2 * t - 2) * ((kBackInOut + 1) * (2 * t - 2) + kBackInOut) + 2) / 2;
        case Ease::InElastic:
            return -std::exp2(10 * t - 10) * std::sin((t * 10 - 10.75f) * kElasticPeriod);
        // The 0.75 shift puts the sine at -1 for t = 0, so the curve starts from 0. At t = 0.15
        // the sine is 1 and the result is about 1.35.
        case Ease::OutElastic:
            return std::exp2(-10 * t) * std::sin((t * 10 - 0.75f) * kElasticPeriod) + 1;
        case Ease::InBounce:
            return 1 - OutBounce(1 - t);
        case Ease::OutBounce:
            return OutBounce(t);
        // Each half runs the full bounce at double speed and half height: t = 0.25 gives (1 -
        // OutBounce(0.5)) / 2, about 0.117.
        case Ease::InOutBounce:
            return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    }
    // Reached only by a value outside the cases above, and logged on each such call.
    Log::Error("tween: unknown ease " + std::to_string(static_cast<int>(ease)) + ", running linear");
    return t;
}

// Returns string literals, so the caller never frees them; a value with no case gives "Unknown"
// without logging.
const char* EaseName(Ease ease) {
    switch (ease) {
        case Ease::Linear:
            return "Linear";
        case Ease::InSine:
            return "InSine";
        case Ease::OutSine:
            return "OutSine";
        case Ease::InOutSine:
            return "InOutSine";
        case Ease::InQuad:
            return "InQuad";
        case Ease::OutQuad:
            return "OutQuad";
        case Ease::InOutQuad:
            return "InOutQuad";
        case Ease::InCubic:
            return "InCubic";
        case Ease::OutCubic:
            return "OutCubic";
        case Ease::InOutCubic:
            return "InOutCubic";
        case Ease::InQuart:
            return "InQuart";
        case Ease::OutQuart:
            return "OutQuart";
        case Ease::InOutQuart:
            return "InOutQuart";
        case Ease::InExpo:
            return "InExpo";
        case Ease::OutExpo:
            return "OutExpo";
        case Ease::InOutExpo:
            return "InOutExpo";
        case Ease::InBack:
            return "InBack";
        case Ease::OutBack:
            return "OutBack";
        case Ease::InOutBack:
            return "InOutBack";
        case Ease::InElastic:
            return "InElastic";
        case Ease::OutElastic:
            return "OutElastic";
        case Ease::InBounce:
            return "InBounce";
        case Ease::OutBounce:
            return "OutBounce";
        case Ease::InOutBounce:
            return "InOutBounce";
    }
    return "Unknown";
}

}  // namespace engine
