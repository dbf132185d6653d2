#pragma once
// A timeline of tweens, intervals and callbacks, played as one tween.
//
//     auto seq = Tweens::NewSequence();
//     seq->Append(fadeIn)->Join(scaleUp)->AppendInterval(0.5f)->AppendCallback(ding)->Append(fadeOut);
//
// Layout: Append puts an item at the current end of the timeline, Join at the start of
// the tween added last (Append/Join/Insert), Insert at an absolute time. A tween's slot
// is its delay plus all its loops; endless tweens are played once here (with a log
// line). PrependInterval pushes everything added so far later.
//
// Tweens added to a sequence belong to it: the manager stops playing them and the
// sequence drives them from its timeline; their own SetUpdate and Pause don't matter any
// more and their delay/loops can't change. A child still reads its start value when the
// timeline reaches it, keeps its ease, OnUpdate and OnComplete (once per sequence loop),
// and still dies with its link. Killing a child leaves a gap, the timing stays.
//
// Callbacks fire exactly once per loop when the playhead passes their time, the start
// (time 0) and the end included. A long frame that jumps over several items is played
// in time order: every child that ends inside the step gets its end value, and children
// and callbacks run in the order of their times (at equal times: children ending there,
// then callbacks, then children starting there).
//
// Loops: Restart puts the children back to their start values (the ones they read on the
// first pass), Yoyo plays the timeline backwards on odd loops (children run backwards,
// callbacks fire when passed on the way back). Incremental is not supported for
// sequences and runs as Restart. A sequence runs linearly; SetEase does nothing on it.
//
// Kill(false) kills the children with it. Kill(true) plays the rest of the timeline at
// once, like one huge step: every child ends, every remaining callback fires, in order.
//
// The layout can only change before the sequence starts playing and while it isn't
// inside another sequence; later edits log an error and are ignored.
#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/tween.h"

namespace engine {

class Sequence;
using SequencePtr = std::shared_ptr<Sequence>;

class Sequence final : public Tween {
    struct Key {
        explicit Key() = default;
    };

public:
    explicit Sequence(Key) {}
    // An empty sequence, already handed to TweenManager::Main() (Tweens::NewSequence()).
    static SequencePtr Create();

    SequencePtr Append(TweenPtr tween);
    SequencePtr Join(TweenPtr tween);
    SequencePtr Insert(float atTime, TweenPtr tween);
    SequencePtr AppendInterval(float seconds);
    SequencePtr PrependInterval(float seconds);
    SequencePtr AppendCallback(std::function<void()> callback);
    SequencePtr InsertCallback(float atTime, std::function<void()> callback);

    // The tween setters, returning the sequence so that chains can go on with Append.
    SequencePtr SetEase(Ease ease);
    SequencePtr SetDelay(float seconds);
    SequencePtr SetLoops(int loops, LoopType type = LoopType::Restart);
    SequencePtr OnComplete(std::function<void()> callback);
    SequencePtr OnUpdate(std::function<void()> callback);
    SequencePtr SetLink(std::weak_ptr<void> lifeToken);
    SequencePtr SetTarget(const Node* node);
    SequencePtr SetUpdate(bool unscaledTime);

    size_t ItemCount() const { return _items.size(); }
    float QuietSeconds() const override;

protected:
    float LoopDuration() const override { return _duration; }
    void Begin() override;
    void Render(int loop, float loopTime) override;
    void RestartLoop() override;
    void RewindContent() override;
    void Finished(bool completed) override;
    bool NeedsEveryLoop() const override { return true; }

private:
    struct Item {
        TweenPtr tween;  // null for a callback
        std::function<void()> callback;
        float at = 0;          // start on the timeline
        float length = 0;      // the tween's slot length
        float lastLocal = -1;  // where the tween was last brought to (-1: before its slot)
        bool fired = false;    // callback ran in this loop
    };

    SequencePtr Me() { return std::static_pointer_cast<Sequence>(shared_from_this()); }
    bool CanEdit(const char* what) const;
    bool Adopt(const TweenPtr& tween, const char* what);
    void Place(TweenPtr tween, float at);
    float CheckedTime(float seconds, const char* what) const;
    // Brings every item to playhead time `time`.
    void ApplyAt(float time, bool movingForward);

    std::vector<Item> _items;
    float _duration = 0;
    float _lastTweenStart = 0;  // where Join puts its tween
    float _playhead = 0;        // last applied timeline time in this loop
};

}  // namespace engine
