// Degrees to radians, the one way every angle of the program is turned:
// pi multiplied first, then divided, so that every caller rounds alike.
#pragma once

#include <numbers>

constexpr double radiansOf(double degrees) { return degrees * std::numbers::pi / 180.0; }
