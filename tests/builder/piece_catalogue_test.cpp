// Piece mode: the catalogue file, the sums its pieces make, the steps from
// one sum to the next, and the pieces a layout needs, also from the
// catalogue that tavo ships.
#include "builder/piece_catalogue.h"

#include <gtest/gtest.h>

#include <string>

#include "builder/draft_figures.h"
#include "test_files.h"

namespace {

PieceCatalogue catalogueOf(const std::string& text) {
  PieceCatalogue catalogue{};
  std::string error;
  EXPECT_TRUE(parsePieceCatalogue(text, &catalogue, error)) << error;
  return catalogue;
}

const std::string SMALL = "straight 300\nstraight 100  # short\n\ncurve 2 45\ncurve 4 30\n";

TEST(PieceCatalogue, TheFileIsReadLineByLine) {
  const PieceCatalogue catalogue = catalogueOf(SMALL);
  ASSERT_EQ(catalogue.count, 4);
  EXPECT_EQ(catalogue.pieces[1].size, 100);
  EXPECT_EQ(catalogue.pieces[2].radiusClass, 2);
  // Written on another system: tabs, CR LF, no last line end.
  const PieceCatalogue other =
      catalogueOf("\tstraight\t300\r\nstraight 100\t# short\r\n\r\ncurve 2\t45 \r\ncurve 4 30");
  ASSERT_EQ(other.count, catalogue.count);
  for (int p = 0; p < catalogue.count; ++p) {
    EXPECT_EQ(other.pieces[p].radiusClass, catalogue.pieces[p].radiusClass) << p;
    EXPECT_EQ(other.pieces[p].size, catalogue.pieces[p].size) << p;
  }
  const struct {
    const char* text;
    const char* error;
  } faulty[] = {
      {"straight 300\nstraight\n", "line 2: "},
      {"curve 5 30\n", "line 1: "},
      {"curve 2 30 deg\n", "line 1: "},
      {"straight 300\r\ncurve 2\t30\tdeg\r\n", "line 2: "},
      {"straight 0\n", "line 1: "},
      {"straight 12345\n", "line 1: "},
      {"bend 2 30\n", "line 1: "},
      {"# nothing\n", "no pieces"},
  };
  for (const auto& c : faulty) {
    PieceCatalogue refused{};
    std::string error;
    EXPECT_FALSE(parsePieceCatalogue(c.text, &refused, error)) << c.text;
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << ": " << error;
  }
}

TEST(PieceCatalogue, SizesAreMadeOfTheFewestPieces) {
  const PieceCatalogue catalogue = catalogueOf(SMALL);
  int counts[MAX_PIECE_KINDS];
  ASSERT_TRUE(piecesFor(catalogue, 0, 700, counts));
  EXPECT_EQ(counts[0], 2);
  EXPECT_EQ(counts[1], 1);
  EXPECT_FALSE(piecesFor(catalogue, 0, 750, counts));
  ASSERT_TRUE(piecesFor(catalogue, 4, 90, counts));
  EXPECT_EQ(counts[3], 3);
  EXPECT_FALSE(piecesFor(catalogue, 3, 90, counts));  // no curves of class 3
  EXPECT_TRUE(piecesFor(catalogue, 3, 0, counts));    // nothing is made of none
}

TEST(PieceCatalogue, StepsGoFromOneSumToTheNext) {
  const PieceCatalogue catalogue = catalogueOf(SMALL);
  const struct {
    int16_t radiusClass, size;
    int step;
    int16_t next;
  } cases[] = {
      {0, 300, 1, 400}, {0, 300, 10, 400},    {0, 300, 100, 400}, {0, 300, 101, 500}, {0, 300, -1, 200},
      {0, 0, -10, 0},   {0, 9900, 100, 9900}, {0, 250, 1, 300},   {0, 250, -1, 200},  {2, 45, 10, 90},
      {2, 45, -1, 0},   {4, 360, 30, 360},    {3, 0, 10, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(nextPieceSize(catalogue, c.radiusClass, c.size, c.step), c.next)
        << c.radiusClass << " " << c.size << " by " << c.step;
  }
  const DraftPart curve{'M', 300, 'N', 4, 'L', 60};
  EXPECT_EQ(stepPieceField(catalogue, curve, FIELD_CLASS, -1, 3).radiusClass, 2);  // 3 has no curves
  EXPECT_EQ(stepPieceField(catalogue, curve, FIELD_CLASS, -1, 3).arcAngle, 45);    // 60 is no sum of 45s
  EXPECT_EQ(stepPieceField(catalogue, curve, FIELD_CLASS, 1, 3).radiusClass, 4);
  EXPECT_EQ(stepPieceField(catalogue, curve, FIELD_TURN, 1, 3).turn, 'R');
  EXPECT_EQ(newPiecePart(catalogue, false, 'L', 1).lengthOrRef, 300);
  EXPECT_EQ(newPiecePart(catalogue, true, 'R', 1).radiusClass, 4);  // class 1 has no curves
  EXPECT_EQ(newPiecePart(catalogue, true, 'R', 2).arcAngle, 45);
}

// An oval planned with the shipped catalogue: five standard straights and
// six curves of 30 degrees of class 4 a side.
TEST(PieceCatalogue, TheShippedCatalogueListsTheOvalsPieces) {
  const PieceCatalogue catalogue = catalogueOf(readFile(TAVO_SOURCE_DIR "/data/pieces.txt"));
  TrackDraft oval = emptyDraft();
  oval.partCount = 2;
  oval.parts[0] = oval.parts[1] = DraftPart{'M', 1750, 'N', 4, 'L', 180};
  const DraftFigures figures = measureDraft(oval, '1');
  EXPECT_TRUE(checksClean(figures)) << (figures.findingCount > 0 ? figures.findings[0].text : "");
  const PieceList list = piecesOfDraft(catalogue, oval, nullptr);
  EXPECT_EQ(list.firstUnbuildable, 0);
  EXPECT_EQ(pieceListText(catalogue, list), "10 x straight 350 mm, 12 x curve 4/30 deg");
  oval.parts[1].lengthOrRef = 1751;
  EXPECT_EQ(piecesOfDraft(catalogue, oval, nullptr).firstUnbuildable, 2);
  // A straight that the layout computes counts as the layout made it.
  oval.parts[1] = DraftPart{'A', 1, 'N', 4, 'L', 90};
  const int32_t laidOut[2] = {1750, 175};
  const PieceList computed = piecesOfDraft(catalogue, oval, laidOut);
  EXPECT_EQ(computed.firstUnbuildable, 0);
  EXPECT_EQ(pieceListText(catalogue, computed), "5 x straight 350 mm, 1 x straight 175 mm, 9 x curve 4/30 deg");
}

}  // namespace
