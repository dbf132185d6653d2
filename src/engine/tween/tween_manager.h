#pragma once
// Owns and plays every live tween. Main() is the process-wide instance the factories
// hand their tweens to; the scene calls Update once per frame.
//
// Tweens created during Update (from callbacks) start advancing on the next Update.
// Killing or completing any tween from inside a callback is safe; dead tweens are
// dropped at the end of Update. A callback (or getter/setter) throwing std::exception
// gets its tween (or the sequence it sits in) killed with a log line, and the other
// tweens carry on. Tweens inside a
// sequence are played by the sequence and don't count here.
#include <cstddef>
#include <vector>

#include "engine/tween/tween.h"

namespace engine {

class TweenManager {
public:
    TweenManager() = default;
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    static TweenManager& Main();

    // Takes a new tween (the factories do this). A tween already handed to a manager,
    // placed in a sequence or dead is refused with a log line.
    void Add(TweenPtr tween);
    // Advances every live tween: scaled time by default, unscaledDeltaTime for tweens
    // with SetUpdate(true). Negative or non-finite times log and count as 0.
    void Update(float deltaTime, float unscaledDeltaTime);
    // Kills everything, no completion callbacks.
    void Clear();
    // Live tweens played by this manager (a sequence counts once).
    size_t ActiveCount() const;
    // Whether some live tween is not paused, i.e. the next frame will look different.
    bool HasActive() const;
    // Seconds of real time until some live tween changes anything again (0: one does
    // now; infinity: none will), with scaled tweens running at `timeScale`.
    double QuietSeconds(float timeScale) const;

private:
    static float CheckedDelta(float dt, const char* what);
    void FinishUpdate();
    void Sweep();

    std::vector<TweenPtr> _tweens;
    std::vector<TweenPtr> _added;  // created during Update
    bool _updating = false;
};

}  // namespace engine
