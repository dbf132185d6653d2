#pragma once
// Saves records off the frame that asked for them. With the writer in the background,
// Save hands the bytes to a thread of its own that writes them with WriteRecordFile
// (one sync each). Saves reach the disk in the order they were made, across files: a
// reward's coins, the progress they pay for and the mark that ties them together must
// never land out of order. A newer save of the file that was queued last replaces its
// bytes, so a burst of taps on one file costs one write. Off (the default, and in
// tests), every save is written before Save returns.
//
// Nothing is reported done before it is on disk: Queued() answers reads of a file
// whose save is still waiting, Flush() waits for every save (the game calls it before
// it exits), and a background save that failed comes back through TakeFailures() on
// the main thread, bytes included, so the caller can keep them and try again.
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace engine {

class SaveWriter {
public:
    static SaveWriter& Main();
    SaveWriter() = default;
    ~SaveWriter();
    SaveWriter(const SaveWriter&) = delete;
    SaveWriter& operator=(const SaveWriter&) = delete;

    // Turning the background off waits for everything queued and stops the thread.
    void SetBackground(bool on);
    bool Background() const { return _thread.joinable(); }

    // Writes or queues the record. False (errno in `error`) only when a write made here
    // and now failed; a queued save reports through TakeFailures().
    bool Save(const std::string& path, std::string bytes, int* error = nullptr);
    // The bytes of the newest save of `path` that is not on disk yet.
    std::optional<std::string> Queued(const std::string& path) const;
    // True when every save of `path` handed over so far is on disk: none waits, none is
    // being written and none failed without being taken back.
    bool Durable(const std::string& path) const;
    // True when nothing waits, nothing is being written and no failure is untaken.
    bool AllOnDisk() const;
    // Waits until every save handed over so far is on disk or has failed.
    void Flush();

    // A background save that did not reach the disk: its file, its bytes and the
    // failing call's errno.
    struct FailedSave {
        std::string path;
        std::string bytes;
        int error = 0;
    };
    std::vector<FailedSave> TakeFailures();
    // Saves written by the thread so far.
    uint64_t WrittenInBackground() const;

private:
    void Run();

    mutable std::mutex _mutex;
    std::condition_variable _wake, _idle;
    struct Pending {
        std::string path;
        std::string bytes;
    };
    std::deque<Pending> _queue;         // oldest first
    std::string _busyPath, _busyBytes;  // the save being written
    bool _busy = false;
    bool _stop = false;
    uint64_t _written = 0;
    std::vector<FailedSave> _failures;
    std::thread _thread;
};

}  // namespace engine
