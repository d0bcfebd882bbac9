#include "platform/wall_clock.h"

#include <time.h>

#include "platform/pause.h"

namespace {

// Nanoseconds of the monotonic clock; the time spent paused does not count:
// the race's seconds stand still.
int64_t runningNanoseconds() {
  struct timespec now = {};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec - pausedNanoseconds();
}

}  // namespace

int32_t monotonicSeconds() {
  // The low 32 bits: a count that wraps, never an overflow.
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(runningNanoseconds() / 1000000000)));
}

int64_t nanosecondsToNextClockSecond() { return 1000000000 - runningNanoseconds() % 1000000000; }

int64_t systemClockMicroseconds() {
  struct timespec now = {};
  clock_gettime(CLOCK_REALTIME, &now);
  // Nanoseconds are cut, not rounded: 2 s and 1999 ns give 2000001.
  return static_cast<int64_t>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}
