#include "engine/task/scheduler.h"

#include <algorithm>
#include <limits>

namespace engine {

Scheduler& Scheduler::Main() {
    static Scheduler s;
    return s;
}

void Scheduler::PostNextFrame(std::coroutine_handle<> handle) { _pending.push_back({handle, -1.0, _frame}); }

void Scheduler::PostAt(double sceneTime, std::coroutine_handle<> handle) {
    _pending.push_back({handle, sceneTime, _frame});
}

void Scheduler::PostThisFrame(std::coroutine_handle<> handle) { _now.push_back(handle); }

void Scheduler::Forget(std::coroutine_handle<> handle) {
    std::erase_if(_pending, [&](const Entry& e) { return e.handle == handle; });
    std::erase_if(_due, [&](const Entry& e) { return e.handle == handle; });
    std::erase(_now, handle);
}

double Scheduler::SecondsUntilDue(double sceneTime) const {
    double next = _now.empty() ? std::numeric_limits<double>::infinity() : 0.0;
    for (const Entry& e : _pending) next = std::min(next, e.dueTime < 0 ? 0.0 : std::max(0.0, e.dueTime - sceneTime));
    return next;
}

void Scheduler::RunDue(double sceneTime) {
    if (_running) return;
    _running = true;
    uint64_t frame = ++_frame;
    // Take the due entries out first: a resumed coroutine may post new ones, which
    // carry this frame's number and so wait for the next frame.
    _due.clear();
    auto keep = std::stable_partition(_pending.begin(), _pending.end(), [&](const Entry& e) {
        return !(e.postedFrame < frame && e.dueTime <= sceneTime);
    });
    _due.assign(std::make_move_iterator(keep), std::make_move_iterator(_pending.end()));
    _pending.erase(keep, _pending.end());
    // Earlier deadlines first; next-frame entries (due -1) keep their posting order.
    std::stable_sort(_due.begin(), _due.end(), [](const Entry& a, const Entry& b) { return a.dueTime < b.dueTime; });
    std::vector<Entry> due;
    due.swap(_due);
    auto resumeWaitingNow = [this] {
        while (!_now.empty()) {
            std::coroutine_handle<> h = _now.front();
            _now.pop_front();
            h.resume();
        }
    };
    resumeWaitingNow();  // posted between frames
    for (auto& e : due) {
        e.handle.resume();
        resumeWaitingNow();
    }
    _running = false;
}

}  // namespace engine
