/*
 * Moves log lines from the calling threads to one stream through a single writer thread. Write
 * appends under the mutex and wakes WriterLoop, which swaps the whole queue out and writes it with
 * the mutex released. The destructor sets the stop flag, and the loop ends once no line and no
 * untold drop remains.
 */
#include "cloud/log_queue.h"

#include <chrono>

namespace cloud {

LogQueue::LogQueue(std::ostream* out, size_t capacity) : _out(out), _capacity(capacity) {
    if (_out) _writer = std::thread([this] { WriterLoop(); });
}

LogQueue::~LogQueue() {
    if (!_out) return;
    std::unique_lock lock(_mutex);
    _stopping = true;
    _queued.notify_all();
    // An empty queue is not enough: the last batch may still be on its way to the stream, which
    // _writing shows.
    bool done = _drained.wait_for(lock, std::chrono::seconds(1), [&] { return _lines.empty() && !_writing; });
    lock.unlock();
    if (done) {
        _writer.join();
    } else {
        // Blocked in the stream: the thread may only touch the stream from here on, and
        // the process is on its way out.
        _writer.detach();
    }
}

void LogQueue::Write(std::string line) {
    std::lock_guard lock(_mutex);
    if (!_out || _lines.size() >= _capacity) {
        ++_dropped;
        return;
    }
    _lines.push_back(std::move(line));
    _queued.notify_one();
}

size_t LogQueue::Dropped() const {
    std::lock_guard lock(_mutex);
    return _dropped;
}

void LogQueue::WriterLoop() {
    std::deque<std::string> batch;
    std::unique_lock lock(_mutex);
    for (;;) {
        _queued.wait(lock, [&] { return !_lines.empty() || _stopping; });
        if (_lines.empty() && _dropped == _droppedTold) {
            _drained.notify_all();
            return;
        }
        batch.swap(_lines);
        // Only the drops since the last notice: with 5 dropped and 3 told, this one says 2.
        size_t dropped = _dropped - _droppedTold;
        _droppedTold = _dropped;
        _writing = true;
        lock.unlock();
        if (dropped > 0)
            *_out << "quibbo-cloud: " << dropped << " log lines dropped while the log's reader was not reading\n";
        for (const std::string& line : batch) *_out << line;
        _out->flush();
        batch.clear();
        lock.lock();
        _writing = false;
        if (_lines.empty()) _drained.notify_all();
    }
}

}  // namespace cloud
