// How the pacer waits for a frame: the thread sleeps (frame_sleep.cpp), or
// in the page the program yields to the browser until then (page_console.cpp).
#pragma once

#include <chrono>

void sleepUntil(std::chrono::steady_clock::time_point due);
