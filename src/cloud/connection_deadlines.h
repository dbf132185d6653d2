#pragma once
// Deadlines for every open connection, whatever its client sends: between requests a
// connection may stay quiet for the idle time; from a request's first line to its last
// body byte, and from its reply being ready to the reply being sent, the request time.
// A client that trickles a byte now and then gets no more time than one that sends
// nothing. An overdue connection's socket is shut down, which the HTTP server sees as
// the client leaving.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <unordered_set>

namespace cloud {

class ConnectionDeadlines {
public:
    enum class Phase { WAITING, RECEIVING, WORKING, SENDING };
    struct Connection {
        int fd;
        std::atomic<Phase> phase{Phase::WAITING};
        std::atomic<int64_t> sinceMs{0};
    };

    ConnectionDeadlines(std::chrono::milliseconds idle, std::chrono::milliseconds request);
    ~ConnectionDeadlines();

    Connection* Opened(int fd);
    void Closed(Connection* connection);  // before the server closes the socket
    static void Enter(Connection* connection, Phase phase);

    // Shuts down the connections past their deadline at `nowMs`; returns how many.
    size_t Sweep(int64_t nowMs);
    size_t Cut() const { return _cut; }
    static int64_t NowMs();

private:
    void SweepLoop();

    std::chrono::milliseconds _idle, _request;
    std::mutex _mutex;
    std::unordered_set<Connection*> _open;
    std::atomic<size_t> _cut{0};
    std::mutex _stopMutex;
    std::condition_variable _stop;
    bool _stopping = false;
    std::thread _sweeper;
};

}  // namespace cloud
