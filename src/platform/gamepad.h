// Game controllers through SDL's game controller interface; what their
// buttons and trigger do is platform/pad_lanes.h. Pads may come and go
// while the program runs: a new pad takes the first free lane.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "platform/pad_lanes.h"

// Opens the game controller subsystem (with the window); pads already
// plugged in arrive as events.
void gamepadsOpen();
void gamepadsClose();
// Handles a controller event; every other event is left alone.
void gamepadHandleEvent(const SDL_Event& event);
// Repeats held keys that are due at nowMs.
void gamepadsPoll(Uint64 nowMs);
// Whether a pad is plugged in and open: its buttons come through SDL's
// event pump, not through the display's connection.
bool gamepadsConnected();
