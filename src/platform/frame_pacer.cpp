/*
 * Holds frames to a schedule on the steady clock; changing the rate or restarting drops it, and
 * the next paceFrame then returns without sleeping.
 */
#include "platform/frame_pacer.h"

#include <chrono>

#include "platform/frame_sleep.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Pacer {
  int rate = DEFAULT_FRAME_RATE;
  bool started = false;
  Clock::time_point due{};
};

Pacer pacer;

Clock::duration interval() {
  return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / pacer.rate));
}

}  // namespace

void setFrameRate(int framesPerSecond) {
  pacer.rate = framesPerSecond >= 1 ? framesPerSecond : DEFAULT_FRAME_RATE;
  pacer.started = false;
}

int frameRate() { return pacer.rate; }

void restartPacing() { pacer.started = false; }

void paceFrame() {
  const Clock::time_point now = Clock::now();
  if (!pacer.started || now > pacer.due + interval()) {
    pacer.started = true;
    pacer.due = now + interval();
    return;
  }
  sleepUntil(pacer.due);
  // Counted from due, not from now, so that oversleeping does not add up: at 25 frames per second,
  // exactly 40 ms further.
  pacer.due += interval();
}
