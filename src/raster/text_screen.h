// The emulated 80 x 25 text screen of the PC the program was written for:
// a buffer of code page 437 bytes with a cursor, written as the console
// writes (line breaks, wrapping at the right edge, scrolling at the bottom),
// drawn with our 8 x 8 font at double height as a 640 x 400 text mode into
// the indexed framebuffer, which the presenter shows 4:3 like any mode.
// Portable: the desktop window and the browser page show it alike.
#pragma once

#include <cstddef>
#include <string>

#include "raster/graphics_state.h"

constexpr int TEXT_COLUMNS = 80;
constexpr int TEXT_ROWS = 25;
constexpr int TEXT_CELL_WIDTH = 8;
constexpr int TEXT_CELL_HEIGHT = 16;                             // 8 x 8 glyphs, each row drawn twice
constexpr int TEXT_MODE_WIDTH = TEXT_COLUMNS * TEXT_CELL_WIDTH;  // 640
constexpr int TEXT_MODE_HEIGHT = TEXT_ROWS * TEXT_CELL_HEIGHT;   // 400
// The lines kept of what left the screen, oldest dropped first: more than
// a night of races writes.
constexpr size_t TEXT_KEPT_LINES = 10000;
// Light grey on black, the colours of the DOS prompt (palette indices).
constexpr int TEXT_FOREGROUND = 7;
constexpr int TEXT_BACKGROUND = 0;

// --- The cells -------------------------------------------------------------

// Blanks everywhere, the cursor at the top left.
void textScreenReset();

// Writes code page 437 bytes at the cursor as the console does: '\n' starts
// the next line at its first column, '\r' goes to the first column, '\b'
// one column back (never past the first), '\t' to the next multiple of 8,
// 7 (the bell) draws nothing; every other byte, 0 and the control codes
// included, is drawn as its glyph. Writing into the last column moves the
// cursor to the next line; a line below the last scrolls the screen up.
void textScreenWrite(const char* bytes, size_t length);
void textScreenWriteText(const char* text);  // NUL-terminated

// Blanks every cell and homes the cursor (clrscr).
void textScreenClear();
// Blanks from the cursor to the end of its line; the cursor stays (clreol).
void textScreenClearToEndOfLine();

// The byte in a cell (row 0 on top); a blank outside the screen.
unsigned char textScreenCell(int row, int column);
// One row's 80 bytes, trailing blanks included.
std::string textScreenRow(int row);
// All rows, trailing blanks cut, each ended by '\n'; blank rows at the
// bottom are left out.
std::string textScreenText();
int textScreenCursorRow();
int textScreenCursorColumn();

// --- What left the screen, and the view of it -------------------------------
// Lines that scroll off the top are kept, and so are the written rows of a
// screen that is cleared, up to TEXT_KEPT_LINES of them. The picture shows a
// view: the screen itself, or scrolled back through what was kept. Writing,
// clearing and a new note show the screen itself again; the cells, the
// cursor and textScreenText never change with the view.

// Scrolls the view back (lines > 0, towards the oldest) or forward, within
// what there is.
void textScreenScroll(int lines);
// How many lines the view is scrolled back; 0: the screen itself.
int textScreenLinesBack();
int textScreenKeptLines();
// One row of the picture as the view shows it (row 0 on top).
std::string textScreenViewRow(int row);
// A line of our own that the picture shows below the last written row (the
// view moves up a line when the text reaches the bottom row), in place of
// the cursor; never part of the cells. "" or nullptr: none.
void textScreenSetNote(const char* cp437);

// Whether the underline cursor is drawn (on by default).
void textScreenSetCursorVisible(bool visible);

// Counts changes of the cells or the cursor; a presenter compares it to
// know whether the picture must be drawn again.
unsigned long textScreenGeneration();

// --- The picture -----------------------------------------------------------

// Sizes fb to the 640 x 400 text mode (16 colours) and draws the view's
// rows in light grey on black, with the cursor as an underline in its
// cell's two lowest pixel rows.
void textScreenRender(Framebuffer& fb);

// --- Shown through the presenter --------------------------------------------

// Makes the text screen the picture of the graphics state's framebuffer and
// opens the presenter for it. While the text screen is presented, opening
// graphics reuses the open presenter and closing graphics brings the text
// screen back, so one window carries the whole run. False, with the reason
// in error, when no presenter could be opened.
bool textScreenOpenPresenter(std::string& error);
bool textScreenPresented();
// Draws the cells into the framebuffer, when they changed and no graphics
// mode is open, and shows it.
void textScreenShow();
// Only draws them, for a presenter that shows the picture itself.
void textScreenRefresh();
// Draws the text screen into the framebuffer and shows it even while a
// graphics mode is open (a message written in graphics mode, read before
// the program ends).
void textScreenShowOverGraphics();
// Closes the presenter for good.
void textScreenClosePresenter();
