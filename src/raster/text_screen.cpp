#include "raster/text_screen.h"

#include <algorithm>
#include <cstring>

#include "plan/graphics.h"
#include "raster/font8x8.h"
#include "raster/presenter.h"
#include "support/program_exit.h"

namespace {

constexpr unsigned char BLANK = ' ';
constexpr int TAB_STOP = 8;
constexpr int CURSOR_LINES = 2;  // the DOS underline cursor: the cell's two lowest pixel rows

struct TextScreen {
  unsigned char cells[TEXT_ROWS][TEXT_COLUMNS];
  int row = 0;
  int column = 0;
  bool cursorVisible = true;
  unsigned long generation = 1;
  unsigned long renderedGeneration = 0;  // what the framebuffer holds; 0: not the text screen
  bool presented = false;
  bool cleanupRegistered = false;
};

TextScreen screen = [] {
  TextScreen s;
  std::memset(s.cells, BLANK, sizeof s.cells);
  return s;
}();

void changed() { ++screen.generation; }

void blankRow(int row) { std::memset(screen.cells[row], BLANK, TEXT_COLUMNS); }

void lineFeed() {
  if (screen.row < TEXT_ROWS - 1) {
    ++screen.row;
    return;
  }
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
    case '\b':
      if (screen.column > 0) --screen.column;
      return;
    case '\a': return;  // the console beeps; the screen shows nothing
    case '\t': {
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
  if (++screen.column == TEXT_COLUMNS) {
    screen.column = 0;
    lineFeed();
  }
}

void drawCell(Framebuffer& fb, int row, int column) {
  const Glyph& glyph = glyphFor(screen.cells[row][column]);
  const bool cursorHere = screen.cursorVisible && row == screen.row && column == screen.column;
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
  changed();
}

void textScreenWrite(const char* bytes, size_t length) {
  if (bytes == nullptr || length == 0) return;
  for (size_t i = 0; i < length; ++i) put(static_cast<unsigned char>(bytes[i]));
  changed();
}

void textScreenWriteText(const char* text) {
  if (text != nullptr) textScreenWrite(text, std::strlen(text));
}

void textScreenClear() {
  std::memset(screen.cells, BLANK, sizeof screen.cells);
  screen.row = 0;
  screen.column = 0;
  changed();
}

void textScreenClearToEndOfLine() {
  std::memset(&screen.cells[screen.row][screen.column], BLANK, static_cast<size_t>(TEXT_COLUMNS - screen.column));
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

std::string textScreenText() {
  std::string all;
  std::string blankLines;
  for (int row = 0; row < TEXT_ROWS; ++row) {
    std::string line = textScreenRow(row);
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
  for (int row = 0; row < TEXT_ROWS; ++row)
    for (int column = 0; column < TEXT_COLUMNS; ++column) drawCell(fb, row, column);
  // Drawn whole; the window finds out which cells changed.
  fb.dirty = DirtyBox{0, 0, fb.width - 1, fb.height - 1};
}

namespace {

// The framebuffer becomes the text mode: VGA colours, the cells drawn.
void renderIntoGraphicsState() {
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
  renderIntoGraphicsState();
  if (!presenterOpen(error)) {
    screen.renderedGeneration = 0;
    return false;
  }
  screen.presented = true;
  if (!screen.cleanupRegistered) {
    // Closed with the display, before the report and the terminal.
    registerCleanup(EXIT_CLOSE_DISPLAY, closeAtExit);
    screen.cleanupRegistered = true;
  }
  presenterShow();
  return true;
}

bool textScreenPresented() { return screen.presented; }

void textScreenShow() {
  if (!screen.presented || gfx.open) return;
  if (screen.renderedGeneration != screen.generation || gfx.screen.width != TEXT_MODE_WIDTH ||
      gfx.screen.height != TEXT_MODE_HEIGHT)
    renderIntoGraphicsState();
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
  screen.presented = false;
  screen.renderedGeneration = 0;
  presenterClose();
}
