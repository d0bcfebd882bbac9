// Laps counted at the start line, the lap messages, and the measure of the
// frame rate that scales all motion.
#pragma once

#include <cstdint>

constexpr int16_t RACE_LAPS = 10;

// The start-line test for a move from oldPosition to newPosition (mm) on
// the straight of the lane's current part.
void crossStartLine(int16_t lane, int32_t oldPosition, int32_t newPosition);
// At a change of the wall-clock second, before frameCount is cleared and
// secondCount increased.
void measureFrameRate();
