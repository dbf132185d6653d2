#pragma once
// A token bucket per client address: each request takes a token, tokens come back at
// `perSecond` up to `burst`. A client out of tokens is refused until one is back.
#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace cloud {

class RateLimiter {
public:
    using Clock = std::chrono::steady_clock;

    // perSecond <= 0 turns the limit off.
    RateLimiter(double perSecond, double burst);

    bool Allow(const std::string& client, Clock::time_point now = Clock::now());
    size_t TrackedClients() const;

private:
    struct Bucket {
        double tokens;
        Clock::time_point last;
    };
    void ForgetFullBuckets(Clock::time_point now);

    double _perSecond;
    double _burst;
    mutable std::mutex _mutex;
    std::unordered_map<std::string, Bucket> _buckets;
    size_t _pruneAt = 1024;
    Clock::time_point _lastPrune{};
};

}  // namespace cloud
