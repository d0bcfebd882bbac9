#include "race/car_motion.h"

#include "race/lane_messages.h"
#include "race/laps_timing.h"
#include "race/race_arithmetic.h"
#include "race/race_data.h"
#include "race/race_state.h"
#include "support/console.h"
#include "track/track.h"

namespace {

bool driving(int16_t lane) { return !secondIsLater(race.startTime[lane], race.lastSecond); }

// Lane radius plus drift divides every arc step. A real track's lane radii
// are 100 mm and more; data outside the format could make the sum 0 or
// negative, and then the arc is taken as if it were 1 mm.
int32_t arcDivisor(int32_t drift, int32_t radius) {
  const int32_t sum = wrapAdd32(drift, radius);
  return sum > 0 ? sum : 1;
}

void clampDrift(Car& car) {
  if (car.drift > FLY_OFF_DRIFT) {
    car.driftRate = 0;
    car.drift = FLY_OFF_DRIFT;
  }
}

// Half a frame of the sideways motion; radius 0 means the straight, where
// there is no lateral acceleration.
void driftSubStep(Car& car, bool inArc, int32_t radius) {
  const float rate = race.framesPerSecond;
  const int32_t b0 = car.driftRate;
  const int32_t a0 = car.drift;
  car.lateralAccel = inArc ? mul32(car.speed, car.speed) / arcDivisor(car.drift, radius) : 0;
  int32_t f = wrapSub32(car.lateralAccel, GRIP_LIMIT);
  // Below the grip limit the pull back into the slot grows with the drift.
  if (b0 <= 0 && f < 0) f = mul32(f, a0) / FLY_OFF_DRIFT;
  const float halfFrame = rate * 2.0f;
  car.drift = wrapAdd32(car.drift, perFrame(car.driftRate, halfFrame));
  car.driftRate = wrapAdd32(car.driftRate, perFrame(f, halfFrame));
  if (b0 > 0 && car.driftRate < 0) car.driftRate = mul32(car.driftRate, a0) / FLY_OFF_DRIFT;
  if (car.drift <= 0) {
    car.drift = 0;
    car.driftRate = 0;
  }
}

void twoDriftSubSteps(int16_t lane, bool inArc, int32_t radius) {
  if (!driving(lane)) return;
  Car& car = race.cars[lane];
  driftSubStep(car, inArc, radius);
  driftSubStep(car, inArc, radius);
}

// The table's last part leads back to part 1.
void enterNextPart(Car& car) {
  car.partIndex = static_cast<int16_t>(car.partIndex + 1);
  if (track.parts[car.partIndex].kind == 'E') car.partIndex = 1;
  car.inCurve = track.parts[car.partIndex].straightLength < 1 ? 1 : 0;
}

}  // namespace

int32_t laneRadius(int16_t lane, int16_t partIndex) { return track.parts[partIndex].radius[LANE_SIDE[lane] + 1]; }

void advanceCar(int16_t lane) {
  Car& car = race.cars[lane];
  int32_t carry = 0;
  bool enteredStraight = false;
  if (car.inCurve == 0) {
    const TrackPart& part = track.parts[car.partIndex];
    const int32_t old = car.position;
    car.position = wrapAdd32(car.position, perFrame(car.speed, race.framesPerSecond));
    crossStartLine(lane, old, car.position);
    clampDrift(car);
    twoDriftSubSteps(lane, false, 0);
    if (car.position >= part.straightLength) {
      carry = wrapSub32(car.position, part.straightLength);
      car.position = 0;
      if (part.arcAngle == 0) {
        // No arc to run through: straight on to the next part. (The original
        // spent a frame in the empty arc, with its lateral acceleration and,
        // on class 0, a negative radius that ran the car backwards.)
        enterNextPart(car);
        enteredStraight = car.inCurve == 0;
      } else {
        car.inCurve = 1;
        // An arc turning the other way than the last one puts the car back into its slot.
        if ((part.turn == 'R' && car.turnSign == 1) || (part.turn != 'R' && car.turnSign == -1)) car.drift = 0;
      }
    }
  } else {
    const TrackPart& part = track.parts[car.partIndex];
    const int32_t radius = laneRadius(lane, car.partIndex);
    car.position = wrapAdd32(car.position, truncToInt32(static_cast<double>(car.speed) / race.framesPerSecond *
                                                        DEGREES_PER_RADIAN / arcDivisor(car.drift, radius)));
    clampDrift(car);
    twoDriftSubSteps(lane, true, radius);
    car.turnSign = part.turn == 'R' ? -1 : 1;
    if (car.position >= part.arcAngle) {
      // The rest of the angle turned back into millimetres.
      carry = mul32(wrapSub32(car.position, part.arcAngle), arcDivisor(car.drift, radius)) / DEGREES_PER_RADIAN;
      car.position = 0;
      enterNextPart(car);
      enteredStraight = car.inCurve == 0;
    }
  }
  if (carry != 0) {
    if (car.inCurve == 0)
      car.position = wrapAdd32(car.position, carry);
    else
      car.position = wrapAdd32(
          car.position, mul32(carry, DEGREES_PER_RADIAN) / arcDivisor(car.drift, laneRadius(lane, car.partIndex)));
  }
  // A carry may bring the car onto the start part's straight already at or
  // past the counting point; the original tested only moves along the
  // straight and lost that lap. The entry counts as a move from just before
  // the straight's start.
  if (enteredStraight) crossStartLine(lane, -1, car.position);
  if (car.lateralAccel / DRIFT_FLOOR_DIVISOR > car.drift) car.drift = car.lateralAccel / DRIFT_FLOOR_DIVISOR;
}

void driveCar(int16_t lane) {
  Car& car = race.cars[lane];
  int32_t acc;
  switch (car.level) {
    case 2: acc = FAST_ACCEL; break;
    case 1: acc = SLOW_ACCEL; break;
    case -1: acc = -FAST_ACCEL; break;
    default: acc = car.speed > COAST_LOW_SPEED && car.speed < COAST_HIGH_SPEED ? COAST_ACCEL : -FAST_ACCEL; break;
  }
  acc = wrapSub32(acc, mul32(car.drift, FAST_ACCEL) / DRIFT_LOSS_DIVISOR);
  const int32_t resistance = mul32(mul32(car.speed, FAST_ACCEL) / TOP_SPEED, car.speed) / TOP_SPEED;
  car.speed = wrapSub32(car.speed, perFrame(resistance, race.framesPerSecond));
  car.speed = wrapAdd32(car.speed, perFrame(acc, race.framesPerSecond));
  if (car.speed < 0) car.speed = 0;
  if (car.drift > FLY_OFF_DRIFT && car.speed > 0) {
    car.level = 0;
    car.speed = 0;
    race.startTime[lane] =
        wrapAdd32(race.lastSecond, FLY_OFF_WAIT_SECONDS + (isRunning() ? FLY_OFF_RACE_PENALTY_SECONDS : 0));
    showLaneMessage("-Warten-", LANE_TEXT_WAIT, lane, 0);
    if (race.secondCount > 3 && !isComputerLane(lane)) conPutc(BELL);
  }
}

void giveStartSignal(int16_t lane) {
  showLaneMessage("FAHREN", LANE_TEXT_GO, lane, 0);
  race.cars[lane].drift = 0;
  race.cars[lane].level = 0;
}
