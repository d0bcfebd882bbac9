#include "platform/wall_clock.h"

#include <time.h>

int32_t monotonicSeconds() {
  struct timespec now = {};
  clock_gettime(CLOCK_MONOTONIC, &now);
  // The low 32 bits: a count that wraps, never an overflow.
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(now.tv_sec)));
}

int64_t systemClockMicroseconds() {
  struct timespec now = {};
  clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}
