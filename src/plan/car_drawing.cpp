/*
 * Draws each lane's car on the plan as one thick XOR line and takes it away by drawing the same
 * line again. The straight and curve functions turn a position into rear and front points in plan
 * millimetres, and both hand these to drawCarSegment, which decides whether the car is visible,
 * maps it to pixels and records the result in the lane's image. eraseCar replays that record, so
 * it has to run before the lane's next drawing overwrites it.
 */
#include "plan/car_drawing.h"

#include "plan/car_glide.h"
#include "plan/display_info.h"
#include "plan/display_setup.h"
#include "plan/graphics.h"
#include "plan/plan_coords.h"
#include "support/int_math.h"

CarDrawing carDrawing;

namespace {

constexpr double DRIFT_SWING = 1.3;           // sideways mm of the rear end per mm of drift
constexpr int32_t LONG_CAR_HALF_LENGTH = 70;  // lane 0 on a straight in a two-colour mode

int16_t slotOf(int16_t laneSide) { return laneSide == 1 ? 0 : 1; }

CarImage& imageOf(int16_t laneSide) { return carDrawing.images[slotOf(laneSide)]; }

void beginCarLine(int16_t colour) {
  setwritemode(WRITE_XOR);
  useColour(colour);
  setlinestyle(LINE_SOLID, 0, THICKNESS_THICK);
}

}  // namespace

// Draws nothing: a car line still on the screen stays there, and with shown cleared a later
// eraseCar will not remove it.
void resetCarDrawing() {
  carDrawing = CarDrawing{};
  for (int16_t slot = 0; slot < 2; ++slot) {
    glideCarErased(slot);
    glideCarPlaced(slot);
  }
}

// Compares the two products of a cross product. With a = (0,0), b = (0,10) and p = (5,0) it tests
// 50 > 0 and gives 1; a point on the line gives 0.
int16_t sideOfLine(PlanPoint a, PlanPoint b, PlanPoint p) {
  return mul32(wrapSub32(p.x, a.x), wrapSub32(b.y, a.y)) > mul32(wrapSub32(b.x, a.x), wrapSub32(p.y, a.y)) ? 1 : 0;
}

void eraseCar(int16_t laneSide) {
  CarImage& image = imageOf(laneSide);
  beginCarLine(image.colour);
  // XOR over a line that is not there would paint one, so a hidden or already erased car is
  // skipped.
  if (image.shown) {
    line(image.rearPixel[0], image.rearPixel[1], image.frontPixel[0], image.frontPixel[1]);
    glideCarErased(slotOf(laneSide));
  }
  image.shown = false;
}

void drawCarSegment(PlanPoint rear, PlanPoint front, int16_t colour, int16_t laneSide, bool coveredPart) {
  const PlanPoint middle = {wrapAdd32(rear.x, front.x) / 2, wrapAdd32(rear.y, front.y) / 2};
  CarImage& image = imageOf(laneSide);
  setwritemode(WRITE_XOR);
  image.colour = colour;
  useColour(colour);
  setlinestyle(LINE_SOLID, 0, THICKNESS_THICK);
  const int16_t u = sideOfLine(track.coverEdge[0].from, track.coverEdge[0].to, middle);
  // The edges run the same way, so differing results put the middle between them. The middle
  // decides for the whole line: a car is never shown in part.
  const int16_t v = sideOfLine(track.coverEdge[1].from, track.coverEdge[1].to, middle);
  // Between the two edges of the band a car on a covered part runs under it.
  image.shown = u == v || !coveredPart;
  // The old pixels stay in the image here, but shown is false, so eraseCar ignores them.
  if (!image.shown) return;
  // Only 16 bits of a coordinate reach the map, as on the plan itself.
  image.rearPixel[0] = planToScreenX(static_cast<int16_t>(rear.x));
  image.rearPixel[1] = planToScreenY(static_cast<int16_t>(rear.y));
  image.frontPixel[0] = planToScreenX(static_cast<int16_t>(front.x));
  image.frontPixel[1] = planToScreenY(static_cast<int16_t>(front.y));
  line(image.rearPixel[0], image.rearPixel[1], image.frontPixel[0], image.frontPixel[1]);
  glideCarDrawn(slotOf(laneSide), image.rearPixel[0], image.rearPixel[1], image.frontPixel[0], image.frontPixel[1]);
}

void drawCarOnStraight(int16_t partIndex, int32_t position, int32_t drift, int16_t turnSign, int16_t laneSide,
                       int16_t colour) {
  const TrackPart& part = track.parts[partIndex];
  carDrawing.halfLength = displayInfo.monoRule && laneSide == 1 ? LONG_CAR_HALF_LENGTH : CAR_HALF_LENGTH;
  const double length = carDrawing.halfLength;
  // The table values pass through single precision, as the drawing held them.
  const float c = static_cast<float>(cosDeg(part.startHeading));
  const float sn = static_cast<float>(sinDeg(part.startHeading));
  // Unit normal from the part's centre line towards the lane: left of travel for lane side 1,
  // otherwise right. At heading 0 lane side 1 gets (0, 1).
  const float nx = laneSide == 1 ? -sn : sn;
  const float ny = laneSide == 1 ? c : -c;
  const PlanPoint centre = {
      truncToInt32(position * static_cast<double>(c) + part.startX + LANE_OFFSET * static_cast<double>(nx)),
      truncToInt32(position * static_cast<double>(sn) + part.startY + LANE_OFFSET * static_cast<double>(ny))};
  PlanPoint rear = {truncToInt32(centre.x - length * c), truncToInt32(centre.y - length * sn)};
  const PlanPoint front = {truncToInt32(centre.x + length * c), truncToInt32(centre.y + length * sn)};
  // The rear swings to the outside of the last arc the car passed.
  const double swing = drift * DRIFT_SWING;
  const PlanPoint shift = {truncToInt32(swing * nx), truncToInt32(swing * ny)};
  // The normal flips with the lane, so the sign must flip too. At heading 0, drift 10 and turnSign
  // 1, the rear moves 13 mm down in either lane; the front stays put.
  if (turnSign == laneSide) {
    rear = {wrapSub32(rear.x, shift.x), wrapSub32(rear.y, shift.y)};
  } else {
    rear = {wrapAdd32(rear.x, shift.x), wrapAdd32(rear.y, shift.y)};
  }
  drawCarSegment(rear, front, colour, laneSide, part.coverFlag == 'J');
}

void drawCarOnCurve(int16_t partIndex, int32_t position, int32_t drift, int16_t laneSide, int16_t colour) {
  useColour(colour);
  const TrackPart& part = track.parts[partIndex];
  // Lane sides -1 and 1 select entries 0 and 2.
  const int32_t radius = part.radius[1 + laneSide];
  const bool right = part.turn == 'R';
  // Heading sums use the low 16 bits, like every heading.
  const int16_t travel = static_cast<int16_t>(right ? part.startHeading - position : part.startHeading + position);
  const int16_t toCentre = right ? -90 : 90;
  // Polar angle of the car seen from the arc's centre, opposite to the direction towards it. A
  // right turn from heading 90, 30 degrees in, gives travel 60 and around 150.
  const int16_t around = static_cast<int16_t>(travel - toCentre);
  const float pc = static_cast<float>(cosDeg(around));
  const float ps = static_cast<float>(sinDeg(around));
  const PlanPoint centre = {truncToInt32(radius * static_cast<double>(pc) + part.arcCentreX),
                            truncToInt32(radius * static_cast<double>(ps) + part.arcCentreY)};
  const float ch = static_cast<float>(cosDeg(travel));
  const float sh = static_cast<float>(sinDeg(travel));
  // Left by the latest straight drawing of either lane, or by the reset.
  const double length = carDrawing.halfLength;
  PlanPoint rear = {truncToInt32(centre.x - length * ch), truncToInt32(centre.y - length * sh)};
  const PlanPoint front = {truncToInt32(centre.x + length * ch), truncToInt32(centre.y + length * sh)};
  // The rear swings away from the arc's centre.
  const double swing = drift * DRIFT_SWING;
  if (right) {
    rear = {wrapSub32(rear.x, truncToInt32(swing * sh)), wrapAdd32(rear.y, truncToInt32(swing * ch))};
  } else {
    rear = {wrapAdd32(rear.x, truncToInt32(swing * sh)), wrapSub32(rear.y, truncToInt32(swing * ch))};
  }
  drawCarSegment(rear, front, colour, laneSide, part.coverFlag == 'J');
}
