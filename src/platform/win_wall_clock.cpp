// The clocks on Windows: the performance counter never goes back, and the
// precise system time counts from 1601 in 100 ns steps.
#include <windows.h>

#include "platform/pause.h"
#include "platform/wall_clock.h"

namespace {

// Nanoseconds of the performance counter; the time spent paused does not
// count: the race's seconds stand still.
int64_t runningNanoseconds() {
  LARGE_INTEGER count, frequency;
  QueryPerformanceCounter(&count);
  QueryPerformanceFrequency(&frequency);
  const int64_t seconds = count.QuadPart / frequency.QuadPart;
  const int64_t nanoseconds =
      seconds * 1000000000 + (count.QuadPart % frequency.QuadPart) * 1000000000 / frequency.QuadPart;
  return nanoseconds - pausedNanoseconds();
}

}  // namespace

int32_t monotonicSeconds() {
  // The low 32 bits: a count that wraps, never an overflow.
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(runningNanoseconds() / 1000000000)));
}

int64_t nanosecondsToNextClockSecond() { return 1000000000 - runningNanoseconds() % 1000000000; }

int64_t systemClockMicroseconds() {
  constexpr int64_t FROM_1601_TO_1970 = 11644473600LL * 10000000;
  FILETIME now;
  GetSystemTimePreciseAsFileTime(&now);
  const int64_t ticks = (static_cast<int64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
  return (ticks - FROM_1601_TO_1970) / 10;
}
