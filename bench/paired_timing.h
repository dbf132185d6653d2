#pragma once
// Times two steps one after the other in every iteration, so that both see the same
// machine load, and reports their mean times in microseconds and the ratio first/second.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

template <class First, class Second>
void TimePair(benchmark::State& state, const std::string& firstName, First first, const std::string& secondName,
              Second second) {
    using Clock = std::chrono::steady_clock;
    Clock::duration a{}, b{};
    for (auto _ : state) {
        auto t0 = Clock::now();
        first();
        auto t1 = Clock::now();
        second();
        auto t2 = Clock::now();
        a += t1 - t0;
        b += t2 - t1;
    }
    const double n = static_cast<double>(state.iterations());
    const double aUs = std::chrono::duration<double, std::micro>(a).count() / n;
    const double bUs = std::chrono::duration<double, std::micro>(b).count() / n;
    state.counters[firstName + "_us"] = aUs;
    state.counters[secondName + "_us"] = bUs;
    state.counters["ratio"] = bUs > 0 ? aUs / bUs : 0;
}
