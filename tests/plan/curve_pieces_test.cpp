/*
 * Checks how walkCurvePieces cuts an arc into 15-degree pieces with the remainder last, and how
 * curvePieceSpan turns each piece into a pair of angles. Two helpers gather what the walk hands
 * its callback, one as spans and one as bare piece sizes. The tests compare these lists in order,
 * so the sequence of pieces counts as well as their sizes.
 */
#include "plan/curve_pieces.h"

#include <gtest/gtest.h>

#include <vector>

bool operator==(const CurvePieceSpan& a, const CurvePieceSpan& b) { return a.start == b.start && a.end == b.end; }
void PrintTo(const CurvePieceSpan& s, std::ostream* os) { *os << s.start << ".." << s.end; }

namespace {

std::vector<CurvePieceSpan> spans(int16_t a0, int16_t arc, char turn) {
  std::vector<CurvePieceSpan> result;
  walkCurvePieces(a0, arc, turn, [&](int16_t a, int16_t p) { result.push_back(curvePieceSpan(a, p, turn)); });
  return result;
}

std::vector<int16_t> pieceAngles(int16_t a0, int16_t arc, char turn) {
  std::vector<int16_t> result;
  walkCurvePieces(a0, arc, turn, [&](int16_t, int16_t p) { result.push_back(p); });
  return result;
}

TEST(CurvePieces, LeftTurnWalksCounterClockwise) {
  EXPECT_EQ(spans(0, 40, 'L'), (std::vector<CurvePieceSpan>{{0, 15}, {15, 30}, {30, 40}}));
}

TEST(CurvePieces, RightTurnWalksClockwise) {
  // Pieces come in walking order, yet each span runs upward: from 180 the first piece reaches 165
  // and reads {165, 180}.
  EXPECT_EQ(spans(180, 40, 'R'), (std::vector<CurvePieceSpan>{{165, 180}, {150, 165}, {140, 150}}));
}

TEST(CurvePieces, AnyLetterButRTurnsLeft) {
  EXPECT_EQ(spans(-90, 30, 'N'), (std::vector<CurvePieceSpan>{{-90, -75}, {-75, -60}}));
}

TEST(CurvePieces, LastPieceTakesTheRemainder) {
  EXPECT_EQ(pieceAngles(0, 93, 'L'), (std::vector<int16_t>{15, 15, 15, 15, 15, 15, 3}));
  EXPECT_EQ(pieceAngles(270, 93, 'R'), (std::vector<int16_t>{15, 15, 15, 15, 15, 15, 3}));
  EXPECT_EQ(pieceAngles(0, 180, 'L'), std::vector<int16_t>(12, 15));
  EXPECT_EQ(pieceAngles(10, 15, 'R'), std::vector<int16_t>{15});
  EXPECT_EQ(pieceAngles(10, 1, 'L'), std::vector<int16_t>{1});
}

TEST(CurvePieces, NoArcGivesNoPiece) {
  EXPECT_TRUE(spans(0, 0, 'L').empty());
  EXPECT_TRUE(spans(0, 0, 'R').empty());
  EXPECT_TRUE(spans(0, -20, 'L').empty());
}

TEST(CurvePieces, WalkEndsNearTheSixteenBitLimit) {
  // Headings are never reduced; the walk must still end where the arc ends.
  EXPECT_EQ(pieceAngles(32760, 20, 'L'), (std::vector<int16_t>{15, 5}));
  // -32760 - 15 = -32775 leaves the 16-bit range, yet the pieces must still add up to 20.
  EXPECT_EQ(pieceAngles(-32760, 20, 'R'), (std::vector<int16_t>{15, 5}));
}

}  // namespace
