#include "platform/pause.h"

#include <chrono>

#include "platform/window_title.h"

namespace {

struct Pause {
  bool running = false;
  int64_t startedNs = 0;
  int64_t pastNs = 0;  // the pauses that have ended
};

Pause pause;

// The monotonic clock that wall_clock.cpp reads too (steady_clock is
// CLOCK_MONOTONIC on POSIX systems).
int64_t nowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

void pauseBegin() {
  if (pause.running) return;
  pause.running = true;
  pause.startedNs = nowNs();
}

void pauseEnd() {
  if (!pause.running) return;
  pause.running = false;
  pause.pastNs += nowNs() - pause.startedNs;
}

bool pauseRunning() { return pause.running; }

void pauseToggle() {
  if (pause.running)
    pauseEnd();
  else
    pauseBegin();
  setWindowTitleNote(pause.running ? "Pause" : "");
}

int64_t pausedNanoseconds() { return pause.pastNs + (pause.running ? nowNs() - pause.startedNs : 0); }
