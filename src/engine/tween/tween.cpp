/*
 * Runs the life of a tween: waiting out the delay, looping, completing and being killed. A tween
 * on its own is advanced by Step and PlayFor with a time difference, while one inside a sequence
 * is placed at an absolute time by SeekLocal and SeekTo. Both paths start it through StartPlaying
 * and apply state through RenderNow, which calls the subclass's Render and then OnUpdate. Since
 * callbacks can kill the tween, the code checks IsActive again after such calls before it goes on.
 */
#include "engine/tween/tween.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/platform/log.h"
#include "engine/scene/node.h"

namespace engine {

namespace {
// An endless sequence with a tiny loop and a huge frame (the app came back from the
// background) would otherwise replay thousands of loops in one step.
constexpr int kMaxLoopsPerStep = 1000;
}  // namespace

Tween::~Tween() = default;

TweenPtr Tween::SetEase(Ease ease) {
    _ease = ease;
    return Self();
}

TweenPtr Tween::SetDelay(float seconds) {
    // The parent has already recorded this tween's slot length, so a new delay would no longer fit
    // its timeline.
    if (_parent || _started) {
        Log::Error("tween: SetDelay ignored, the tween has already started or sits in a sequence");
        return Self();
    }
    if (!std::isfinite(seconds) || seconds < 0) {
        Log::Error("tween: bad delay " + std::to_string(seconds) + ", using 0");
        seconds = 0;
    }
    _delay = seconds;
    return Self();
}

TweenPtr Tween::SetLoops(int loops, LoopType type) {
    if (_parent) {
        Log::Error("tween: SetLoops ignored, the tween sits in a sequence");
        return Self();
    }
    if (loops == 0 || loops < -1) {
        Log::Error("tween: bad loop count " + std::to_string(loops) + ", playing once");
        loops = 1;
    }
    _loops = loops;
    _loopType = type;
    return Self();
}

TweenPtr Tween::OnComplete(std::function<void()> callback) {
    _onComplete = std::move(callback);
    return Self();
}

TweenPtr Tween::OnUpdate(std::function<void()> callback) {
    _onUpdate = std::move(callback);
    return Self();
}

TweenPtr Tween::SetLink(std::weak_ptr<void> lifeToken) {
    _link = std::move(lifeToken);
    // A separate flag is needed because an empty weak_ptr also reports expired, which would kill
    // tweens that were never linked.
    _linked = true;
    return Self();
}

TweenPtr Tween::SetTarget(const Node* node) {
    if (!node) {
        Log::Error("tween: SetTarget(nullptr) ignored");
        return Self();
    }
    return SetLink(node->LifeToken());
}

TweenPtr Tween::SetUpdate(bool unscaledTime) {
    _unscaled = unscaledTime;
    return Self();
}

float Tween::Elapsed() const {
    if (!_started) return 0;
    return static_cast<float>(_loopIndex) * LoopDuration() + _loopTime;
}

// An endless tween counts as one loop. A delay of 0.2 with three loops of 0.5 gives 1.7.
float Tween::SlotLength() const { return _delay + LoopDuration() * static_cast<float>(std::max(_loops, 1)); }

void Tween::Kill(bool complete) {
    if (!IsActive() || _ending) return;
    TweenPtr keepAlive = weak_from_this().lock();  // a callback may drop the last owner
    // With the link gone, even a completing kill must not render or run callbacks.
    if (!complete || LinkExpired()) {
        MarkDead(State::Killed);
        return;
    }
    _ending = true;
    try {
        // Even if the delay isn't over, Begin has to run first so that the tween has its start
        // state before the end is applied.
        if (!_started) StartPlaying();
        if (IsActive()) {
            // Makes IsLastLoop true for the current loop; without it PlayToEnd would keep looping
            // on an endless sequence.
            if (Endless()) _forceLastLoop = true;
            PlayToEnd();
        }
    } catch (...) {
        // Reset on an exception as well, or every later Kill would be ignored.
        _ending = false;
        throw;
    }
    _ending = false;
}

void Tween::MarkDead(State state) {
    // Set before Finished, so that code reached from there already sees the tween as ended.
    _state = state;
    Finished(state == State::Complete);
    if (state == State::Killed) _onComplete = nullptr;
    _onUpdate = nullptr;  // callbacks run from copies, so this is safe inside them
}

void Tween::StartPlaying() {
    _started = true;
    _delayElapsed = _delay;
    Begin();
}

void Tween::RenderNow() {
    Render(_loopIndex, _loopTime);
    if (IsActive() && _onUpdate) {
        auto callback = _onUpdate;
        callback();
    }
}

// The callback is taken out first and called last: it sees the tween as complete, and calling Kill
// from it does nothing.
void Tween::Complete() {
    if (!IsActive()) return;
    auto callback = std::move(_onComplete);
    _onComplete = nullptr;
    MarkDead(State::Complete);
    if (callback) callback();
}

float Tween::QuietSeconds() const {
    if (!IsActive() || _paused) return 0;
    return _started ? 0 : std::max(0.0f, _delay - _delayElapsed);
}

void Tween::Step(float dt) {
    if (!IsActive()) return;
    // Checked before the pause, so a paused tween still dies with its link.
    if (LinkExpired()) {
        Kill(false);
        return;
    }
    if (_paused) return;
    if (!_started) {
        _delayElapsed += dt;
        if (_delayElapsed < _delay) return;
        // Time beyond the delay is played at once: with a delay of 0.5, 0.4 already waited and a
        // dt of 0.2, the first loop starts 0.1 in.
        dt = _delayElapsed - _delay;
        StartPlaying();
        if (!IsActive()) return;
    }
    PlayFor(dt);
}

void Tween::PlayFor(float dt) {
    const float d = LoopDuration();
    if (d > 0 && !NeedsEveryLoop()) {
        // Whole loops inside this step change nothing visible: skip them, keeping the
        // loop index (yoyo direction, incremental offset) right.
        const double target = static_cast<double>(_loopTime) + dt;
        // For example, at 0.2 in a 0.5 loop, a dt of 1.0 gives a target of 1.2: two whole loops
        // are skipped and _loopTime is 0.2 again.
        double whole = std::floor(target / d);
        // Never skips past the last loop. Time left over then stays in _loopTime, and the loop
        // below finishes the tween.
        if (!Endless()) whole = std::min(whole, static_cast<double>(_loops - 1 - _loopIndex));
        if (whole >= 1) {
            // Together with the parity trim below, this keeps the sum within int range.
            whole = std::min(whole, 1e9);
            if (_loopIndex > (1 << 30)) _loopIndex &= 1;  // endless: only the parity matters by now
            _loopIndex += static_cast<int>(whole);
            _loopTime = static_cast<float>(std::max(0.0, target - whole * d));
            dt = 0;
        }
    }
    for (int restarts = 0;; ++restarts) {
        const float target = _loopTime + dt;
        // Landing exactly on the end counts as finishing the loop, so the end value is applied in
        // this step.
        if (target < d) {
            _loopTime = target;
            RenderNow();
            return;
        }
        dt = target - d;
        if (!FinishLoop(d)) return;
        // With no length, dt never shrinks, so an endless tween would never leave this loop.
        if (d <= 0 && Endless()) return;  // endless and zero-length: one loop per frame
        if (restarts >= kMaxLoopsPerStep) {
            Log::Error("tween: too many loops in one step, dropping " + std::to_string(dt) + "s");
            // With a positive d the remainder is shorter than a loop, so the next pass renders and
            // returns. For a dt of 1.3 and a d of 0.5 it is 0.3.
            dt = std::fmod(dt, d);
        }
    }
}

void Tween::PlayToEnd() {
    const float d = LoopDuration();
    // Value tweens jump straight to the end of the last loop with one render; sequences play every
    // remaining loop so that their callbacks fire.
    if (!NeedsEveryLoop()) {
        if (!Endless()) _loopIndex = std::max(_loopIndex, _loops - 1);
        _loopTime = d;
        RenderNow();
        Complete();
        return;
    }
    while (FinishLoop(d)) {
    }
}

bool Tween::FinishLoop(float loopDuration) {
    _loopTime = loopDuration;
    RenderNow();
    if (!IsActive()) return false;
    if (IsLastLoop()) {
        Complete();
        return false;
    }
    // The index moves on before RestartLoop, so the new loop's direction is already valid there.
    ++_loopIndex;
    _loopTime = 0;
    RestartLoop();
    return IsActive();
}

void Tween::SeekLocal(float localTime, bool forward) {
    if (!IsActive()) return;
    if (LinkExpired()) {
        Kill(false);
        return;
    }
    float position = localTime - _delay;
    // A parent that puts this tween on its end gives delay + length, which need not come
    // back as exactly the length once the delay is taken off again in float.
    if (_loops >= 0) {
        const float full = LoopDuration() * static_cast<float>(std::max(_loops, 1));
        if (localTime >= _delay + full) position = full;
    }
    if (localTime < 0 || position < 0) {
        // A started tween that is moved back before its beginning gets its start state again; one
        // that never started only notes how much of the delay has passed.
        if (_started)
            Rewind();
        else
            _delayElapsed = std::max(localTime, 0.0f);
        return;
    }
    if (!_started) {
        StartPlaying();
        if (!IsActive()) return;
    }
    SeekTo(position, forward);
}

void Tween::SeekTo(float position, bool forward) {
    const float d = LoopDuration();
    const int loops = std::max(_loops, 1);
    const bool end = position >= d * static_cast<float>(loops);
    int loop = loops - 1;
    float loopTime = d;
    if (!end) {
        // At position 1.2 with three loops of 0.5 this is loop 2, at loopTime 0.2. The min keeps
        // rounding in the division from going past the last loop.
        loop = d > 0 ? std::min(static_cast<int>(position / d), loops - 1) : 0;
        loopTime = std::clamp(position - static_cast<float>(loop) * d, 0.0f, d);
    }
    if (NeedsEveryLoop()) {
        // Plays skipped loops to their ends one by one. FinishLoop doesn't fit here because it
        // completes the tween, and a child must stay alive for the sequence's next loop.
        while (_loopIndex < loop) {
            _loopTime = d;
            RenderNow();
            if (!IsActive()) return;
            ++_loopIndex;
            _loopTime = 0;
            RestartLoop();
            if (!IsActive()) return;
        }
    }
    _loopIndex = loop;
    _loopTime = loopTime;
    RenderNow();
    if (!IsActive()) return;
    // _reachedEnd limits OnComplete to one call per pass, and leaving the end re-arms it. The
    // callback is copied, not moved out as in Complete, so it can run again in the next sequence
    // loop. Arriving backwards sets the flag without a call.
    if (!end) {
        _reachedEnd = false;
    } else if (!_reachedEnd) {
        _reachedEnd = true;
        if (forward && _onComplete) {
            auto callback = _onComplete;
            callback();
        }
    }
}

// _started stays true, so Begin doesn't run again and the start value from the first pass is kept.
void Tween::Rewind() {
    if (_started) RewindContent();
    _loopIndex = 0;
    _loopTime = 0;
    _reachedEnd = false;
}

}  // namespace engine
