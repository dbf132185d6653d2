#pragma once
// Factories for the game's UI animations. Every tween made here is already playing on
// TweenManager::Main(); configure it through the returned handle right away.
//
//     Tweens::To([n] { return n->LocalScale(); }, [n](Vector3 s) { n->SetLocalScale(s); },
//                Vector3(1.2f, 1.2f, 1), 0.25f)->SetEase(Ease::OutBack)->SetTarget(n);
//
// The getter is read once, when the tween starts (after its delay); the setter is called
// on every step. Missing getter or setter logs and the tween just keeps time. Negative
// durations log and count as 0.
#include <functional>

#include "engine/math/vector.h"
#include "engine/tween/ease.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_manager.h"

namespace engine::Tweens {

// Moves from the start value to endValue over `duration` seconds along the ease.
TweenPtr To(std::function<float()> getter, std::function<void(float)> setter, float endValue, float duration);
TweenPtr To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 endValue, float duration);
TweenPtr To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 endValue, float duration);
TweenPtr To(std::function<Color()> getter, std::function<void(Color)> setter, Color endValue, float duration);

// Kicks the value towards start + punch and lets it wobble back: `vibrato` oscillations
// with an amplitude decaying to zero. elasticity (0..1) scales the swings back past the
// start — 0 never crosses it, 1 swings as far back as forth. The ease warps time across
// the wobble. Ends exactly on the start value. vibrato < 1 and elasticity outside 0..1
// log and are clamped.
TweenPtr Punch(std::function<float()> getter, std::function<void(float)> setter, float punch, float duration,
               int vibrato = 10, float elasticity = 1);
TweenPtr Punch(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 punch, float duration,
               int vibrato = 10, float elasticity = 1);
TweenPtr Punch(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 punch, float duration,
               int vibrato = 10, float elasticity = 1);

// Offset of a punch from its start at normalised time s (0..1), in units of the punch.
// Exposed for tests.
float PunchCurve(float s, int vibrato, float elasticity);

// An empty sequence, playing on TweenManager::Main().
SequencePtr NewSequence();

}  // namespace engine::Tweens
