// The motion of the car on one lane in a frame: the advance through the
// track parts, the drift out of the slot in arcs, the speed that follows the
// controller level, flying off, and the start signal.
#pragma once

#include <cstdint>

// Grip, drift and acceleration of the model cars.
constexpr int32_t GRIP_LIMIT = 10000;  // mm/s^2 of lateral acceleration
constexpr int32_t FLY_OFF_DRIFT = 70;  // mm; more than this and the car is off
constexpr int32_t DRIFT_FLOOR_DIVISOR = 500;
constexpr int32_t DEGREES_PER_RADIAN = 57;  // an integer in the race
constexpr int32_t FAST_ACCEL = 2900;        // mm/s^2, level 2, also braking and off
constexpr int32_t SLOW_ACCEL = 362;         // mm/s^2, level 1
constexpr int32_t COAST_ACCEL = -111;       // mm/s^2, level 0 between the two speeds below
constexpr int32_t COAST_LOW_SPEED = 333;
constexpr int32_t COAST_HIGH_SPEED = 888;
constexpr int32_t TOP_SPEED = 3900;  // mm/s at which running resistance equals FAST_ACCEL
constexpr int32_t DRIFT_LOSS_DIVISOR = 140;
// A car that flew off waits this many whole seconds before its start signal,
// and the penalty on top while a race or the demonstration runs (not in
// the menu).
constexpr int32_t FLY_OFF_WAIT_SECONDS = 1;
constexpr int32_t FLY_OFF_RACE_PENALTY_SECONDS = 3;

// The lane's arc radius of a part: the left lane (0) entry 2, the right lane entry 0.
int32_t laneRadius(int16_t lane, int16_t partIndex);

// Steps A to D: along the straight or the arc, the start-line test, the drift.
void advanceCar(int16_t lane);
// Step E: the speed from the level, and flying off.
void driveCar(int16_t lane);
// The start signal: "FAHREN", back in the slot, level 0.
void giveStartSignal(int16_t lane);
