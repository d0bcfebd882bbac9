#include "race/demo_driver.h"

#include "race/car_motion.h"
#include "race/race_arithmetic.h"
#include "race/race_data.h"
#include "support/int_math.h"
#include "track/track.h"

namespace {

// Every product, sum and quotient here is the 32-bit integer the original
// computed. On real tracks at real speeds none comes near the 32-bit range
// (v*v at 3900 mm/s is 15.2 million, a lane radius times 10000 at most 6.5
// million); on absurd data (a straight of millions of mm) the values wrap
// as they did there, defined instead of overflowing.

// Level 0 at these speeds decelerates by 2900 mm/s^2, so a braking distance
// is (v^2 - target^2) / 5800 mm.
int32_t brakingDistance(int32_t speedSquared, int32_t targetSquared) {
  return wrapSub32(speedSquared, targetSquared) / DRIVER_BRAKE_DIVISOR;
}

int16_t levelInArc(const TrackPart& part, const Car& car, int32_t radius, int32_t look, int32_t speedSquared,
                   int32_t vmaxSquared) {
  // The braking distance in degrees of this arc. A lane radius of 0 comes
  // only from data that was never laid out; it counts as 1 mm, as in the
  // car's own arc steps, instead of dividing by zero.
  look = div32(mul32(look, DEGREES_PER_RADIAN), radius != 0 ? radius : 1);
  const int32_t arcAngle = part.arcAngle;
  if (look != 0 && wrapAdd32(car.position, look) >= arcAngle) return 0;
  if (wrapSub32(arcAngle, car.position) < DRIVER_ARC_END_DEGREES) return 2;
  if (speedSquared >= vmaxSquared) return 0;
  if (mul32(2, speedSquared) >= vmaxSquared) return 1;
  return 2;
}

// Against a human who has completed 3 laps the computer drops its slow
// stretch before the braking point; in the demonstration it never does.
int32_t cautionMargin(int lane) {
  const int other = 1 - lane;
  if (race.laps[other] >= DRIVER_BOLD_AFTER_LAPS && race.computerDrives[other] == 0) return 0;
  return DRIVER_CAUTION_MARGIN;
}

}  // namespace

void chooseLevel(int lane) {
  Car& car = race.cars[lane];
  TrackPart& part = track.parts[car.partIndex];
  const int32_t radius = part.radius[LANE_SIDE[lane] + 1];
  const int32_t straight = part.straightLength;
  const int32_t speedSquared = mul32(car.speed, car.speed);

  // The square of the fastest speed through this lane's arc at the grip
  // limit, worked out once per part and lane.
  int32_t vmaxSquared = part.arcLimit[lane];
  if (vmaxSquared == 0) {
    vmaxSquared = mul32(radius, GRIP_LIMIT);
    part.arcLimit[lane] = vmaxSquared;
  }
  int32_t brake = brakingDistance(speedSquared, vmaxSquared);
  int32_t look = 0;
  if (part.exitLimit[lane] != 0) look = brakingDistance(speedSquared, part.exitLimit[lane]);

  if (car.inCurve != 0) {
    car.level = levelInArc(part, car, radius, look, speedSquared, vmaxSquared);
  } else {
    // Braking for the exit may go on through the arc, so the arc's length
    // on this lane counts against it.
    if (look != 0) look = wrapSub32(look, mul32(radius, part.arcAngle) / DEGREES_PER_RADIAN);
    if (look > brake) brake = look;
    if (wrapAdd32(car.position, brake) >= straight) {
      car.level = 0;
    } else {
      const int32_t margin = cautionMargin(lane);
      car.level = wrapSub32(straight, margin) > wrapAdd32(car.position, brake) ? 2 : 1;
    }
  }

  // Arrived too fast to brake within this straight: the part seen before
  // must be left no faster than the speed from which braking over this
  // straight just reaches this arc's limit. Only on the first decision on
  // a part; the very first decision of a lane writes into the spare entry 0,
  // which no car drives on.
  if (straight < brake && race.lastDemoPart[lane] != car.partIndex) {
    TrackPart& before = track.parts[race.lastDemoPart[lane]];
    before.exitLimit[lane] = wrapAdd32(mul32(straight, DRIVER_BRAKE_DIVISOR), vmaxSquared);
  }
  race.lastDemoPart[lane] = car.partIndex;
}
