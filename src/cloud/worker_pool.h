#pragma once
// A fixed set of threads that run jobs in the order they came: the storage calls, kept
// off the HTTP server's event threads so that a slow commit never holds up other
// connections.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace cloud {

class WorkerPool {
public:
    explicit WorkerPool(int threads) {
        for (int i = 0; i < (threads < 1 ? 1 : threads); ++i) _threads.emplace_back([this] { Loop(); });
    }
    ~WorkerPool() { Close(); }
    // Runs every job already queued, then ends the threads; a job submitted after that
    // is refused.
    void Close() {
        {
            std::lock_guard lock(_mutex);
            _stopping = true;
        }
        _queued.notify_all();
        for (auto& t : _threads)
            if (t.joinable()) t.join();
    }
    // False once the pool is closed: the job will not run.
    bool Submit(std::function<void()> job) {
        {
            std::lock_guard lock(_mutex);
            if (_stopping) return false;
            _jobs.push_back(std::move(job));
        }
        _queued.notify_one();
        return true;
    }

private:
    void Loop() {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock lock(_mutex);
                _queued.wait(lock, [&] { return !_jobs.empty() || _stopping; });
                if (_jobs.empty()) return;
                job = std::move(_jobs.front());
                _jobs.pop_front();
            }
            job();
        }
    }

    std::mutex _mutex;
    std::condition_variable _queued;
    std::deque<std::function<void()>> _jobs;
    bool _stopping = false;
    std::vector<std::thread> _threads;
};

}  // namespace cloud
