// The pacer's sleep on Windows: a high-resolution waitable timer, so that a
// frame's wait is not rounded up to the scheduler's 15.6 ms tick; where the
// system has none (before Windows 10 1803, Wine), the thread sleeps with
// the timer period raised to 1 ms while it does.
#include <windows.h>
// After windows.h, which it needs.
#include <timeapi.h>

#include "platform/frame_sleep.h"

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

namespace {

struct FrameTimer {
  HANDLE timer = nullptr;
  bool asked = false;
};

FrameTimer frameTimer;

HANDLE highResolutionTimer() {
  if (!frameTimer.asked) {
    frameTimer.asked = true;
    frameTimer.timer =
        CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, TIMER_ALL_ACCESS);
  }
  return frameTimer.timer;
}

}  // namespace

void sleepUntil(std::chrono::steady_clock::time_point due) {
  const auto left = due - std::chrono::steady_clock::now();
  if (left <= std::chrono::steady_clock::duration::zero()) return;
  const auto hundredNs = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count() / 100;
  if (HANDLE timer = highResolutionTimer(); timer != nullptr) {
    LARGE_INTEGER relative;
    relative.QuadPart = -static_cast<LONGLONG>(hundredNs);  // negative: relative to now
    if (SetWaitableTimer(timer, &relative, 0, nullptr, nullptr, FALSE)) {
      WaitForSingleObject(timer, INFINITE);
      return;
    }
  }
  timeBeginPeriod(1);
  Sleep(static_cast<DWORD>(hundredNs / 10000));
  timeEndPeriod(1);
}

// The window's keys come with its messages, which the frames take: a sleep
// here hears none.
bool sleepWakesForKeys() { return false; }

std::chrono::steady_clock::time_point sleepUntilKeyOr(std::chrono::steady_clock::time_point due) {
  sleepUntil(due);
  return std::chrono::steady_clock::now();
}
