#include "raster/text_screen.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <deque>

#include "plan/graphics.h"
#include "raster/font8x8.h"
#include "raster/presenter.h"
#include "support/program_exit.h"

namespace {

constexpr unsigned char BLANK = ' ';
constexpr int TAB_STOP = 8;
constexpr int CURSOR_LINES = 2;  // the DOS underline cursor: the cell's two lowest pixel rows

using TextLine = std::array<unsigned char, TEXT_COLUMNS>;

struct TextScreen {
  unsigned char cells[TEXT_ROWS][TEXT_COLUMNS];
  // What left the screen, oldest first: lines scrolled off the top, and the
  // written rows of a cleared screen.
  std::deque<TextLine> kept;
  int linesBack = 0;  // how far the view is scrolled back from the screen itself
  std::string note;   // shown on the line below the last text; empty: none
  int row = 0;
  int column = 0;
  bool cursorVisible = true;
  // Starts above renderedGeneration, so the cells count as not yet drawn.
  unsigned long generation = 1;
  unsigned long renderedGeneration = 0;  // what the framebuffer holds; 0: not the text screen
  bool presented = false;
  bool cleanupRegistered = false;
};

// The cells have no initialiser of their own, and an empty cell is a space rather than zero, so
// the grid is filled here.
TextScreen screen = [] {
  TextScreen s;
  std::memset(s.cells, BLANK, sizeof s.cells);
  return s;
}();

void changed() { ++screen.generation; }

// Writing shows the screen itself again.
void written() {
  screen.linesBack = 0;
  changed();
}

void keepLine(const unsigned char* row) {
  TextLine line;
  std::memcpy(line.data(), row, TEXT_COLUMNS);
  screen.kept.push_back(line);
  if (screen.kept.size() > TEXT_KEPT_LINES) screen.kept.pop_front();
}

bool blank(const unsigned char* row) {
  for (int column = 0; column < TEXT_COLUMNS; ++column)
    if (row[column] != BLANK) return false;
  return true;
}

// The last row with text on it, -1 for a blank screen.
int lastWrittenRow() {
  for (int row = TEXT_ROWS - 1; row >= 0; --row)
    if (!blank(screen.cells[row])) return row;
  return -1;
}

// Rows are kept before a clear wipes them: up to the last written one.
void keepScreen() {
  const int last = lastWrittenRow();
  for (int row = 0; row <= last; ++row) keepLine(screen.cells[row]);
}

// The view's lines, counted from the oldest kept line: the kept lines, the
// screen's rows, and the note on the line below the last text; the screen
// itself shows the lines up to viewEnd(0).
int contentLines() {
  const int kept = static_cast<int>(screen.kept.size());
  if (screen.note.empty()) return kept + TEXT_ROWS;
  // The note needs a row of its own below the text: only when the text
  // reaches the last row does the view move up a line for it.
  return kept + std::max(TEXT_ROWS, lastWrittenRow() + 2);
}

int maxLinesBack() { return std::max(0, contentLines() - TEXT_ROWS); }

// The bytes of view line `line` (see contentLines); blanks past the end.
const unsigned char* viewLine(int line) {
  static const TextLine blanks = [] {
    TextLine b;
    b.fill(BLANK);
    return b;
  }();
  static TextLine noteLine;
  const int kept = static_cast<int>(screen.kept.size());
  if (line < kept) return screen.kept[static_cast<size_t>(line)].data();
  const int row = line - kept;
  if (!screen.note.empty() && row == lastWrittenRow() + 1) {
    noteLine = blanks;
    std::memcpy(noteLine.data(), screen.note.data(), std::min<size_t>(screen.note.size(), TEXT_COLUMNS));
    return noteLine.data();
  }
  if (row < TEXT_ROWS) return screen.cells[row];
  return blanks.data();
}

void blankRow(int row) { std::memset(screen.cells[row], BLANK, TEXT_COLUMNS); }

void lineFeed() {
  if (screen.row < TEXT_ROWS - 1) {
    ++screen.row;
    return;
  }
  keepLine(screen.cells[0]);
  std::memmove(screen.cells[0], screen.cells[1], sizeof screen.cells - TEXT_COLUMNS);
  blankRow(TEXT_ROWS - 1);
}

void put(unsigned char byte) {
  switch (byte) {
    case '\n':
      screen.column = 0;
      lineFeed();
      return;
    case '\r': screen.column = 0; return;
    // Moves the cursor without erasing, and does not go back to the previous row.
    case '\b':
      if (screen.column > 0) --screen.column;
      return;
    case '\a': return;  // the console beeps; the screen shows nothing
    case '\t': {
      // The next multiple of 8, even from a tab stop: column 3 goes to 8, column 8 to 16. The
      // cells passed over are blanked.
      const int next = std::min(TEXT_COLUMNS, (screen.column / TAB_STOP + 1) * TAB_STOP);
      while (screen.column < next) screen.cells[screen.row][screen.column++] = BLANK;
      if (screen.column == TEXT_COLUMNS) {
        screen.column = 0;
        lineFeed();
      }
      return;
    }
    default: break;
  }
  screen.cells[screen.row][screen.column] = byte;
  // The wrap happens at once, not at the next character, so a full row followed by '\n' leaves an
  // empty row below it.
  if (++screen.column == TEXT_COLUMNS) {
    screen.column = 0;
    lineFeed();
  }
}

// Draws the byte into the cell at (row, column) of the picture.
void drawCell(Framebuffer& fb, int row, int column, unsigned char byte, bool cursorHere) {
  const Glyph& glyph = glyphFor(byte);
  for (int y = 0; y < TEXT_CELL_HEIGHT; ++y) {
    const uint8_t bits = cursorHere && y >= TEXT_CELL_HEIGHT - CURSOR_LINES ? 0xFF : glyph.rows[y / 2];
    uint8_t* out = &fb.pixels[static_cast<size_t>(row * TEXT_CELL_HEIGHT + y) * fb.width +
                              static_cast<size_t>(column * TEXT_CELL_WIDTH)];
    for (int x = 0; x < TEXT_CELL_WIDTH; ++x) out[x] = (bits & (0x80 >> x)) != 0 ? TEXT_FOREGROUND : TEXT_BACKGROUND;
  }
}

void closeAtExit() { textScreenClosePresenter(); }

}  // namespace

void textScreenReset() {
  std::memset(screen.cells, BLANK, sizeof screen.cells);
  screen.row = 0;
  screen.column = 0;
  screen.cursorVisible = true;
  screen.kept.clear();
  screen.note.clear();
  written();
}

void textScreenWrite(const char* bytes, size_t length) {
  if (bytes == nullptr || length == 0) return;
  for (size_t i = 0; i < length; ++i) put(static_cast<unsigned char>(bytes[i]));
  written();
}

void textScreenWriteText(const char* text) {
  if (text != nullptr) textScreenWrite(text, std::strlen(text));
}

void textScreenClear() {
  keepScreen();
  std::memset(screen.cells, BLANK, sizeof screen.cells);
  screen.row = 0;
  screen.column = 0;
  written();
}

void textScreenClearToEndOfLine() {
  std::memset(&screen.cells[screen.row][screen.column], BLANK, static_cast<size_t>(TEXT_COLUMNS - screen.column));
  written();
}

void textScreenScroll(int lines) {
  const int back = std::clamp(screen.linesBack + lines, 0, maxLinesBack());
  if (back == screen.linesBack) return;
  screen.linesBack = back;
  changed();
}

int textScreenLinesBack() { return screen.linesBack; }

int textScreenKeptLines() { return static_cast<int>(screen.kept.size()); }

std::string textScreenViewRow(int row) {
  if (row < 0 || row >= TEXT_ROWS) return std::string(TEXT_COLUMNS, static_cast<char>(BLANK));
  const int first = contentLines() - TEXT_ROWS - screen.linesBack;
  return std::string(reinterpret_cast<const char*>(viewLine(first + row)), TEXT_COLUMNS);
}

void textScreenSetNote(const char* cp437) {
  const std::string note = cp437 != nullptr ? cp437 : "";
  if (note == screen.note) return;
  screen.note = note;
  screen.linesBack = 0;
  changed();
}

unsigned char textScreenCell(int row, int column) {
  if (row < 0 || row >= TEXT_ROWS || column < 0 || column >= TEXT_COLUMNS) return BLANK;
  return screen.cells[row][column];
}

std::string textScreenRow(int row) {
  if (row < 0 || row >= TEXT_ROWS) return std::string(TEXT_COLUMNS, static_cast<char>(BLANK));
  return std::string(reinterpret_cast<const char*>(screen.cells[row]), TEXT_COLUMNS);
}

// Trailing spaces and trailing empty rows are dropped. Empty rows are held back until a row with
// text follows, so "A", an empty row and "B" give "A\n\nB\n", and a blank screen gives "".
std::string textScreenText() {
  std::string all;
  std::string blankLines;
  for (int row = 0; row < TEXT_ROWS; ++row) {
    std::string line = textScreenRow(row);
    // On a blank row the search returns npos, and npos + 1 wraps to 0, so the whole line is
    // erased.
    line.erase(line.find_last_not_of(static_cast<char>(BLANK)) + 1);
    if (line.empty()) {
      blankLines += '\n';
      continue;
    }
    all += blankLines + line + '\n';
    blankLines.clear();
  }
  return all;
}

int textScreenCursorRow() { return screen.row; }
int textScreenCursorColumn() { return screen.column; }

void textScreenSetCursorVisible(bool visible) {
  if (screen.cursorVisible == visible) return;
  screen.cursorVisible = visible;
  changed();
}

unsigned long textScreenGeneration() { return screen.generation; }

void textScreenRender(Framebuffer& fb) {
  fb.width = TEXT_MODE_WIDTH;
  fb.height = TEXT_MODE_HEIGHT;
  fb.maxColour = 15;
  fb.pixels.assign(static_cast<size_t>(TEXT_MODE_WIDTH) * TEXT_MODE_HEIGHT, TEXT_BACKGROUND);
  // The cursor belongs to the screen itself; a note takes its place.
  const int first = contentLines() - TEXT_ROWS - screen.linesBack;
  const int cursorRow = static_cast<int>(screen.kept.size()) + screen.row - first;
  const bool cursorShown = screen.cursorVisible && screen.note.empty() && screen.linesBack == 0;
  for (int row = 0; row < TEXT_ROWS; ++row) {
    const unsigned char* line = viewLine(first + row);
    for (int column = 0; column < TEXT_COLUMNS; ++column)
      drawCell(fb, row, column, line[column], cursorShown && row == cursorRow && column == screen.column);
  }
  // Drawn whole; the window finds out which cells changed.
  fb.dirty = DirtyBox{0, 0, fb.width - 1, fb.height - 1};
}

namespace {

// The framebuffer becomes the text mode: VGA colours, the cells drawn.
void renderIntoGraphicsState() {
  // The pictures look up their colours by driver, so it has to change along with the pixels.
  gfx.driver = DRIVER_VGA;
  textScreenRender(gfx.screen);
  screen.renderedGeneration = screen.generation;
}

}  // namespace

bool textScreenOpenPresenter(std::string& error) {
  if (screen.presented) return true;
  if (gfx.open) {
    error = "a graphics mode is open";
    return false;
  }
  // Rendered before the presenter opens, so that it finds a framebuffer with the text mode's size
  // and contents.
  renderIntoGraphicsState();
  if (!presenterOpen(error)) {
    // Forgets the rendering, so a later show would draw the cells anew.
    screen.renderedGeneration = 0;
    return false;
  }
  // Set only after presenterOpen has succeeded, since that function reads the flag to decide
  // whether an open window can be kept.
  screen.presented = true;
  // The presenter may be opened and closed repeatedly, but the cleanup is registered once;
  // closeAtExit does nothing if the screen is already closed.
  if (!screen.cleanupRegistered) {
    // Closed with the display, before the report and the terminal.
    registerCleanup(EXIT_CLOSE_DISPLAY, closeAtExit);
    screen.cleanupRegistered = true;
  }
  presenterShow();
  return true;
}

bool textScreenPresented() { return screen.presented; }

void textScreenRefresh() {
  if (!screen.presented || gfx.open) return;
  if (screen.renderedGeneration != screen.generation || gfx.screen.width != TEXT_MODE_WIDTH ||
      gfx.screen.height != TEXT_MODE_HEIGHT)
    renderIntoGraphicsState();
}

void textScreenShow() {
  if (!screen.presented || gfx.open) return;
  textScreenRefresh();
  presenterShow();
}

void textScreenShowOverGraphics() {
  if (!screen.presented) return;
  // Closing graphics brings the text screen back (presenterClose below).
  if (gfx.open) closegraph();
  textScreenShow();
}

void textScreenClosePresenter() {
  if (!screen.presented) return;
  // Must be cleared before presenterClose, which would otherwise take this for the end of a
  // graphics mode, show the text again and leave the window open.
  screen.presented = false;
  screen.renderedGeneration = 0;
  presenterClose();
}
