// Game pads on Windows through XInput (loaded when the window opens, so a
// system without it still plays from the keyboard); what their buttons and
// trigger do is platform/pad_lanes.h. Pads may come and go while the program
// runs: a new pad takes the first free lane.
#pragma once

#include <cstdint>

void winGamepadsOpen();
void winGamepadsClose();
// Reads the pads and repeats held keys that are due at nowMs; called at
// every look for keys while the window is open.
void winGamepadsPoll(uint64_t nowMs);
