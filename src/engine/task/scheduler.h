#pragma once
// Main-thread scheduler for suspended coroutines. The scene calls RunDue once per
// frame; nothing is ever resumed outside it. A wait posted during a frame is resumed
// in a later one; only the awaiter of a task that ended is resumed in the same frame,
// right after the resumption that ended it.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

namespace engine {

class Scheduler {
public:
    static Scheduler& Main();

    // Resume in the next frame.
    void PostNextFrame(std::coroutine_handle<> handle);
    // Resume in this frame, once the coroutine being resumed now suspends or ends (in
    // the next frame when no frame is running).
    void PostThisFrame(std::coroutine_handle<> handle);
    // Resume in the first later frame whose scene time is at least sceneTime.
    void PostAt(double sceneTime, std::coroutine_handle<> handle);
    // Starts a new frame and resumes everything that is due in it.
    void RunDue(double sceneTime);
    size_t PendingCount() const { return _pending.size() + _now.size(); }
    // Scene seconds from sceneTime until the next frame that resumes something: 0 when
    // a coroutine waits for the next frame, infinity when nothing waits.
    double SecondsUntilDue(double sceneTime) const;
    // Forgets one coroutine: it is not resumed.
    void Forget(std::coroutine_handle<> handle);
    // Forgets every waiting coroutine without resuming it (tests only; the frames leak).
    void Clear() {
        _pending.clear();
        _now.clear();
    }

private:
    struct Entry {
        std::coroutine_handle<> handle;
        double dueTime;
        uint64_t postedFrame;
    };
    std::vector<Entry> _pending;
    std::vector<Entry> _due;
    std::deque<std::coroutine_handle<>> _now;  // PostThisFrame, in posting order
    uint64_t _frame = 0;
    bool _running = false;
};

}  // namespace engine
