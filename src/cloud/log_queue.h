#pragma once
// A log between the request threads and a stream that may block (a pipe whose reader
// stalls, a slow terminal): lines wait in a bounded queue that one thread writes out;
// when the queue is full a line is dropped and counted instead of holding up a request.
// The count is written as a line of its own once the stream takes lines again.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>

namespace cloud {

class LogQueue {
public:
    // `out` null: lines are counted nowhere and dropped.
    explicit LogQueue(std::ostream* out, size_t capacity = 8192);
    // Writes what is queued when the stream takes it within a second; a stream that
    // stays blocked is left to its thread.
    ~LogQueue();

    void Write(std::string line);  // never blocks on the stream
    size_t Dropped() const;

private:
    void WriterLoop();

    std::ostream* _out;
    size_t _capacity;
    mutable std::mutex _mutex;
    std::condition_variable _queued, _drained;
    std::deque<std::string> _lines;
    size_t _dropped = 0, _droppedTold = 0;
    bool _writing = false, _stopping = false;
    std::thread _writer;
};

}  // namespace cloud
