#include "platform/frame_sleep.h"

#include <thread>

void sleepUntil(std::chrono::steady_clock::time_point due) { std::this_thread::sleep_until(due); }

// The window's keys come with its events, which the frames take: a sleep
// here hears none.
bool sleepWakesForKeys() { return false; }

std::chrono::steady_clock::time_point sleepUntilKeyOr(std::chrono::steady_clock::time_point due) {
  sleepUntil(due);
  return std::chrono::steady_clock::now();
}
