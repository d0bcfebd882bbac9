// How a curve band is cut into pieces of at most 15 degrees. Pieces are
// drawn and filled one by one because the flood fill of a whole curve could
// run around its ends.
#pragma once

#include <cstdint>

constexpr int16_t CURVE_PIECE_DEGREES = 15;

// The angles a piece spans, counter-clockwise from start to end.
struct CurvePieceSpan {
  int16_t start;
  int16_t end;
};

// Walks the arc from a0 over arc degrees, counter-clockwise for a left turn
// and clockwise for a right turn ('R'), and calls visit(a, p) for each
// piece: a is where the piece begins in the walking direction, p its angle.
// The walk runs in 32 bits so that it ends even for headings near the
// 16-bit limits; the angles handed on are 16-bit.
template <typename Visit>
void walkCurvePieces(int16_t a0, int16_t arc, char turn, Visit visit) {
  if (turn == 'R') {
    const int32_t last = static_cast<int32_t>(a0) - arc;
    for (int32_t a = a0; a > last; a -= CURVE_PIECE_DEGREES) {
      const int32_t p = (a - CURVE_PIECE_DEGREES > last) ? CURVE_PIECE_DEGREES : a - last;
      visit(static_cast<int16_t>(a), static_cast<int16_t>(p));
    }
  } else {
    const int32_t last = static_cast<int32_t>(a0) + arc;
    for (int32_t a = a0; a < last; a += CURVE_PIECE_DEGREES) {
      const int32_t p = (a + CURVE_PIECE_DEGREES < last) ? CURVE_PIECE_DEGREES : last - a;
      visit(static_cast<int16_t>(a), static_cast<int16_t>(p));
    }
  }
}

// The span of the piece that begins at a (walking direction) with angle p.
inline CurvePieceSpan curvePieceSpan(int16_t a, int16_t p, char turn) {
  if (turn == 'R') return {static_cast<int16_t>(a - p), a};
  return {a, static_cast<int16_t>(a + p)};
}
