// The program can stand paused (the pause key of the window and the page,
// the page hidden or left): the race's frames wait in the presenter, and
// the clock the game reads stands still, so that after the pause the race
// goes on as if no time had passed. A scripted run's clock is virtual and
// counts frames, so a pause changes nothing in it.
#pragma once

#include <cstdint>

// Starting a pause that runs, or ending none, changes nothing.
void pauseBegin();
void pauseEnd();
bool pauseRunning();

// The pause key of a window: starts a pause or ends the one that runs, and
// the window's title says "Pause" while it runs.
void pauseToggle();

// The time the program has stood paused so far, the running pause included.
int64_t pausedNanoseconds();
