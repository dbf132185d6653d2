#pragma once
// A stop at an exact durable write, for tests that prove every reward survives a crash
// at any point. Armed with a number K (from the environment's QUIBBO_CRASH_AT_WRITE
// when the game starts, or from a test), the process ends at once with kExitStatus
// right before its K-th durable write: a record save, a whole-file write, a commit of
// the preference store. Counting goes on when it is not armed, so a test can run a
// flow once to learn how many writes it makes. Unarmed (every normal run) it only counts.
#include <cstdint>

namespace engine::crash_point {

inline constexpr int kExitStatus = 86;
inline constexpr const char* kEnvironment = "QUIBBO_CRASH_AT_WRITE";

// Stop before the k-th write from now (k >= 1); 0 disarms.
void Arm(int64_t k);
// Arms from QUIBBO_CRASH_AT_WRITE when it holds a positive number.
void ArmFromEnvironment();
// Durable writes begun since the count was last reset.
int64_t Writes();
void ResetCount();
// Called by every durable write before it touches the disk; thread-safe.
void BeforeWrite();

}  // namespace engine::crash_point
