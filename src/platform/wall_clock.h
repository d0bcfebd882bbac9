// The system's clocks. The monotonic one is the console's clock behind
// wallClockSeconds (a scripted run puts a virtual clock in its place
// through support/console_driver.h).
#pragma once

#include <cstdint>

// Whole seconds of the monotonic clock, less the time the program stood
// paused (platform/pause.h), cut to 32 bits. The race uses only
// differences and equality of counts, so the clock need not be the time of
// day: it never goes back when the time of day is set back, and it does
// not wrap in 2038.
int32_t monotonicSeconds();
// Nanoseconds until monotonicSeconds next counts on (1 to 10^9), while no
// pause begins or ends meanwhile.
int64_t nanosecondsToNextClockSecond();

// Microseconds of the system's time of day: the clock that a shell's
// $EPOCHREALTIME reads, so that a run's phases can be set against the moment
// a script started the program (scripts/bench.sh).
int64_t systemClockMicroseconds();
