/*
 * Lays tweens, gaps and callbacks out as items at absolute times, then plays them by moving a
 * playhead. Layout calls pass CanEdit or Adopt before they touch the items, and the layout is
 * frozen once playback begins. From then on the base class calls Render, which cuts a step into
 * stops at item boundaries and gives each stop to ApplyAt, which seeks the children and fires
 * callbacks. The playhead and each item's lastLocal and fired flag record what has been applied,
 * and RestartLoop or RewindContent re-arms them between loops.
 */
#include "engine/tween/sequence.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/platform/log.h"
#include "engine/tween/tween_manager.h"

namespace engine {

SequencePtr Sequence::Create() {
    auto sequence = std::make_shared<Sequence>(Key{});
    TweenManager::Main().Add(sequence);
    return sequence;
}

// ---- layout -------------------------------------------------------------------------

bool Sequence::CanEdit(const char* what) const {
    if (!IsActive() || _started || _parent) {
        Log::Error(std::string("sequence: ") + what +
                   " ignored, the sequence has started, ended or sits in another sequence");
        return false;
    }
    return true;
}

// NaN, infinity and negative times become 0 with a log line, so the caller's edit still goes
// through.
float Sequence::CheckedTime(float seconds, const char* what) const {
    if (!std::isfinite(seconds) || seconds < 0) {
        Log::Error(std::string("sequence: bad time ") + std::to_string(seconds) + " in " + what + ", using 0");
        return 0;
    }
    return seconds;
}

bool Sequence::Adopt(const TweenPtr& tween, const char* what) {
    if (!CanEdit(what)) return false;
    const char* problem = nullptr;
    if (!tween)
        problem = "no tween given";
    else if (tween.get() == this)
        problem = "a sequence can't contain itself";
    else if (!tween->IsActive())
        problem = "the tween already completed or was killed";
    else if (tween->_parent)
        problem = "the tween already sits in a sequence";
    else if (tween->_started)
        problem = "the tween has already started playing";
    for (Tween* p = _parent; p && !problem; p = p->_parent)
        if (p == tween.get()) problem = "the tween contains this sequence";
    if (problem) {
        Log::Error(std::string("sequence: ") + what + " ignored, " + problem);
        return false;
    }
    if (tween->Endless()) {
        Log::Error(std::string("sequence: ") + what + " got an endless tween, it plays once here");
        // With a finite count the child has a real end that matches the single loop counted by
        // SlotLength.
        tween->_loops = 1;
    }
    // From here the child's SetDelay and SetLoops refuse changes, so the slot length that Place
    // records next stays correct.
    tween->_parent = this;
    // Drops any delay the tween already waited out on its own; inside a sequence the delay counts
    // from the slot start.
    tween->_delayElapsed = 0;
    return true;
}

// The timeline only grows if the new slot ends past the current end. With a duration of 2, a tween
// at 1.5 with a 0.2 delay and two 0.5 loops has length 1.2 and moves the end to 2.7.
void Sequence::Place(TweenPtr tween, float at) {
    Item item;
    item.at = at;
    item.length = tween->SlotLength();
    item.tween = std::move(tween);
    _duration = std::max(_duration, at + item.length);
    _lastTweenStart = at;
    _items.push_back(std::move(item));
}

SequencePtr Sequence::Append(TweenPtr tween) {
    // The end of the timeline is the latest end of all items, not that of the last one added:
    // after a 1 s tween joined by a 3 s tween, this one starts at 3.
    if (Adopt(tween, "Append")) Place(std::move(tween), _duration);
    return Me();
}

SequencePtr Sequence::Join(TweenPtr tween) {
    // Intervals and callbacks leave _lastTweenStart alone, so a Join after them still lines up
    // with the last tween. With no tween added yet it is 0 plus any prepended intervals.
    if (Adopt(tween, "Join")) Place(std::move(tween), _lastTweenStart);
    return Me();
}

SequencePtr Sequence::Insert(float atTime, TweenPtr tween) {
    if (Adopt(tween, "Insert")) Place(std::move(tween), CheckedTime(atTime, "Insert"));
    return Me();
}

SequencePtr Sequence::AppendInterval(float seconds) {
    // A gap needs no item: a longer duration is enough to push the next Append back and to keep
    // the loop running through it.
    if (CanEdit("AppendInterval")) _duration += CheckedTime(seconds, "AppendInterval");
    return Me();
}

SequencePtr Sequence::PrependInterval(float seconds) {
    if (!CanEdit("PrependInterval")) return Me();
    seconds = CheckedTime(seconds, "PrependInterval");
    for (auto& item : _items) item.at += seconds;
    // Has to move with the items, or a later Join would land before the tween it should start
    // with.
    _lastTweenStart += seconds;
    _duration += seconds;
    return Me();
}

SequencePtr Sequence::AppendCallback(std::function<void()> callback) {
    // The duration doesn't change, so a following Append starts at the same time; ApplyAt runs the
    // callback before that child.
    return InsertCallback(_duration, std::move(callback));
}

SequencePtr Sequence::InsertCallback(float atTime, std::function<void()> callback) {
    if (!CanEdit("InsertCallback")) return Me();
    if (!callback) {
        Log::Error("sequence: empty callback ignored");
        return Me();
    }
    Item item;
    item.at = CheckedTime(atTime, "InsertCallback");
    item.callback = std::move(callback);
    _duration = std::max(_duration, item.at);
    _items.push_back(std::move(item));
    return Me();
}

// ---- setters ----------------------------------------------------------------------------

SequencePtr Sequence::SetEase(Ease) {
    // The base setter isn't virtual, so a call through a TweenPtr stores the ease instead of
    // logging; Render here doesn't read it.
    Log::Error("sequence: SetEase ignored, sequences run linearly (ease the tweens inside)");
    return Me();
}
SequencePtr Sequence::SetDelay(float seconds) {
    Tween::SetDelay(seconds);
    return Me();
}
SequencePtr Sequence::SetLoops(int loops, LoopType type) {
    Tween::SetLoops(loops, type);
    return Me();
}
SequencePtr Sequence::OnComplete(std::function<void()> callback) {
    Tween::OnComplete(std::move(callback));
    return Me();
}
SequencePtr Sequence::OnUpdate(std::function<void()> callback) {
    Tween::OnUpdate(std::move(callback));
    return Me();
}
SequencePtr Sequence::SetLink(std::weak_ptr<void> lifeToken) {
    Tween::SetLink(std::move(lifeToken));
    return Me();
}
SequencePtr Sequence::SetTarget(const Node* node) {
    Tween::SetTarget(node);
    return Me();
}
SequencePtr Sequence::SetUpdate(bool unscaledTime) {
    Tween::SetUpdate(unscaledTime);
    return Me();
}

// ---- playback ---------------------------------------------------------------------------

float Sequence::QuietSeconds() const {
    // Once started, this is the distance from the playhead to the nearest coming event. With the
    // playhead at 1, a child at 2, a callback at 3 and the end at 5, the result is 1.
    if (!HasStarted()) return Tween::QuietSeconds();
    // The scan below looks forward only, so a backward loop reports no quiet time.
    if (!IsActive() || IsBackwardLoop(_loopIndex)) return 0;
    float quiet = _duration - _playhead;  // the loop ends (the next starts, or it completes)
    for (const Item& item : _items) {
        if (item.tween) {
            if (!item.tween->IsActive()) continue;
            // A child's slot includes its delay, so waiting inside the slot also counts as
            // playing.
            if (_playhead >= item.at && _playhead < item.at + item.length) return 0;  // playing now
            if (item.at >= _playhead) quiet = std::min(quiet, item.at - _playhead);
        } else if (!item.fired && item.at >= _playhead) {
            quiet = std::min(quiet, item.at - _playhead);
        }
    }
    return std::max(quiet, 0.0f);
}

void Sequence::Begin() {
    if (GetLoopType() == LoopType::Incremental) {
        Log::Error("sequence: incremental loops are not supported, using Restart");
        _loopType = LoopType::Restart;
    }
    _playhead = 0;
}

void Sequence::Render(int loop, float loopTime) {
    const bool forwardPass = !IsBackwardLoop(loop);
    // A backward loop counts down from the end: with a duration of 4, a loopTime of 1 puts the
    // playhead at 3.
    const float target = forwardPass ? loopTime : _duration - loopTime;
    // When the playhead doesn't move, the direction of the pass decides, so a backward pass that
    // begins on the end is handled as backward.
    const bool movingForward = target > _playhead || (target == _playhead && forwardPass);

    // Stop at every item boundary from the playhead up to (not including) the target, so
    // that a long step is played in time order. Items remember how far they got, so
    // revisiting the playhead's own time runs nothing twice.
    std::vector<float> stops;
    auto consider = [&](float t) {
        // The playhead's own time is included so that items at the very start of a pass run before
        // later ones. The target is left out because the final ApplyAt covers it.
        if (movingForward ? (t >= _playhead && t < target) : (t <= _playhead && t > target)) stops.push_back(t);
    };
    for (const auto& item : _items) {
        consider(item.at);
        if (item.tween) {
            // Stopping where the delay ends makes the child begin in time order with its
            // neighbours, even within a long step.
            consider(item.at + item.tween->_delay);
            consider(item.at + item.length);
        }
    }
    if (!stops.empty()) {
        std::sort(stops.begin(), stops.end());
        stops.erase(std::unique(stops.begin(), stops.end()), stops.end());
        if (!movingForward) std::reverse(stops.begin(), stops.end());
        for (float stop : stops) {
            ApplyAt(stop, movingForward);
            // A callback may have killed or completed the sequence; the remaining stops must not
            // run then.
            if (!IsActive()) return;
        }
    }
    ApplyAt(target, movingForward);
}

void Sequence::ApplyAt(float time, bool movingForward) {
    // The playhead moves first: a callback that completes this sequence re-enters
    // Render from here, and items only act on their own state.
    _playhead = time;
    // Items entering their slot at this time wait for the last pass, so they begin after ending
    // children and callbacks have made their changes. Moving backwards, a slot is entered at its
    // end. Zero-length children go in the first pass.
    auto startsHere = [&](const Item& item) {
        return item.length > 0 && (movingForward ? item.at >= time : item.at + item.length <= time);
    };
    auto drive = [&](Item& item) {
        Tween& child = *item.tween;
        if (!child.IsActive()) return;
        float local = time - item.at;
        // At or past the item's end it sits exactly on its end: (at + length) - at can
        // round to just under length, which would leave the child one step short of
        // completing.
        if (time >= item.at + item.length)
            local = item.length;
        else
            local = local < 0 ? -1.0f : std::min(local, item.length);
        // An unchanged position means nothing to do, which keeps repeated visits from running
        // OnUpdate again. Before the slot the position is -1, the same as the initial lastLocal,
        // so untouched children are skipped too.
        if (local == item.lastLocal) return;
        // Stored before the seek, because a callback in the child can re-enter Render and would
        // otherwise seek to the same place again.
        item.lastLocal = local;
        child.SeekLocal(local, movingForward);
    };
    // Children running or ending at this time, then callbacks, then children starting here.
    for (auto& item : _items) {
        if (!item.tween || startsHere(item)) continue;
        drive(item);
        if (!IsActive()) return;
    }
    for (auto& item : _items) {
        if (item.tween || item.fired) continue;
        if (movingForward ? item.at <= time : item.at >= time) {
            // Set before the call, so that a callback completing this sequence doesn't fire itself
            // a second time.
            item.fired = true;
            item.callback();
            if (!IsActive()) return;
        }
    }
    for (auto& item : _items) {
        if (!item.tween || !startsHere(item)) continue;
        drive(item);
        if (!IsActive()) return;
    }
}

// Runs after the loop index has advanced and before the new loop renders. For Yoyo the playhead
// and lastLocal stay put, so the next pass continues from the turning point.
void Sequence::RestartLoop() {
    if (GetLoopType() == LoopType::Yoyo) {
        // The backward pass starts where the forward one ended; only callbacks re-arm.
        for (auto& item : _items) item.fired = false;
        return;
    }
    RewindContent();
}

void Sequence::RewindContent() {
    // Back to front, so that tweens sharing a property end on the earliest start value.
    for (auto it = _items.rbegin(); it != _items.rend(); ++it) {
        if (it->tween && it->tween->IsActive()) it->tween->Rewind();
        // Marks the child as before its slot again, so the next pass seeks it anew. It stays
        // started and keeps the start value it read.
        it->lastLocal = -1;
        it->fired = false;
    }
    _playhead = 0;
}

// Children that reached their end are still alive until now, because later loops may need them
// again. MarkDead calls Finished in turn, so nested sequences pass the state further down. No
// child's OnComplete runs here; SeekTo takes care of that.
void Sequence::Finished(bool completed) {
    for (auto& item : _items)
        if (item.tween && item.tween->IsActive()) item.tween->MarkDead(completed ? State::Complete : State::Killed);
}

}  // namespace engine
