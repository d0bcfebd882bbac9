// The cars on the plan: one thick line per car along its lane, drawn and
// erased in XOR mode so that a second draw restores the plan beneath.
#pragma once

#include <cstdint>

#include "track/track.h"

// What one lane's car line looks like on the screen, so that exactly that
// line can be drawn again to erase it.
struct CarImage {
  bool shown;
  int16_t colour;        // before the colour rule
  int16_t rearPixel[2];  // column, row relative to the plan viewport
  int16_t frontPixel[2];
};

constexpr int32_t CAR_HALF_LENGTH = 50;  // mm

struct CarDrawing {
  // Half the drawn car length, mm; set by every straight drawing, read by
  // the curve drawing and by the reset of the race.
  int32_t halfLength = CAR_HALF_LENGTH;
  CarImage images[2] = {};  // lane 0 (lane side +1) first
};

extern CarDrawing carDrawing;

// Both images cleared and the car length back to its start value.
void resetCarDrawing();

void eraseCar(int16_t laneSide);
// position in mm along the part's straight section.
void drawCarOnStraight(int16_t partIndex, int32_t position, int32_t drift, int16_t turnSign, int16_t laneSide,
                       int16_t colour);
// position in whole degrees into the part's arc.
void drawCarOnCurve(int16_t partIndex, int32_t position, int32_t drift, int16_t laneSide, int16_t colour);
void drawCarSegment(PlanPoint rear, PlanPoint front, int16_t colour, int16_t laneSide, bool coveredPart);

// 1 when p lies strictly to the right of the directed line a -> b (y up).
int16_t sideOfLine(PlanPoint a, PlanPoint b, PlanPoint p);
