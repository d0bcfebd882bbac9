/*
 * Keeps, for each of two car slots, the line now in the framebuffer and the lines at the two
 * latest frame ends, all in the one glide state. glideFrameEnded moves the lines back by a frame;
 * glideCompose then swaps a car's line for one in between by XOR, and glideUndo swaps it back. XOR
 * restores the picture only if the pixels were not overwritten meanwhile, so a composed picture
 * has to be undone before anything draws in copy mode.
 */
#include "raster/glide_lines.h"

#include <cmath>

#include "plan/car_glide.h"
#include "raster/graphics_state.h"

namespace {

constexpr int CARS = 2;

struct CarLine {
  bool shown = false;
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // relative to the viewport below
  int colour = 0;
  int thickness = THICKNESS_NORMAL;
  Viewport viewport;
};

struct GlidingCar {
  CarLine now;          // in the framebuffer now
  CarLine atFrameEnd;   // at the end of the latest race frame
  CarLine before;       // at the end of the race frame before it, when the car followed on
  bool placed = false;  // put back since the latest frame ended
  unsigned placings = 0;
  CarLine composed;  // drawn by the composed picture instead of now
  bool isComposed = false;
};

struct Glide {
  GlidingCar cars[CARS];
  GlideListener listener = nullptr;
};

Glide glide;

bool validSlot(int16_t slot) { return slot >= 0 && slot < CARS; }

// The end points are left out because they may differ; the rest must match, as a pose in between
// takes it all from the later line.
bool sameDrawing(const CarLine& a, const CarLine& b) {
  return a.colour == b.colour && a.thickness == b.thickness && a.viewport.left == b.viewport.left &&
         a.viewport.top == b.viewport.top && a.viewport.right == b.viewport.right &&
         a.viewport.bottom == b.viewport.bottom && a.viewport.clip == b.viewport.clip;
}

// Rounds to the nearest pixel, halves away from zero: from 10 to 13 at 0.5 is 11.5, so 12.
int between(int from, int to, double fraction) { return static_cast<int>(std::lround(from + (to - from) * fraction)); }

// The line in XOR, with the settings it was drawn with.
void xorLine(const CarLine& l) {
  const Viewport viewport = gfx.viewport;
  const int thickness = gfx.thickness;
  // drawLinePixels takes the origin, clip and thickness from gfx, so the line's own are put in for
  // the call and the caller's put back after it.
  gfx.viewport = l.viewport;
  gfx.thickness = l.thickness;
  drawLinePixels(l.x1, l.y1, l.x2, l.y2, l.colour, WRITE_XOR);
  gfx.viewport = viewport;
  gfx.thickness = thickness;
}

}  // namespace

void glideCarDrawn(int16_t slot, int x1, int y1, int x2, int y2) {
  if (!validSlot(slot)) return;
  // Copies the settings in force at the call, so it must come before they change from those the
  // line was drawn with.
  glide.cars[slot].now = {true, x1, y1, x2, y2, gfx.colour, gfx.thickness, gfx.viewport};
}

void glideCarErased(int16_t slot) {
  if (validSlot(slot)) glide.cars[slot].now.shown = false;
}

void glideCarPlaced(int16_t slot) {
  if (!validSlot(slot)) return;
  glide.cars[slot].placed = true;
  ++glide.cars[slot].placings;
}

void glideFrameEnded() {
  glideUndo();
  for (GlidingCar& car : glide.cars) {
    car.before = car.atFrameEnd;
    // Without this a car put back would glide across the screen from its old place. The next frame
    // end has a start point again.
    if (car.placed) car.before.shown = false;
    car.atFrameEnd = car.now;
    car.placed = false;
  }
}

bool glideHasMotion() {
  for (const GlidingCar& car : glide.cars) {
    const CarLine& a = car.before;
    const CarLine& b = car.atFrameEnd;
    if (a.shown && b.shown && car.now.shown && (a.x1 != b.x1 || a.y1 != b.y1 || a.x2 != b.x2 || a.y2 != b.y2))
      return true;
  }
  return false;
}

void glideCompose(double fraction) {
  if (!gfx.open) return;
  glideUndo();
  // fmax passes over a NaN, which therefore counts as 0.
  const double f = std::fmin(std::fmax(fraction, 0.0), 1.0);
  for (GlidingCar& car : glide.cars) {
    const CarLine& a = car.before;
    const CarLine& b = car.atFrameEnd;
    // Only the line the framebuffer holds is ever taken out of it.
    const CarLine& now = car.now;
    if (!a.shown || !b.shown || !now.shown || !sameDrawing(a, b) || !sameDrawing(b, now)) continue;
    // A car redrawn since the frame ended is no longer at b, so it is left where it is.
    if (now.x1 != b.x1 || now.y1 != b.y1 || now.x2 != b.x2 || now.y2 != b.y2) continue;
    CarLine at = b;
    at.x1 = between(a.x1, b.x1, f);
    at.y1 = between(a.y1, b.y1, f);
    at.x2 = between(a.x2, b.x2, f);
    at.y2 = between(a.y2, b.y2, f);
    if (at.x1 == now.x1 && at.y1 == now.y1 && at.x2 == now.x2 && at.y2 == now.y2) continue;
    xorLine(now);
    xorLine(at);
    car.composed = at;
    car.isComposed = true;
  }
}

void glideUndo() {
  for (GlidingCar& car : glide.cars) {
    if (!car.isComposed) continue;
    // Cleared even when the screen is closed, so a second call never XORs the lines in again.
    car.isComposed = false;
    if (!gfx.open) continue;
    xorLine(car.composed);
    xorLine(car.now);
  }
}

void glideForget() {
  // Has to come before the reset, which wipes the two lines the undo draws.
  glideUndo();
  for (GlidingCar& car : glide.cars) {
    // The count survives the reset and grows, so a listener sees that the next pose does not
    // follow on.
    const unsigned placings = car.placings + 1;
    car = GlidingCar{};
    car.placings = placings;
  }
}

void setGlideListener(GlideListener listener) { glide.listener = listener; }

void glideTellShown() {
  if (glide.listener == nullptr) return;
  GlidePose poses[CARS];
  for (int i = 0; i < CARS; ++i) {
    const GlidingCar& car = glide.cars[i];
    const CarLine& l = car.isComposed ? car.composed : car.now;
    poses[i] = {
        l.shown,     l.viewport.left + l.x1, l.viewport.top + l.y1, l.viewport.left + l.x2, l.viewport.top + l.y2,
        car.placings};
  }
  glide.listener(poses);
}
