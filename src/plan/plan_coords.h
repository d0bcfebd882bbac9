// Plan millimetres and their map onto the pixels of the current viewport,
// and the cosines of whole degrees from a table.
#pragma once

#include <cstdint>

// The plan rectangle, in mm, that the whole screen shows.
constexpr int32_t PLAN_WIDTH = 6400;
constexpr int32_t PLAN_HEIGHT = 4800;

constexpr int COS_TABLE_SIZE = 91;
// cos of 0..90 degrees; filled once by initAngleTable.
extern double cosTable[COS_TABLE_SIZE];

void initAngleTable();

// Cosine and sine of n whole degrees, any n, taken from cosTable.
double cosDeg(int16_t n);
double sinDeg(int16_t n);

// Plan x (mm, to the right) to a pixel column, plan y (mm, upward) to a pixel
// row. Only 16 bits of a coordinate reach the map; results are 16-bit too.
int16_t planToScreenX(int16_t x);
int16_t planToScreenY(int16_t y);
// The same map for a screen whose largest column is maxX and largest row
// maxY; the two above use the open mode's.
int16_t planToColumn(int32_t maxX, int16_t x);
int16_t planToRow(int32_t maxY, int16_t y);
