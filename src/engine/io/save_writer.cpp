#include "engine/io/save_writer.h"

#include "engine/io/record_file.h"

namespace engine {

SaveWriter& SaveWriter::Main() {
    static SaveWriter writer;
    return writer;
}

SaveWriter::~SaveWriter() { SetBackground(false); }

void SaveWriter::SetBackground(bool on) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    // A page has no threads of its own; its files are in memory, so writing them at
    // once costs no frame, and the copy to the browser's storage runs in the background.
    on = false;
#endif
    if (on == Background()) return;
    if (on) {
        _stop = false;
        _thread = std::thread([this] { Run(); });
        return;
    }
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // Set under the mutex so the worker can't miss it between testing its condition and going
        // to sleep.
        _stop = true;
    }
    _wake.notify_all();
    _thread.join();  // the thread empties the queue before it stops
}

bool SaveWriter::Save(const std::string& path, std::string bytes, int* error) {
    if (!Background()) {
        return WriteRecordFile(path, bytes, error);
    }
    if (error) *error = 0;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // Only the last save in line may be replaced: replacing an earlier one would
        // move its bytes ahead of the saves queued after it.
        if (!_queue.empty() && _queue.back().path == path)
            _queue.back().bytes = std::move(bytes);
        else
            _queue.push_back({path, std::move(bytes)});
    }
    _wake.notify_one();
    return true;
}

std::optional<std::string> SaveWriter::Queued(const std::string& path) const {
    std::lock_guard<std::mutex> lock(_mutex);
    for (auto it = _queue.rbegin(); it != _queue.rend(); ++it)
        if (it->path == path) return it->bytes;
    if (_busy && _busyPath == path) return _busyBytes;
    return std::nullopt;
}

bool SaveWriter::AllOnDisk() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _queue.empty() && !_busy && _failures.empty();
}

bool SaveWriter::Durable(const std::string& path) const {
    std::lock_guard<std::mutex> lock(_mutex);
    if (_busy && _busyPath == path) return false;
    for (const Pending& p : _queue)
        if (p.path == path) return false;
    for (const FailedSave& f : _failures)
        if (f.path == path) return false;
    return true;
}

void SaveWriter::Flush() {
    std::unique_lock<std::mutex> lock(_mutex);
    // An empty queue isn't enough, as the last entry leaves it before its write begins.
    _idle.wait(lock, [this] { return _queue.empty() && !_busy; });
}

std::vector<SaveWriter::FailedSave> SaveWriter::TakeFailures() {
    std::lock_guard<std::mutex> lock(_mutex);
    std::vector<FailedSave> out;
    out.swap(_failures);
    return out;
}

uint64_t SaveWriter::WrittenInBackground() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _written;
}

void SaveWriter::Run() {
    std::unique_lock<std::mutex> lock(_mutex);
    for (;;) {
        _wake.wait(lock, [this] { return _stop || !_queue.empty(); });
        if (_queue.empty()) break;  // stopping, and nothing left to write
        _busyPath = std::move(_queue.front().path);
        _busyBytes = std::move(_queue.front().bytes);
        _queue.pop_front();
        _busy = true;
        lock.unlock();
        int error = 0;
        bool ok = WriteRecordFile(_busyPath, _busyBytes, &error);
        lock.lock();
        if (ok)
            ++_written;
        else
            _failures.push_back({_busyPath, _busyBytes, error});
        _busy = false;
        _busyPath.clear();
        _busyBytes.clear();
        if (_queue.empty()) _idle.notify_all();
    }
    _idle.notify_all();
}

}  // namespace engine
