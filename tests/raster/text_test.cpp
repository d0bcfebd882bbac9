// Text in the graphics screen's own 8 x 8 font.
#include <cstring>
#include <set>
#include <utility>

#include "graphics_fixture.h"
#include "raster/font8x8.h"
#include "raster/screen.h"

namespace {

// Tests the 8 x 8 font on two levels: the glyph bytes themselves, and text drawn on a headless VGA
// screen and read back pixel by pixel. For drawn text, litExtent scans the screen for one colour
// and returns the box around it, which is compared with the anchor; this works only while nothing
// else on the screen has that colour. If no pixel matches, the box keeps its start values, with
// left and top huge, right and bottom at -1 and lit at 0. Glyph shapes are packed into numbers so
// that a set can find two that are alike.
struct Extent {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1, lit = 0;
};

// The eight rows of a glyph packed into one number, to compare shapes.
uint64_t packedRows(const Glyph& g) {
  uint64_t packed = 0;
  // Eight shifts of eight bits fill the 64 bits exactly, so different glyphs cannot give the same
  // number.
  for (uint8_t row : g.rows) packed = (packed << 8) | row;
  return packed;
}

Extent litExtent(int colour) {
  Extent e;
  for (int y = 0; y < screenHeight(); ++y)
    for (int x = 0; x < screenWidth(); ++x)
      if (screenPixel(x, y) == colour) {
        e.left = std::min(e.left, x);
        e.right = std::max(e.right, x);
        e.top = std::min(e.top, y);
        e.bottom = std::max(e.bottom, y);
        ++e.lit;
      }
  return e;
}

TEST(Font, EveryCharacterTheProgramWritesHasAGlyphInsideItsCell) {
  std::vector<unsigned char> codes;
  for (int c = 33; c <= 126; ++c) codes.push_back(static_cast<unsigned char>(c));
  // The code page 437 bytes for ä, ö, ü, Ä, Ö, Ü and ß.
  for (unsigned char c : {0x84, 0x94, 0x81, 0x8E, 0x99, 0x9A, 0xE1}) codes.push_back(c);
  std::set<uint64_t> shapes;
  for (unsigned char c : codes) {
    const Glyph& g = glyphFor(c);
    int lit = 0;
    for (uint8_t row : g.rows) lit += __builtin_popcount(row);
    EXPECT_GT(lit, 0) << "blank glyph " << int{c};
    shapes.insert(packedRows(g));
  }
  // The set drops repeated shapes, so it is smaller than the list of 101 codes as soon as two
  // glyphs match.
  EXPECT_EQ(shapes.size(), codes.size()) << "two characters look the same";
  for (uint8_t row : glyphFor(' ').rows) EXPECT_EQ(row, 0);
  // The cell keeps a free column on the right for every letter.
  for (unsigned char c : codes)
    if (c != '_') {
      // Bit 0 is the rightmost column. The underscore is exempt from this rule.
      for (uint8_t row : glyphFor(c).rows) EXPECT_EQ(row & 1, 0) << int{c};
    }
}

TEST(Font, UmlautsAreTheirBaseLetterWithDots) {
  // The lower part of ü is the u, of ö the o, of ä the a.
  const std::pair<unsigned char, char> pairs[] = {{0x81, 'u'}, {0x94, 'o'}, {0x84, 'a'}};
  for (auto [umlaut, base] : pairs) {
    // Rows 0 and 1 are left out because the dots take the place of whatever the base letter has
    // there.
    for (int row = 2; row < 8; ++row)
      EXPECT_EQ(glyphFor(umlaut).rows[row], glyphFor(static_cast<unsigned char>(base)).rows[row]) << int{umlaut};
    EXPECT_NE(glyphFor(umlaut).rows[0], 0);
  }
}

TEST_F(HeadlessVga, TextHeightIsEightAndWidthEightPerCharacter) {
  EXPECT_EQ(textheight("H"), 8);
  EXPECT_EQ(textwidth("Rennbahn"), 64);
  EXPECT_EQ(textwidth(""), 0);
}

TEST_F(HeadlessVga, CentredTopTextSitsAroundItsAnchor) {
  setcolor(15);
  settextjustify(JUSTIFY_CENTRE, JUSTIFY_TOP);
  // The text starts at 319 - 16 / 2 = 311. An H lights columns 1 to 5 and rows 0 to 6 of its cell,
  // so the box runs from 312 to 319 + 5 = 324, and its bottom is 467, not 468.
  outtextxy(319, 461, "HH");  // 16 pixels wide, centred on column 319
  const Extent e = litExtent(15);
  EXPECT_EQ(e.top, 461);
  EXPECT_EQ(e.bottom, 461 + 6);
  EXPECT_EQ(e.left, 311 + 1);  // the glyph's first column is blank
  EXPECT_EQ(e.right, 311 + 8 + 5);
}

TEST_F(HeadlessVga, LeftTopTextStartsAtItsAnchor) {
  setcolor(15);
  settextjustify(JUSTIFY_LEFT, JUSTIFY_TOP);
  outtextxy(100, 50, "H");
  const Extent e = litExtent(15);
  EXPECT_EQ(e.left, 101);
  EXPECT_EQ(e.top, 50);
  // Two strokes of seven pixels and the three pixels of the crossbar between them make 17.
  EXPECT_EQ(e.lit, 7 * 2 + 3);
}

TEST_F(HeadlessVga, TextIgnoresXorAndLeavesTheBackgroundBetweenStrokes) {
  setfillstyle(FILL_SOLID, 2);
  bar(0, 0, 100, 20);
  setwritemode(WRITE_XOR);
  setcolor(15);
  outtextxy(10, 5, "H");
  // If the write mode applied to text, colour 15 over the bar's 2 would give 13, and the second
  // pass would turn it back to 2.
  outtextxy(10, 5, "H");
  EXPECT_EQ(screenPixel(11, 5), 15);  // copied twice, not cancelled
  EXPECT_EQ(screenPixel(12, 5), 2);   // between the strokes
}

TEST_F(HeadlessVga, BytesAboveTheAsciiRangeDrawTheirLetters) {
  setcolor(15);
  // Where char is signed this byte is negative, so it has to be taken as unsigned to reach the
  // glyph at 0x81.
  outtextxy(0, 0, "\x81");
  outtextxy(0, 20, "u");
  int differentRows = 0;
  for (int row = 0; row < 8; ++row)
    for (int x = 0; x < 8; ++x)
      if (row < 2) {
        // Counts differing pixels in the two rows of the dots; below them both letters must agree
        // exactly.
        differentRows += screenPixel(x, row) != screenPixel(x, 20 + row);
      } else {
        ASSERT_EQ(screenPixel(x, row), screenPixel(x, 20 + row));
      }
  EXPECT_GT(differentRows, 0);
}

TEST_F(HeadlessVga, TextIsClippedToTheViewport) {
  setviewport(100, 100, 119, 119, 1);
  setcolor(15);
  // Coordinates are relative to the viewport, so the text starts at 115, 115. It would reach x 146
  // and y 122, but only a corner of 5 x 5 pixels lies inside.
  outtextxy(15, 15, "MMMM");
  const Extent e = litExtent(15);
  EXPECT_GE(e.left, 115);
  EXPECT_LE(e.right, 119);
  EXPECT_LE(e.bottom, 119);
  // Needed because an empty box, with its huge left and its right and bottom of -1, would pass the
  // three checks above.
  EXPECT_GT(e.lit, 0);
}

TEST_F(HeadlessVga, MenuLineLooksAsReviewed) {
  setcolor(15);
  settextjustify(JUSTIFY_CENTRE, JUSTIFY_TOP);
  // Sixteen characters are 128 pixels wide, so centred on 80 they take columns 16 to 143.
  outtextxy(80, 2, "Men\x81 :  L oder R");
  expectMatchesGolden("menu_text_vga", 10, 0, 140, 12);
}

}  // namespace

TEST(Font, EveryCodePage437ByteHasItsOwnGlyph) {
  std::set<uint64_t> shapes;
  int drawn = 0;
  for (int c = 0; c < 256; ++c) {
    const auto code = static_cast<unsigned char>(c);
    const Glyph& g = glyphFor(code);
    int lit = 0;
    for (uint8_t row : g.rows) lit += __builtin_popcount(row);
    // The three blanks share one empty shape and would collide in the set, so they are skipped;
    // 256 - 3 leaves the 253 counted below.
    if (c == 0 || c == ' ' || c == 0xFF) {
      EXPECT_EQ(lit, 0) << "the blanks draw nothing: " << c;
      continue;
    }
    EXPECT_GT(lit, 0) << "blank glyph " << c;
    ++drawn;
    // The second member is false when the shape was already in the set, which names the later of
    // two equal glyphs.
    EXPECT_TRUE(shapes.insert(packedRows(g)).second) << "a second glyph looks like " << c;
  }
  EXPECT_EQ(drawn, 253);
}

TEST(Font, LinePiecesJoinTheirNeighbours) {
  // Each arm reaches the cell's edge on the lines the neighbour's arm uses:
  // single on column or row 3, double on 2 and 4.
  struct Arms {
    unsigned char code;
    // Lines per arm: 0 for no arm, 1 for single, 2 for double.
    int up, down, left, right;
  };
  const Arms pieces[] = {{0xB3, 1, 1, 0, 0}, {0xC4, 0, 0, 1, 1}, {0xC5, 1, 1, 1, 1}, {0xBA, 2, 2, 0, 0},
                         {0xCD, 0, 0, 2, 2}, {0xC9, 0, 2, 0, 2}, {0xBC, 2, 0, 2, 0}, {0xD8, 1, 1, 2, 2},
                         {0xD7, 2, 2, 1, 1}, {0xDA, 0, 1, 0, 1}, {0xD9, 1, 0, 1, 0}, {0xCE, 2, 2, 2, 2}};
  auto lit = [](const Glyph& g, int x, int y) { return (g.rows[y] & (0x80 >> x)) != 0; };
  for (const Arms& p : pieces) {
    const Glyph& g = glyphFor(p.code);
    auto edge = [&](int kind, bool vertical, int at) {
      const int single[] = {3};
      const int twin[] = {2, 4};
      for (int line = 0; line < 8; ++line) {
        // The whole edge is compared, so stray pixels fail too. For 0xC9 the bottom row must be
        // lit in columns 2 and 4 only, the right column in rows 2 and 4 only, and the top and left
        // edges must be dark.
        const bool expected = (kind == 1 && line == single[0]) || (kind == 2 && (line == twin[0] || line == twin[1]));
        // For a vertical arm the loop walks the columns of one row, for a horizontal arm the rows
        // of one column.
        const bool shown = vertical ? lit(g, line, at) : lit(g, at, line);
        EXPECT_EQ(shown, expected) << "piece " << int{p.code} << (vertical ? " column " : " row ") << line;
      }
    };
    edge(p.up, true, 0);
    edge(p.down, true, 7);
    edge(p.left, false, 0);
    edge(p.right, false, 7);
  }
}
