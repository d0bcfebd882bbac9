// The computer's driver: chooses the controller level of a lane it drives,
// brakes before arcs so that the car stays under the grip limit, and learns
// part by part how fast a part may be left so that the next one can be taken.
#pragma once

#include <cstdint>

// What the driver assumes and aims for, beside the car's own constants.
constexpr int32_t DRIVER_BRAKE_DIVISOR = 5800;   // twice the 2900 mm/s^2 of braking and coasting
constexpr int32_t DRIVER_ARC_END_DEGREES = 20;   // accelerate out of the arc from here on
constexpr int32_t DRIVER_CAUTION_MARGIN = 1256;  // mm of slow driving before the braking point
constexpr int16_t DRIVER_BOLD_AFTER_LAPS = 3;    // laps of a human opponent

// Sets the level of a computer-driven lane for this frame. Reads the car,
// the part it is on and the other lane's laps; writes the part's arc limit
// on first use, and learns an exit limit for the part seen before when the
// car arrives on a part too fast to brake within its straight.
void chooseLevel(int lane);
