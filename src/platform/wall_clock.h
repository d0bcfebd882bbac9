// The clock behind wallClockSeconds: the system's monotonic clock, or a
// source that a scripted run installs (a virtual clock).
#pragma once

#include <cstdint>

using ClockSource = int32_t (*)();
// nullptr restores the real clock.
void setClockSource(ClockSource source);

// Whole seconds of the monotonic clock, cut to 32 bits. The race uses only
// differences and equality of counts, so the clock need not be the time of
// day: it never goes back when the time of day is set back, and it does
// not wrap in 2038.
int32_t monotonicSeconds();

// Microseconds of the system's time of day: the clock that a shell's
// $EPOCHREALTIME reads, so that a run's phases can be set against the moment
// a script started the program (scripts/bench.sh).
int64_t systemClockMicroseconds();
