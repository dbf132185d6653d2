#pragma once
// One running animation. Tweens are made by the factories in tweens.h, which hand them
// to TweenManager::Main(); the manager advances them once per frame. The returned
// handle (TweenPtr) is only needed to configure, query or kill the tween — dropping it
// does not stop the animation.
//
// Timeline of a tween: it waits for its delay, then starts — value tweens read their
// start value from the getter at this moment, not at creation — and plays its loops,
// each Duration() long. OnUpdate runs after every applied step; OnComplete runs once,
// after the last loop (never for endless loops, unless killed with complete = true).
// A duration-0 tween does nothing at creation: it applies its end value and completes
// on the next TweenManager::Update.
//
// Setters are chainable and meant to be called right after creation:
//     Tweens::To(get, set, 1.0f, 0.3f)->SetEase(Ease::OutBack)->SetDelay(0.1f)->SetTarget(node);
//
// All of this runs on the main thread only.
#include <functional>
#include <memory>

#include "engine/tween/ease.h"

namespace engine {

class Node;
class Sequence;
class Tween;
class TweenManager;

using TweenPtr = std::shared_ptr<Tween>;

enum class LoopType {
    Restart,      // every loop runs start -> end
    Yoyo,         // odd loops run end -> start
    Incremental,  // every loop continues from where the previous ended (value tweens only)
};

class Tween : public std::enable_shared_from_this<Tween> {
public:
    virtual ~Tween();
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // ---- configuration (chainable) ------------------------------------------------
    TweenPtr SetEase(Ease ease);
    // Seconds to wait before starting. Negative logs and counts as 0. Delay and loops
    // are fixed once the tween has started or sits in a sequence (later calls log).
    TweenPtr SetDelay(float seconds);
    // loops = -1 plays forever; 0 or anything below -1 logs and plays once.
    TweenPtr SetLoops(int loops, LoopType type = LoopType::Restart);
    TweenPtr OnComplete(std::function<void()> callback);
    TweenPtr OnUpdate(std::function<void()> callback);
    // Binds the tween to a lifetime: once the token expires the tween is killed (no
    // completion callback) before it touches anything again. Checked before every step,
    // also for tweens inside a sequence.
    TweenPtr SetLink(std::weak_ptr<void> lifeToken);
    // Same as SetLink(node->LifeToken()).
    TweenPtr SetTarget(const Node* node);
    // true: advance with the unscaled frame time (keeps running while the game's time
    // scale is 0, e.g. pause menus). Only matters for tweens played on their own.
    TweenPtr SetUpdate(bool unscaledTime);

    // ---- control ---------------------------------------------------------------------
    // complete = false: stops where it is, no callbacks. complete = true: jumps to the
    // end of the last loop (an endless tween finishes its current loop), applies that
    // value and runs OnComplete. A tween whose link already expired is just killed.
    // Safe to call from any callback, also during TweenManager::Update.
    void Kill(bool complete = false);
    // Paused tweens keep their place; a tween inside a sequence follows the sequence.
    void Pause() { _paused = true; }
    void Play() { _paused = false; }

    // ---- state -------------------------------------------------------------------------
    // Alive: neither completed nor killed.
    bool IsActive() const { return _state == State::Alive; }
    bool IsComplete() const { return _state == State::Complete; }
    bool IsPaused() const { return _paused; }
    // Whether the delay is over and the tween has read its start value.
    bool HasStarted() const { return _started; }
    // Time played since the delay ended, all loops together.
    float Elapsed() const;
    // Length of one loop (a sequence: its timeline).
    float Duration() const { return LoopDuration(); }
    float Delay() const { return _delay; }
    // Seconds of its own time from now during which playing it changes nothing: the
    // rest of its delay, or for a sequence the gap before its next item, callback or
    // loop end. 0 while it animates.
    virtual float QuietSeconds() const;
    int Loops() const { return _loops; }
    LoopType GetLoopType() const { return _loopType; }
    Ease GetEase() const { return _ease; }

protected:
    Tween() = default;

    virtual float LoopDuration() const = 0;
    // Called once when the delay is over (value tweens read their getter here).
    virtual void Begin() {}
    // Applies the state at loopTime (0..Duration()) of loop number `loop`.
    virtual void Render(int loop, float loopTime) = 0;
    // A new loop is about to start (Render follows).
    virtual void RestartLoop() {}
    // Puts the target back to how it was at the start (only called once started).
    virtual void RewindContent() {}
    // The tween completed or was killed; sequences pass that on to their children.
    virtual void Finished(bool completed) { (void)completed; }
    // Sequences must see every loop boundary (their callbacks fire once per loop);
    // value tweens can skip whole loops of a long frame.
    virtual bool NeedsEveryLoop() const { return false; }

    // Odd loops of a yoyo run backwards.
    bool IsBackwardLoop(int loop) const { return _loopType == LoopType::Yoyo && (loop & 1); }
    bool InSequence() const { return _parent != nullptr; }

private:
    friend class Sequence;
    friend class TweenManager;

    enum class State { Alive, Complete, Killed };

    TweenPtr Self() { return shared_from_this(); }
    bool Endless() const { return _loops < 0; }
    bool IsLastLoop() const { return _forceLastLoop || (_loops >= 0 && _loopIndex >= _loops - 1); }
    bool LinkExpired() const { return _linked && _link.expired(); }
    void StartPlaying();
    void RenderNow();
    void Complete();
    void MarkDead(State state);

    // Played on its own: advances by dt (delay first).
    void Step(float dt);
    void PlayFor(float dt);
    // Jumps to the end of the last loop (the current one if endless).
    void PlayToEnd();
    // Renders the end of the current loop, then completes or starts the next loop;
    // false when the tween is done (completed or killed by a callback).
    bool FinishLoop(float loopDuration);
    // Driven by a sequence: brings the tween to `localTime` seconds after its slot start
    // (its delay included); negative means before the slot. OnComplete fires when the
    // end is reached moving forwards.
    void SeekLocal(float localTime, bool forward);
    void SeekTo(float position, bool forward);
    void Rewind();
    // Delay plus all loops: the room the tween takes on a sequence's timeline.
    float SlotLength() const;

    Ease _ease = kDefaultEase;
    float _delay = 0;
    int _loops = 1;
    LoopType _loopType = LoopType::Restart;
    std::function<void()> _onComplete;
    std::function<void()> _onUpdate;
    std::weak_ptr<void> _link;
    bool _linked = false;
    bool _unscaled = false;
    bool _paused = false;

    State _state = State::Alive;
    bool _started = false;
    bool _forceLastLoop = false;  // set by Kill(true) on endless tweens
    bool _ending = false;         // inside Kill(true): a callback killing again is a no-op
    bool _reachedEnd = false;     // inside a sequence: end reached in the current pass
    bool _managed = false;        // handed to a TweenManager
    float _delayElapsed = 0;
    int _loopIndex = 0;
    float _loopTime = 0;
    Tween* _parent = nullptr;  // owning sequence
};

}  // namespace engine
