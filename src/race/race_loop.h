// The race loop: frames until the user leaves the menu with Esc.
#pragma once

#include <cstdint>

// Graphics open, the plan drawn, the track laid out.
void runRace();

// Both cars back behind the start line, waiting for the start signal.
void resetCars();
// The key map: the character handleKey returned, applied to the levels.
void applyKeyToControls(int character);
// One lane's share of a frame: move, draw, one key, level, speed.
void runLaneStep(int16_t lane);

// Whether the frame just run changed nothing but the frame count: the cars
// and the state stayed as they were (the menu waiting, the cars at rest
// before the start signal). The frames after it then change nothing either
// until a key comes or the clock's second changes, and the pacing may
// sleep through them.
bool lastFrameStoodStill();
