// The emulated 80 x 25 text screen: how writing moves the cursor, wraps and
// scrolls, the two clears, the 640 x 400 picture, and how it takes turns
// with the graphics modes behind one presenter.
#include "raster/text_screen.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "plan/graphics.h"
#include "raster/font8x8.h"
#include "raster/screen.h"

namespace {

// Drives the text screen with console bytes and checks it at three levels: the cells and cursor,
// the scrollable view over kept lines, and the rendered 640 x 400 picture. Cells feed the view,
// and the view feeds the picture, so the later tests build on the behaviour the earlier ones pin
// down. The screen is one global state shared by the tests, hence the reset at the start of each
// test that reads its contents. The last tests open the presenter and check who owns the
// framebuffer as graphics modes open and close.
std::string trimmedRow(int row) {
  std::string line = textScreenRow(row);
  line.erase(line.find_last_not_of(' ') + 1);
  return line;
}

std::string repeat(char c, int n) { return std::string(static_cast<size_t>(n), c); }

// One write and the state it must leave. Cursor positions count from 0, so row 24 is the bottom
// row.
struct WriteCase {
  const char* name;
  std::string bytes;
  int cursorRow;
  int cursorColumn;
  // Expected rows from the top, trailing blanks cut; rows below are blank.
  std::vector<std::string> rows;
};
void PrintTo(const WriteCase& c, std::ostream* out) { *out << c.name; }

class TextScreenWrites : public ::testing::TestWithParam<WriteCase> {
 protected:
  void SetUp() override { textScreenReset(); }
};

TEST_P(TextScreenWrites, CellsAndCursorAsTheConsoleLeavesThem) {
  const WriteCase& c = GetParam();
  // The length is passed on its own, so the bytes are not cut at a terminator.
  textScreenWrite(c.bytes.data(), c.bytes.size());
  EXPECT_EQ(textScreenCursorRow(), c.cursorRow);
  EXPECT_EQ(textScreenCursorColumn(), c.cursorColumn);
  // All 25 rows are compared, so text left in a row the case does not list also fails.
  for (int row = 0; row < TEXT_ROWS; ++row) {
    const std::string want = row < static_cast<int>(c.rows.size()) ? c.rows[static_cast<size_t>(row)] : "";
    EXPECT_EQ(trimmedRow(row), want) << "row " << row;
  }
}

// Each line ends in a break, so the cursor finishes at the start of the row after the last one.
std::string numberedLines(int from, int to) {
  std::string s;
  for (int i = from; i <= to; ++i) s += "line " + std::to_string(i) + "\n";
  return s;
}

std::vector<std::string> numberedRows(int from, int to) {
  std::vector<std::string> rows;
  for (int i = from; i <= to; ++i) rows.push_back("line " + std::to_string(i));
  return rows;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextScreenWrites,
    ::testing::Values(
        WriteCase{"LineBreaksStartAtTheFirstColumn", "\n\nab\ncd", 3, 2, {"", "", "ab", "cd"}},
        WriteCase{"CarriageReturnOverwritesTheLine", "abcdef\rXY", 0, 2, {"XYcdef"}},
        WriteCase{"BackspaceStopsAtTheFirstColumn", "ab\b\b\b\bZ", 0, 1, {"Zb"}},
        WriteCase{"TabGoesToTheNextMultipleOfEight", "a\tb\t\tc", 0, 25, {"a       b               c"}},
        WriteCase{"BellDrawsNothing", "a\ab", 0, 2, {"ab"}},
        WriteCase{"ControlCodesAreGlyphs", std::string("\x01\x02\x1b", 3), 0, 3, {"\x01\x02\x1b"}},
        WriteCase{"ALineOfEightyWrapsAtOnce", repeat('x', 80), 1, 0, {repeat('x', 80)}},
        WriteCase{"EightyAndALineBreakLeaveAnEmptyLine", repeat('x', 80) + "\nb", 2, 1, {repeat('x', 80), "", "b"}},
        WriteCase{"LongTextContinuesOnTheNextLine", repeat('y', 85), 1, 5, {repeat('y', 80), "yyyyy"}},
        WriteCase{"TwentyFiveLinesScrollByOne", numberedLines(1, 25), 24, 0, numberedRows(2, 25)},
        WriteCase{"ThirtyLinesKeepTheLastTwentyFour", numberedLines(1, 29) + "end", 24, 3,
                  [] {
                    auto rows = numberedRows(6, 29);
                    rows.push_back("end");
                    return rows;
                  }()},
        WriteCase{"HighBytesAreStoredAsTheyAre", "Ma\xE1stab K\x84stchen", 0, 16, {"Ma\xE1stab K\x84stchen"}}),
    [](const ::testing::TestParamInfo<WriteCase>& p) { return std::string(p.param.name); });

TEST(TextScreen, ClearToEndOfLineBlanksFromTheCursorAndKeepsIt) {
  textScreenReset();
  // The carriage return puts the cursor back to column 0 of the second row, and "sec" overwrites
  // its own first letters, leaving the cursor at column 3 with old text behind it.
  textScreenWriteText("first line\nsecond line\rsec");
  textScreenClearToEndOfLine();
  EXPECT_EQ(trimmedRow(0), "first line");
  EXPECT_EQ(trimmedRow(1), "sec");
  EXPECT_EQ(textScreenCursorRow(), 1);
  EXPECT_EQ(textScreenCursorColumn(), 3);
  // At the last column only that cell goes.
  textScreenWriteText("\n");
  // 79 characters leave the cursor in column 79; one more would wrap it to the next row.
  textScreenWriteText(repeat('z', 79).c_str());
  textScreenClearToEndOfLine();
  EXPECT_EQ(textScreenRow(2), repeat('z', 79) + " ");
  EXPECT_EQ(textScreenCursorColumn(), 79);
}

TEST(TextScreen, ClearBlanksEverythingAndHomesTheCursor) {
  textScreenReset();
  // Thirty lines also scroll the screen, so the clear starts from a full screen with the cursor on
  // the bottom row.
  textScreenWriteText(numberedLines(1, 30).c_str());
  textScreenClear();
  for (int row = 0; row < TEXT_ROWS; ++row) EXPECT_EQ(textScreenRow(row), repeat(' ', 80));
  EXPECT_EQ(textScreenCursorRow(), 0);
  EXPECT_EQ(textScreenCursorColumn(), 0);
  textScreenWriteText("again");
  EXPECT_EQ(trimmedRow(0), "again");
}

TEST(TextScreen, TextKeepsInnerBlankRowsAndDropsTheBlankBottom) {
  textScreenReset();
  textScreenWriteText("\none  \n\nthree\n\n");
  // Each row up to the last written one ends in a line break, and the blanks after "one" are cut.
  EXPECT_EQ(textScreenText(), "\none\n\nthree\n");
  EXPECT_EQ(textScreenCell(1, 0), 'o');
  // Positions outside the 80 x 25 cells read as blanks: row -1, column 80 and row 25 are each one
  // step past an edge.
  EXPECT_EQ(textScreenCell(-1, 0), ' ');
  EXPECT_EQ(textScreenCell(0, 80), ' ');
  EXPECT_EQ(textScreenCell(25, 0), ' ');
}

TEST(TextScreen, EveryChangeIsCounted) {
  textScreenReset();
  unsigned long before = textScreenGeneration();
  textScreenWriteText("a");
  EXPECT_NE(textScreenGeneration(), before);
  before = textScreenGeneration();
  // The cells right of "a" are blank already, yet the call counts as a change; the empty write at
  // the end does not.
  textScreenClearToEndOfLine();
  EXPECT_NE(textScreenGeneration(), before);
  before = textScreenGeneration();
  textScreenSetCursorVisible(false);
  EXPECT_NE(textScreenGeneration(), before);
  before = textScreenGeneration();
  textScreenWrite("", 0);
  EXPECT_EQ(textScreenGeneration(), before);
}

// --- What left the screen ------------------------------------------------------

std::vector<std::string> viewRows() {
  std::vector<std::string> rows;
  for (int row = 0; row < TEXT_ROWS; ++row) {
    // Reads the view, which moves with scrolling and the note, where trimmedRow reads the cells
    // themselves. An all-blank row trims to an empty string, because npos + 1 is 0.
    std::string line = textScreenViewRow(row);
    line.erase(line.find_last_not_of(' ') + 1);
    rows.push_back(line);
  }
  return rows;
}

// The rows from the top, the rest blank.
std::vector<std::string> padded(std::vector<std::string> rows) {
  // Fills up with empty strings to 25 rows. A longer list would be cut, so callers pass at most a
  // screenful.
  rows.resize(TEXT_ROWS);
  return rows;
}

// view lists all 25 rows, since it is compared as a whole; shorter pictures go through padded.
struct ScrollCase {
  const char* name;
  std::string written;  // '\f' stands for a clear of the screen
  const char* note;     // nullptr: none
  int scroll;           // lines back (negative: forward)
  int linesBack;        // where the view then stands
  std::vector<std::string> view;
};
void PrintTo(const ScrollCase& c, std::ostream* out) { *out << c.name; }

class TextScreenKeeps : public ::testing::TestWithParam<ScrollCase> {
 protected:
  void SetUp() override { textScreenReset(); }
};

TEST_P(TextScreenKeeps, WhatLeftTheScreenAndTheViewOfIt) {
  const ScrollCase& c = GetParam();
  size_t from = 0;
  // Writes the piece before each '\f' and then clears, so what stood on the screen at that moment
  // becomes kept lines. The piece after the last '\f' is written below and stays on the screen.
  for (size_t at = c.written.find('\f'); at != std::string::npos; at = c.written.find('\f', from)) {
    textScreenWrite(c.written.data() + from, at - from);
    textScreenClear();
    from = at + 1;
  }
  textScreenWrite(c.written.data() + from, c.written.size() - from);
  // Taken before the note and the scroll, so the last check shows that neither reaches the cells.
  const std::string cells = textScreenText();
  // The note comes before the scroll because it can add a line to the view, and with it one more
  // line to page back to.
  textScreenSetNote(c.note);
  textScreenScroll(c.scroll);
  EXPECT_EQ(textScreenLinesBack(), c.linesBack);
  EXPECT_EQ(viewRows(), c.view);
  EXPECT_EQ(textScreenText(), cells) << "the cells never change with the view";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextScreenKeeps,
    ::testing::Values(
        ScrollCase{"TheScreenItselfUntilScrolled", numberedLines(1, 30), nullptr, 0, 0, padded(numberedRows(7, 30))},
        ScrollCase{"LinesScrolledOffTheTopComeBack", numberedLines(1, 30), nullptr, 4, 4, numberedRows(3, 27)},
        ScrollCase{"BackNoFurtherThanTheOldestLine", numberedLines(1, 30), nullptr, 99, 6, numberedRows(1, 25)},
        ScrollCase{"ForwardNoFurtherThanTheScreen", numberedLines(1, 30), nullptr, -3, 0, padded(numberedRows(7, 30))},
        ScrollCase{"AClearKeepsTheRowsUpToTheLastWritten", "a\n\nb\n\n\n\fc", nullptr, 9, 3,
                   padded({"a", "", "b", "c"})},
        ScrollCase{"AClearedBlankScreenKeepsNothing", "\n\n\fc", nullptr, 9, 0, padded({"c"})},
        ScrollCase{"TheNoteOnTheLineBelowTheLastText", "one\n\ntwo\n", "press", 0, 0,
                   padded({"one", "", "two", "press"})},
        ScrollCase{"TheNoteBelowTextOnTheBottomRowMovesTheViewUp", numberedLines(1, 24) + "end", "press", 0, 0,
                   [] {
                     auto rows = numberedRows(2, 24);
                     rows.push_back("end");
                     rows.push_back("press");
                     return rows;
                   }()},
        ScrollCase{"ThatLineIsPagedBackToAsWell", numberedLines(1, 24) + "end", "press", 5, 1,
                   [] {
                     auto rows = numberedRows(1, 24);
                     rows.push_back("end");
                     return rows;
                   }()}),
    [](const ::testing::TestParamInfo<ScrollCase>& p) { return std::string(p.param.name); });

TEST(TextScreenKept, WritingShowsTheScreenAgainAndTheOldestLinesGoFirst) {
  textScreenReset();
  textScreenWriteText(numberedLines(1, 40).c_str());
  // Forty lines leave 16 above the screen, so five back is within reach.
  textScreenScroll(5);
  ASSERT_EQ(textScreenLinesBack(), 5);
  textScreenWriteText("x");
  EXPECT_EQ(textScreenLinesBack(), 0);
  textScreenReset();
  const int written = static_cast<int>(TEXT_KEPT_LINES) + 30;
  textScreenWriteText(numberedLines(1, written).c_str());
  EXPECT_EQ(textScreenKeptLines(), static_cast<int>(TEXT_KEPT_LINES));
  textScreenScroll(written);
  EXPECT_EQ(viewRows()[0], "line " + std::to_string(written - 24 - static_cast<int>(TEXT_KEPT_LINES) + 1));
}

// --- The picture -------------------------------------------------------------

int pixelAt(const Framebuffer& fb, int x, int y) { return fb.pixels[static_cast<size_t>(y) * fb.width + x]; }

// Whether the cell shows the glyph at double height: each glyph row on two
// pixel rows, lit pixels in the foreground colour, the rest background.
void expectCellShows(const Framebuffer& fb, int row, int column, unsigned char code, bool cursor) {
  const Glyph& g = glyphFor(code);
  for (int y = 0; y < TEXT_CELL_HEIGHT; ++y)
    for (int x = 0; x < TEXT_CELL_WIDTH; ++x) {
      // y / 2 maps two pixel rows to one glyph row, and the highest bit of a glyph row is its
      // leftmost pixel. The cursor fills the lowest two pixel rows, 14 and 15, over whatever the
      // glyph has there.
      const bool lit = (cursor && y >= TEXT_CELL_HEIGHT - 2) || (g.rows[y / 2] & (0x80 >> x)) != 0;
      ASSERT_EQ(pixelAt(fb, column * 8 + x, row * 16 + y), lit ? TEXT_FOREGROUND : TEXT_BACKGROUND)
          << "cell " << row << "," << column << " code " << int{code} << " pixel " << x << "," << y;
    }
}

TEST(TextScreenPicture, EveryCellIsItsGlyphAtDoubleHeightWithTheCursorBelow) {
  textScreenReset();
  // Every byte the font has, spread over the screen, and the cursor after them.
  std::string all;
  // 224 codes starting at row 1 fill two rows and 64 cells of a third, so nothing scrolls and the
  // cursor ends at row 3, column 64.
  for (int c = 32; c < 256; ++c) all += static_cast<char>(c);
  textScreenWriteText("Welche Bahn (1-9) ? \n");
  textScreenWrite(all.data(), all.size());
  Framebuffer fb;
  textScreenRender(fb);
  ASSERT_EQ(fb.width, 640);
  ASSERT_EQ(fb.height, 400);
  ASSERT_EQ(fb.pixels.size(), 640u * 400u);
  EXPECT_EQ(fb.maxColour, 15);
  for (int row = 0; row < TEXT_ROWS; ++row)
    for (int column = 0; column < TEXT_COLUMNS; ++column) {
      const bool cursor = row == textScreenCursorRow() && column == textScreenCursorColumn();
      expectCellShows(fb, row, column, textScreenCell(row, column), cursor);
      // A failed ASSERT in the helper returns from the helper alone; without this check each
      // remaining cell would be compared and could report too.
      if (HasFatalFailure()) return;
    }
  // The letters are really lit somewhere: 'W' at the top left.
  int lit = 0;
  // expectCellShows takes its glyphs from the same font as the renderer, so an all-blank font
  // would pass above. Counting lit pixels rules that out.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 8; ++x) lit += pixelAt(fb, x, y) == TEXT_FOREGROUND;
  EXPECT_GT(lit, 10);
}

TEST(TextScreenPicture, AHiddenCursorLeavesItsCellBlank) {
  textScreenReset();
  textScreenSetCursorVisible(false);
  Framebuffer fb;
  textScreenRender(fb);
  for (uint8_t p : fb.pixels) ASSERT_EQ(p, TEXT_BACKGROUND);
  textScreenSetCursorVisible(true);
  textScreenRender(fb);
  // The cursor is in the first cell, so x 0 to 7 on rows 14 and 15 light up. Row 13 and column 8
  // are the first pixels outside it.
  EXPECT_EQ(pixelAt(fb, 0, 15), TEXT_FOREGROUND);
  EXPECT_EQ(pixelAt(fb, 7, 14), TEXT_FOREGROUND);
  EXPECT_EQ(pixelAt(fb, 0, 13), TEXT_BACKGROUND);
  EXPECT_EQ(pixelAt(fb, 8, 15), TEXT_BACKGROUND);
}

TEST(TextScreenPicture, TheViewIsDrawnAndTheCursorOnlyOnTheScreenItself) {
  textScreenReset();
  textScreenWriteText(numberedLines(1, 27).c_str());
  textScreenScroll(2);
  Framebuffer scrolled;
  textScreenRender(scrolled);
  // The same rows written on a screen of their own, without a cursor.
  textScreenReset();
  textScreenWriteText(numberedLines(2, 25).c_str());
  textScreenWriteText("line 26");
  textScreenSetCursorVisible(false);
  Framebuffer written;
  textScreenRender(written);
  EXPECT_EQ(scrolled.pixels, written.pixels);
  // Scrolled back, the cursor stays with its row on the screen itself.
  textScreenReset();
  textScreenWriteText(numberedLines(1, 3).c_str());
  textScreenClear();
  textScreenWriteText("x");
  textScreenScroll(2);
  textScreenRender(scrolled);
  textScreenReset();
  textScreenWriteText("line 2\nline 3\nx");
  textScreenSetCursorVisible(false);
  textScreenRender(written);
  EXPECT_EQ(scrolled.pixels, written.pixels);
  // A note takes the cursor's place.
  textScreenReset();
  textScreenWriteText("a\n");
  textScreenSetNote("b");
  Framebuffer noted;
  textScreenRender(noted);
  // The cursor stands at row 1, column 0, exactly where the note begins, so the cell must hold a
  // plain 'b' without the two lit rows.
  expectCellShows(noted, 1, 0, 'b', false);
}

// --- Behind the presenter ----------------------------------------------------

class TextScreenPresented : public ::testing::Test {
 protected:
  void SetUp() override {
    screenUseHeadless(true);
    textScreenReset();
    std::string error;
    // A fatal failure in SetUp skips the test body, while TearDown still runs.
    ASSERT_TRUE(textScreenOpenPresenter(error)) << error;
  }
  void TearDown() override {
    // Graphics close while the presenter is still open, the order in which the text screen takes
    // the framebuffer back.
    closegraph();
    textScreenClosePresenter();
  }
};

TEST_F(TextScreenPresented, GraphicsTakeTheFramebufferAndGiveTheTextScreenBack) {
  textScreenWriteText("Welche Bahn (1-9) ? 1");
  textScreenShow();
  ASSERT_EQ(screenWidth(), 640);
  ASSERT_EQ(screenHeight(), 400);
  // Compared after closegraph, to show that at least one more frame was presented since.
  const long shown = screenFramesPresented();

  int driver = DRIVER_CGA;
  int mode = MODE_CGA_640x200;
  initgraph(&driver, &mode, "");
  ASSERT_EQ(graphresult(), GRAPH_OK);
  EXPECT_EQ(screenHeight(), 200);
  // Text written in graphics mode waits in the cells; the graphics stay.
  textScreenWriteText("\nFehler glen 3");
  // While graphics are open this call leaves the framebuffer alone: the height stays 200, not the
  // 400 of the text picture.
  textScreenShow();
  EXPECT_EQ(screenHeight(), 200);
  closegraph();

  EXPECT_TRUE(textScreenPresented());
  EXPECT_EQ(screenWidth(), 640);
  EXPECT_EQ(screenHeight(), 400);
  EXPECT_GT(screenFramesPresented(), shown);
  Framebuffer expected;
  // Rendered from the cells as they are now, so the picture must include the line written during
  // graphics as well as the cursor.
  textScreenRender(expected);
  for (int y = 0; y < 400; ++y)
    for (int x = 0; x < 640; ++x) ASSERT_EQ(screenPixel(x, y), expected.pixels[static_cast<size_t>(y) * 640 + x]);
  EXPECT_EQ(trimmedRow(1), "Fehler glen 3");
}

TEST_F(TextScreenPresented, ShownOverGraphicsEndsTheGraphicsMode) {
  int driver = DRIVER_VGA;
  int mode = MODE_VGA_640x480;
  initgraph(&driver, &mode, "");
  ASSERT_EQ(graphresult(), GRAPH_OK);
  textScreenWriteText("Fehler lesezahl");
  // Unlike textScreenShow, this replaces the graphics picture without a closegraph first, and
  // getmaxy then gives the last row of the 400-row text picture.
  textScreenShowOverGraphics();
  EXPECT_EQ(getmaxy(), 399);
  EXPECT_EQ(screenPixel(0, 15), TEXT_BACKGROUND);  // 'F' has no pixel in its first column's lowest rows
  int lit = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 8; ++x) lit += screenPixel(x, y) == TEXT_FOREGROUND;
  EXPECT_GT(lit, 5);
}

TEST(TextScreenPresenter, ClosedForGoodGraphicsCloseAsBefore) {
  screenUseHeadless(true);
  std::string error;
  ASSERT_TRUE(textScreenOpenPresenter(error)) << error;
  // With the presenter closed before graphics open, closegraph has no text screen to bring back,
  // so the height stays 480 instead of becoming 400.
  textScreenClosePresenter();
  EXPECT_FALSE(textScreenPresented());
  int driver = DRIVER_VGA;
  int mode = MODE_VGA_640x480;
  initgraph(&driver, &mode, "");
  ASSERT_EQ(graphresult(), GRAPH_OK);
  closegraph();
  // The last graphics picture stays readable, as without a text screen.
  EXPECT_EQ(screenHeight(), 480);
}

}  // namespace
