// The clock behind wallClockSeconds: the real time of day, or a source that
// a scripted run installs (a virtual clock).
#pragma once

#include <cstdint>

using ClockSource = int32_t (*)();
// nullptr restores the real clock.
void setClockSource(ClockSource source);
