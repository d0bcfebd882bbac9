// The console on Windows: code page 437 text converted to UTF-16 for a
// console window (so that it shows right whatever code page the console
// has) or to UTF-8 bytes for a pipe or file, as on other systems; keys
// from the console's input records, or byte by byte from a pipe or file.
#include <windows.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <string>

#include "platform/dos_keys.h"
#include "platform/end_signals.h"
#include "platform/executable_path.h"
#include "platform/platform_doors.h"
#include "platform/wall_clock.h"
#include "platform/win_console.h"
#include "platform/win_end_signals.h"
#include "platform/win_keys.h"
#include "platform/win_text.h"
#include "platform/window_text_console.h"
#include "raster/text_screen.h"
#include "support/console.h"
#include "support/console_driver.h"
#include "support/cp437.h"
#include "support/key_input.h"
#include "support/program_exit.h"

namespace {

constexpr size_t TRANSCRIPT_MAX_BYTES = 1u << 18;

struct WindowsConsole {
  int outIsConsole = -1;  // -1: not asked yet
  int inIsConsole = -1;
  bool modeSaved = false;
  DWORD savedInputMode = 0;
  bool cleanupRegistered = false;
  int outputError = 0;
  bool onTextScreen = false;  // the window's text screen instead of the standard streams
  bool wroteText = false;
  bool lineOpen = false;   // the last text written did not end its line
  std::string transcript;  // what the text screen was given since it was last cleared
};

WindowsConsole con;

HANDLE input() { return GetStdHandle(STD_INPUT_HANDLE); }
HANDLE output() { return GetStdHandle(STD_OUTPUT_HANDLE); }

bool isConsole(HANDLE handle) {
  DWORD mode = 0;
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0;
}

bool outIsConsole() {
  if (con.outIsConsole < 0) con.outIsConsole = isConsole(output()) ? 1 : 0;
  return con.outIsConsole == 1;
}

bool inIsConsole() {
  if (con.inIsConsole < 0) con.inIsConsole = isConsole(input()) ? 1 : 0;
  return con.inIsConsole == 1;
}

void noteOutput() {
  if (con.outputError == 0 && std::ferror(stdout)) con.outputError = errno != 0 ? errno : EIO;
}

// The console window takes UTF-16; glyph: control codes shown as the PC's
// screen showed them.
void writeToConsole(const char* text, size_t length, bool glyphs) {
  std::string utf8;
  char out[4];
  for (size_t i = 0; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    const bool glyph = glyphs && byte < 0x20 && byte != '\n';
    utf8.append(out, glyph ? cp437GlyphToUtf8(byte, out) : cp437ToUtf8(byte, out));
  }
  std::fflush(stdout);
  const std::wstring wide = widened(utf8);
  DWORD written = 0;
  if (!wide.empty() && !WriteConsoleW(output(), wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr) &&
      con.outputError == 0)
    con.outputError = EIO;
}

void restoreConsole() {
  if (con.modeSaved) SetConsoleMode(input(), con.savedInputMode);
  con.modeSaved = false;
}

// Key by key, without echo; Ctrl+C stays the end it is.
void enterKeyMode() {
  if (con.modeSaved) return;
  DWORD mode = 0;
  if (!GetConsoleMode(input(), &mode)) return;
  con.savedInputMode = mode;
  con.modeSaved = true;
  if (!con.cleanupRegistered) {
    con.cleanupRegistered = true;
    registerCleanup(EXIT_RESTORE_TERMINAL, restoreConsole);
  }
  SetConsoleMode(input(), (mode & ~static_cast<DWORD>(ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT | ENABLE_QUICK_EDIT_MODE)) |
                              ENABLE_PROCESSED_INPUT | ENABLE_EXTENDED_FLAGS);
}

void pollConsole(int mayWait) {
  catchEndSignals();
  enterKeyMode();
  while (keyQueueEmpty()) {
    if (endSignal() != 0) return;
    const HANDLE waits[2] = {input(), endWaitEvent()};
    if (WaitForMultipleObjects(2, waits, FALSE, mayWait ? INFINITE : 0) != WAIT_OBJECT_0) return;
    INPUT_RECORD records[32];
    DWORD got = 0;
    if (!ReadConsoleInputW(input(), records, 32, &got)) {
      keyQueueClose();
      return;
    }
    for (DWORD i = 0; i < got; ++i)
      if (records[i].EventType == KEY_EVENT) pushConsoleKey(records[i].Event.KeyEvent);
    if (!mayWait) return;
  }
}

// Byte by byte, so that the program takes exactly the keys it asks for and
// the rest of the input stays for later phases.
void pollPipe(int mayWait) {
  const HANDLE in = input();
  if (!mayWait && GetFileType(in) == FILE_TYPE_PIPE) {
    DWORD available = 0;
    // A pipe whose writer is gone fails here; the read below tells the end.
    if (PeekNamedPipe(in, nullptr, 0, nullptr, &available, nullptr) && available == 0) return;
  }
  unsigned char byte = 0;
  DWORD got = 0;
  if (ReadFile(in, &byte, 1, &got, nullptr) && got == 1) {
    keyQueuePush(byte);
  } else if (endSignal() == 0) {
    keyQueueClose();
  }
}

void keepInTranscript(const char* text, size_t length) {
  con.transcript.append(text, length);
  if (con.transcript.size() > TRANSCRIPT_MAX_BYTES)
    con.transcript.erase(0, con.transcript.size() - TRANSCRIPT_MAX_BYTES / 2);
}

// A run that ends inside a line ends it, so that the shell's prompt starts
// on a line of its own.
void endOpenLine() {
  if (!con.lineOpen) return;
  con.lineOpen = false;
  if (con.onTextScreen) {
    textScreenWrite("\n", 1);
  } else if (outIsConsole()) {
    writeToConsole("\n", 1, false);
  } else {
    std::fputc('\n', stdout);
    std::fflush(stdout);
  }
}

void writeText(const char* text, size_t length, bool glyphs) {
  if (length == 0) return;
  if (!con.wroteText) {
    con.wroteText = true;
    registerCleanup(EXIT_FINAL_WORDS, endOpenLine);
  }
  size_t last = length;
  while (last > 0 && text[last - 1] == '\a') --last;
  if (last > 0) con.lineOpen = text[last - 1] != '\n';
  if (con.onTextScreen) {
    textScreenWrite(text, length);
    keepInTranscript(text, length);
    return;
  }
  if (outIsConsole()) {
    writeToConsole(text, length, glyphs);
    return;
  }
  char out[4];
  for (size_t i = 0; i < length; ++i)
    std::fwrite(out, 1, cp437ToUtf8(static_cast<unsigned char>(text[i]), out), stdout);
  noteOutput();
}

void writeConverted(const char* text, size_t length) { writeText(text, length, false); }

// A track file's text: in a console window its control codes show as
// glyphs; elsewhere the bytes stay as they are.
void winConsoleWriteOutside(const char* text, size_t length) { writeText(text, length, true); }

void windowsKeyPoll(int mayWait) {
  if (inIsConsole()) {
    pollConsole(mayWait);
  } else {
    pollPipe(mayWait);
  }
}

// Fills count cells from at with blanks in the screen buffer's colours.
void blankCells(COORD at, DWORD count) {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleScreenBufferInfo(output(), &info)) return;
  DWORD done = 0;
  FillConsoleOutputCharacterW(output(), L' ', count, at, &done);
  FillConsoleOutputAttribute(output(), info.wAttributes, count, at, &done);
}

void windowsClearScreen() {
  if (con.onTextScreen) {
    textScreenClear();
    con.transcript.clear();
    return;
  }
  if (!outIsConsole()) return;
  std::fflush(stdout);
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleScreenBufferInfo(output(), &info)) return;
  blankCells({0, 0}, static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y));
  SetConsoleCursorPosition(output(), {0, 0});
}

void windowsClearToEndOfLine() {
  if (con.onTextScreen) {
    textScreenClearToEndOfLine();
    return;
  }
  if (!outIsConsole()) return;
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleScreenBufferInfo(output(), &info)) return;
  blankCells(info.dwCursorPosition, static_cast<DWORD>(info.dwSize.X - info.dwCursorPosition.X));
}

void windowsWriteErrorLine(const char* line, size_t length) {
  if (con.onTextScreen) {
    writeConverted(line, length);  // the error stream shares the screen, as on the PC
    return;
  }
  std::fflush(stdout);
  std::fwrite(line, 1, length, stderr);
  std::fflush(stderr);
}

void windowsFlush() {
  if (con.onTextScreen) textScreenShow();
  std::fflush(stdout);
  noteOutput();
}

int windowsOutputError() { return con.outputError; }

constexpr ConsoleDriver WINDOWS_CONSOLE = {
    .write = writeConverted,
    .writeOutside = winConsoleWriteOutside,
    .clearScreen = windowsClearScreen,
    .clearToEndOfLine = windowsClearToEndOfLine,
    .writeErrorLine = windowsWriteErrorLine,
    .flush = windowsFlush,
    .outputError = windowsOutputError,
    .ringBell = nullptr,
    .keys = windowsKeyPoll,
    .clock = monotonicSeconds,
    .executablePath = systemExecutablePath,
};

}  // namespace

void installSystemConsole() { installConsole(&WINDOWS_CONSOLE); }

void consoleUseTextScreen(bool on) { con.onTextScreen = on; }

const std::string& consoleTextScreenTranscript() { return con.transcript; }

void consoleRestoreMode() { restoreConsole(); }
