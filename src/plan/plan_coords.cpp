#include "plan/plan_coords.h"

#include <cmath>

#include "plan/display_info.h"
#include "support/angles.h"

double cosTable[COS_TABLE_SIZE];

void initAngleTable() {
  for (int i = 0; i < COS_TABLE_SIZE; ++i) cosTable[i] = std::cos(radiansOf(i));
}

double cosDeg(int16_t n) {
  int32_t d = n;
  while (d >= 360) d -= 360;
  while (d < 0) d += 360;
  if (d >= 180) d = 360 - d;
  // 90 takes the negated table entry, a tiny negative value rather than +0;
  // the curve seeds and the cars were placed with exactly that.
  if (d < 90) return cosTable[d];
  return -cosTable[180 - d];
}

double sinDeg(int16_t n) {
  // The shift by 90 degrees wraps in 16 bits on purpose, like every heading sum.
  return cosDeg(static_cast<int16_t>(n - 90));
}

int16_t planToColumn(int32_t maxX, int16_t x) {
  const int32_t column = (static_cast<int32_t>(x) * (maxX + 1)) / PLAN_WIDTH;
  return static_cast<int16_t>(column);
}

int16_t planToRow(int32_t maxY, int16_t y) {
  const int16_t rowsUp = static_cast<int16_t>((static_cast<int32_t>(y) * (maxY + 1)) / PLAN_HEIGHT);
  // Deliberately a 16-bit subtraction: the result wraps like the row it becomes.
  return static_cast<int16_t>(static_cast<int16_t>(maxY) - rowsUp);
}

int16_t planToScreenX(int16_t x) { return planToColumn(displayInfo.maxX, x); }
int16_t planToScreenY(int16_t y) { return planToRow(displayInfo.maxY, y); }
