#include "cloud/connection_deadlines.h"

#include <sys/socket.h>

#include <algorithm>

namespace cloud {

ConnectionDeadlines::ConnectionDeadlines(std::chrono::milliseconds idle, std::chrono::milliseconds request)
    : _idle(idle), _request(request) {
    _sweeper = std::thread([this] { SweepLoop(); });
}

ConnectionDeadlines::~ConnectionDeadlines() {
    {
        std::lock_guard lock(_stopMutex);
        _stopping = true;
    }
    _stop.notify_all();
    _sweeper.join();
    std::lock_guard lock(_mutex);
    for (Connection* c : _open) delete c;
}

int64_t ConnectionDeadlines::NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

ConnectionDeadlines::Connection* ConnectionDeadlines::Opened(int fd) {
    auto* c = new Connection{fd};
    c->sinceMs = NowMs();
    std::lock_guard lock(_mutex);
    _open.insert(c);
    return c;
}

void ConnectionDeadlines::Closed(Connection* connection) {
    {
        std::lock_guard lock(_mutex);
        _open.erase(connection);
    }
    delete connection;
}

void ConnectionDeadlines::Enter(Connection* connection, Phase phase) {
    if (!connection) return;
    connection->sinceMs = NowMs();
    connection->phase = phase;
}

size_t ConnectionDeadlines::Sweep(int64_t nowMs) {
    size_t cut = 0;
    // Under the lock: a connection is removed here before its socket is closed, so the
    // descriptor shut down is never one that a newer connection has been given.
    std::lock_guard lock(_mutex);
    for (Connection* c : _open) {
        Phase phase = c->phase;
        if (phase == Phase::WORKING) continue;
        auto allowed = phase == Phase::WAITING ? _idle : _request;
        if (nowMs - c->sinceMs.load() <= allowed.count()) continue;
        c->phase = Phase::WORKING;  // shut down once; the server closes it next
        ++cut;
        ++_cut;  // counted before the client can see it
        ::shutdown(c->fd, SHUT_RDWR);
    }
    return cut;
}

void ConnectionDeadlines::SweepLoop() {
    auto every =
        std::clamp(std::min(_idle, _request) / 4, std::chrono::milliseconds(20), std::chrono::milliseconds(500));
    std::unique_lock lock(_stopMutex);
    while (!_stop.wait_for(lock, every, [&] { return _stopping; })) Sweep(NowMs());
}

}  // namespace cloud
