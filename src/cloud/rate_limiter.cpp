#include "cloud/rate_limiter.h"

#include <algorithm>

namespace cloud {

RateLimiter::RateLimiter(double perSecond, double burst) : _perSecond(perSecond), _burst(std::max(1.0, burst)) {}

bool RateLimiter::Allow(const std::string& client, Clock::time_point now) {
    if (_perSecond <= 0) return true;
    std::lock_guard lock(_mutex);
    auto [it, fresh] = _buckets.try_emplace(client, Bucket{_burst, now});
    Bucket& b = it->second;
    if (!fresh) {
        double elapsed = std::chrono::duration<double>(now - b.last).count();
        b.tokens = std::min(_burst, b.tokens + std::max(0.0, elapsed) * _perSecond);
        b.last = std::max(b.last, now);
    }
    bool allowed = b.tokens >= 1.0;
    if (allowed) b.tokens -= 1.0;
    // Quiet clients go once their bucket has had time to fill up again, or sooner when
    // the table grows fast.
    auto refill = std::chrono::duration<double>(std::max(1.0, _burst / _perSecond));
    if (_buckets.size() >= _pruneAt || (_buckets.size() > 1024 && now - _lastPrune > refill)) ForgetFullBuckets(now);
    return allowed;
}

// A bucket that has filled up again behaves like a new one, so it can go; this keeps
// memory bounded by the clients active in the last burst/perSecond seconds.
void RateLimiter::ForgetFullBuckets(Clock::time_point now) {
    for (auto it = _buckets.begin(); it != _buckets.end();) {
        double elapsed = std::chrono::duration<double>(now - it->second.last).count();
        if (it->second.tokens + elapsed * _perSecond >= _burst)
            it = _buckets.erase(it);
        else
            ++it;
    }
    _pruneAt = std::max<size_t>(1024, _buckets.size() * 2);
    _lastPrune = now;
}

size_t RateLimiter::TrackedClients() const {
    std::lock_guard lock(_mutex);
    return _buckets.size();
}

}  // namespace cloud
