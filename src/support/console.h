// The console services the program calls: text screen, keyboard, clock and
// the end of the program. Everything the program prints is code page 437;
// the console the platform installs (support/console_driver.h) converts it
// for the terminal or page it runs on.
#pragma once

#include <cstdint>

// Clears the text screen and homes the cursor (nothing when output is no terminal).
void clrscr();
// Clears the rest of the current screen line (nothing when output is no terminal).
void clreol();

// printf to standard output. The format and every %s argument are code page 437.
void conPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Writes a code page 437 text literally: no format, '%' and '\' stay as they are.
void conWrite(const char* text);
// A quiet spell: while it lasts, conPrintf, conWrite(Outside) and conPutc write
// nothing. The track builder reads and lays out its draft with the game's
// reader and geometry after every edit; their dots and messages belong to
// the game's screen, not the builder's.
void setConsoleQuiet(bool quiet);
// Writes a text from outside the program (a track database's lines) as
// conWrite does, except that on a terminal every control byte but the line
// feed shows as its code page 437 glyph: a file must not move the cursor,
// retitle or reprogram the terminal. A file or a pipe gets the bytes as
// they are, as ls does; the window's text screen draws glyphs anyway.
void conWriteOutside(const char* text);
// The byte that rings the bell instead of showing a sign.
constexpr int BELL = 7;
// Writes one byte to standard output (BELL also rings).
void conPutc(int ch);
// "prefix: <text of errno>" and a line break on the error stream, as perror does.
void conPerror(const char* prefix);
void conFlush();
// The system's error number of the first write to standard output that
// failed (a full disk, a closed pipe), 0 while every write went through.
int conOutputError();

// getch returns this once the input has ended (closed standard input, the
// end of a script); it never blocks after that. Each caller decides what the
// end of input means at its place (Esc at the track prompt, E in the error report).
constexpr int KEY_INPUT_CLOSED = -1;

// Waits for one key and returns its code without echo. Cursor and function
// keys give 0 first and their second code at the next call.
int getch();
// Nonzero when a key code (or the end of input) is waiting; never waits.
int kbhit();

// The wall clock as a count of whole seconds (virtual in scripted runs).
int32_t wallClockSeconds();

// The real path of the running executable, or nullptr where the system
// cannot tell. The text lives until the next call.
const char* executablePath();

// Ends the program with this status after the registered clean-ups have run
// (terminal restored, window closed). The one way the program ends on failure.
[[noreturn]] void programExit(int status);
