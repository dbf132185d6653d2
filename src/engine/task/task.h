#pragma once
// Task<T>: the coroutine type of asynchronous operations (loads, waits).
//
//  - A task starts running as soon as it is called and runs until its first
//    suspension; a task nobody awaits still runs to its end.
//  - co_await on a finished task goes on at once with its result.
//  - co_await on an unfinished task suspends; when the task finishes, the awaiter goes
//    on in that same frame, as soon as the resumption that finished the task returns
//    (every task is resumed by the scheduler, on the main thread, inside the frame
//    loop, and so is its awaiter).
//  - An exception thrown inside a task is stored and rethrown to its awaiter (or by
//    Result()).
//  - Awaiters: NextFrame(), Seconds(s) of scene time, Until(predicate) polled per frame.
//  - When the scene is torn down, the tasks still under way whose Task object is gone
//    (a component's load, say) end with it: EndOrphanedTasks() frees their frames
//    without resuming them, since what they would work on is gone.
#include <coroutine>
#include <exception>
#include <functional>
#include <optional>
#include <stdexcept>
#include <unordered_set>
#include <utility>

#include "engine/platform/clock.h"
#include "engine/task/scheduler.h"

namespace engine {

namespace detail {

struct PromiseBase;
// Every coroutine frame alive (main thread only). Never freed, so frames that outlive
// the program's statics still find it.
inline std::unordered_set<PromiseBase*>& LiveFrames() {
    static auto* frames = new std::unordered_set<PromiseBase*>;
    return *frames;
}

struct PromiseBase {
    PromiseBase() { LiveFrames().insert(this); }
    ~PromiseBase() { LiveFrames().erase(this); }
    PromiseBase(const PromiseBase&) = delete;
    PromiseBase& operator=(const PromiseBase&) = delete;

    std::coroutine_handle<> self;
    std::exception_ptr error;
    std::coroutine_handle<> awaiter;
    bool done = false;
    bool detached = false;  // the Task object is gone; the frame frees itself at the end

    std::suspend_never initial_suspend() noexcept { return {}; }
    void unhandled_exception() noexcept { error = std::current_exception(); }

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        // The awaiter goes on in the frame that finished this task, right after the
        // resumption that did: a chain of loads costs no frame between its links.
        template <class P>
        void await_suspend(std::coroutine_handle<P> h) noexcept {
            PromiseBase& p = h.promise();
            p.done = true;
            if (p.awaiter && !p.detached) Scheduler::Main().PostThisFrame(p.awaiter);
            if (p.detached) h.destroy();
        }
        void await_resume() const noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
};

template <class T>
struct Promise;

}  // namespace detail

template <class T = void>
class [[nodiscard]] Task {
public:
    using promise_type = detail::Promise<T>;
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle h) : _h(h) {}
    Task(Task&& o) noexcept : _h(std::exchange(o._h, {})) {}
    Task& operator=(Task&& o) noexcept {
        if (this != &o) {
            Release();
            _h = std::exchange(o._h, {});
        }
        return *this;
    }
    ~Task() { Release(); }

    bool Valid() const { return static_cast<bool>(_h); }
    bool IsDone() const { return _h && _h.promise().done; }
    bool IsFaulted() const { return IsDone() && _h.promise().error; }
    // The result of a finished task; rethrows its exception. Throws logic_error when
    // the task has not finished.
    decltype(auto) Result() const {
        if (!IsDone()) throw std::logic_error("task has not finished");
        return _h.promise().Get();
    }

    bool await_ready() const noexcept { return !_h || _h.promise().done; }
    void await_suspend(std::coroutine_handle<> awaiter) noexcept { _h.promise().awaiter = awaiter; }
    decltype(auto) await_resume() {
        if (!_h) throw std::logic_error("awaited an empty task");
        return _h.promise().Get();
    }

private:
    void Release() {
        if (!_h) return;
        if (_h.promise().done)
            _h.destroy();
        else
            _h.promise().detached = true;
        _h = {};
    }
    Handle _h;
};

namespace detail {

template <class T>
struct Promise : PromiseBase {
    std::optional<T> value;
    Task<T> get_return_object() {
        auto h = std::coroutine_handle<Promise>::from_promise(*this);
        self = h;
        return Task<T>(h);
    }
    template <class U>
    void return_value(U&& v) {
        value.emplace(std::forward<U>(v));
    }
    T& Get() {
        if (error) std::rethrow_exception(error);
        return *value;
    }
};

template <>
struct Promise<void> : PromiseBase {
    Task<void> get_return_object() {
        auto h = std::coroutine_handle<Promise>::from_promise(*this);
        self = h;
        return Task<void>(h);
    }
    void return_void() {}
    void Get() {
        if (error) std::rethrow_exception(error);
    }
};

}  // namespace detail

// Frees every unfinished task whose Task object is gone, and the tasks that only they
// held, without resuming any; the scheduler forgets them. Returns how many ended.
inline size_t EndOrphanedTasks() {
    size_t ended = 0;
    for (;;) {
        detail::PromiseBase* orphan = nullptr;
        for (detail::PromiseBase* p : detail::LiveFrames())
            if (p->detached && !p->done) {
                orphan = p;
                break;
            }
        if (!orphan) return ended;
        std::coroutine_handle<> h = orphan->self;
        Scheduler::Main().Forget(h);
        h.destroy();  // its own Task members let go of what they awaited
        ++ended;
    }
}

// A finished task with a value, for operations that have nothing to wait for.
template <class T>
Task<T> FromResult(T value) {
    co_return value;
}
inline Task<void> Completed() { co_return; }

// co_await NextFrame(): resumes in the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const { Scheduler::Main().PostNextFrame(h); }
    void await_resume() const noexcept {}
};

// co_await Seconds(s): resumes in the first later frame at least s seconds of scene
// time from now (a zero or negative wait still takes one frame).
struct Seconds {
    double seconds;
    explicit Seconds(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const { Scheduler::Main().PostAt(Clock::Main().Time() + seconds, h); }
    void await_resume() const noexcept {}
};

// co_await Until(pred): goes on at once if pred() holds, else checks once per frame.
inline Task<void> Until(std::function<bool()> predicate) {
    while (!predicate()) co_await NextFrame{};
}

}  // namespace engine
