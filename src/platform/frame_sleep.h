// How the pacer waits for a frame: the thread sleeps (frame_sleep.cpp), or
// in the page the program yields to the browser until then (page_console.cpp).
#pragma once

#include <chrono>

void sleepUntil(std::chrono::steady_clock::time_point due);

// Whether sleepUntilKeyOr wakes as soon as a key comes. Only then may the
// pacer sleep through frames that wait for a key: a thread's sleep hears
// no key, which would wait until it ends.
bool sleepWakesForKeys();
// Sleeps until due, or until a key waits for the program if that comes
// first (where the sleep wakes for keys); returns when it woke.
std::chrono::steady_clock::time_point sleepUntilKeyOr(std::chrono::steady_clock::time_point due);
