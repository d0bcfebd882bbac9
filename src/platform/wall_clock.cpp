#include "platform/wall_clock.h"

#include <ctime>

#include "support/console.h"

namespace {
ClockSource clockSource = nullptr;
}

void setClockSource(ClockSource source) { clockSource = source; }

int32_t wallClockSeconds() {
  if (clockSource != nullptr) return clockSource();
  return static_cast<int32_t>(std::time(nullptr));
}
