/*
 * Blocks the calling thread until due; a past time returns without waiting.
 */
#include "platform/frame_sleep.h"

#include <thread>

void sleepUntil(std::chrono::steady_clock::time_point due) { std::this_thread::sleep_until(due); }
