/*
 * Numbers each durable write with an atomic counter and ends the process when a number reaches the
 * armed one.
 */
#include "engine/io/crash_point.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace engine::crash_point {

namespace {
std::atomic<int64_t> writes{0};
std::atomic<int64_t> stopAt{0};  // the write that is not made; 0: none
}  // namespace

// The stop is stored as an absolute count: after 5 writes, Arm(3) stores 8, so two more go
// through.
void Arm(int64_t k) { stopAt = k > 0 ? writes.load() + k : 0; }

void ArmFromEnvironment() {
    const char* text = std::getenv(kEnvironment);
    if (!text || !*text) return;
    char* end = nullptr;
    const long long k = std::strtoll(text, &end, 10);
    if (end && *end == '\0' && k > 0) Arm(k);
}

int64_t Writes() { return writes.load(); }
void ResetCount() {
    writes = 0;
    stopAt = 0;
}

void BeforeWrite() {
    const int64_t n = ++writes;
    const int64_t at = stopAt.load();
    if (at > 0 && n >= at) {
        static const char line[] = "quibbo: stopped before a durable write, as asked\n";
        // Plain write and _exit run no exit handlers and flush no stdio buffers, much as a crash
        // would.
        [[maybe_unused]] ssize_t ignored = ::write(2, line, sizeof line - 1);
        ::_exit(kExitStatus);
    }
}

}  // namespace engine::crash_point
