// The per-client token bucket on a clock the test moves by hand.
#include "cloud/rate_limiter.h"

#include <gtest/gtest.h>

namespace {

using cloud::RateLimiter;
using namespace std::chrono_literals;

TEST(RateLimiter, BurstThenRefillPerClient) {
    RateLimiter limiter(2, 3);  // 2 tokens a second, 3 at most
    auto t0 = RateLimiter::Clock::time_point{} + 100s;
    struct Step {
        std::chrono::milliseconds at;
        const char* client;
        bool allowed;
    };
    const Step steps[] = {
        {0ms, "a", true},    {0ms, "a", true},   {0ms, "a", true},    {0ms, "a", false},  // the burst
        {0ms, "b", true},                                                                 // another client has its own
        {400ms, "a", false}, {500ms, "a", true}, {500ms, "a", false},                     // one token per half second
        {10s, "a", true},    {10s, "a", true},   {10s, "a", true},    {10s, "a", false},  // never more than the burst
    };
    for (const Step& s : steps)
        EXPECT_EQ(limiter.Allow(s.client, t0 + s.at), s.allowed) << s.client << " at " << s.at.count() << " ms";
}

TEST(RateLimiter, ForgetsClientsThatWentQuiet) {
    RateLimiter limiter(10, 5);
    auto t0 = RateLimiter::Clock::time_point{} + 100s;
    for (int i = 0; i < 5000; ++i) limiter.Allow("client-" + std::to_string(i), t0);
    limiter.Allow("late", t0 + 10s);  // everyone else has been full again for long
    for (int i = 0; i < 3000; ++i) limiter.Allow("new-" + std::to_string(i), t0 + 10s);
    EXPECT_LT(limiter.TrackedClients(), 4000u);
    EXPECT_TRUE(RateLimiter(0, 1).Allow("anyone"));  // 0: no limit
}

}  // namespace
