// The console core: the one place the program's text, keys, clock and
// path go through, whichever console the platform installed. Each driver
// only moves bytes; formatting, the bell and the defaults of the null
// console live here.
#include "support/console.h"

#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <string>

#include "support/console_driver.h"
#include "support/console_format.h"

namespace {

struct ConsoleCore {
  const ConsoleDriver* driver = nullptr;
  ClockSource clockSource = nullptr;
  BellHook bellHook = nullptr;
  bool quiet = false;  // a quiet spell: written text goes nowhere
};

// Every member is null here, so driver() can return a reference in all cases, but each caller must
// still test the member it wants before calling through it.
const ConsoleDriver NULL_CONSOLE = {};

ConsoleCore console;

const ConsoleDriver& driver() { return console.driver != nullptr ? *console.driver : NULL_CONSOLE; }

// The quiet test sits here because conPrintf, conWrite and conPutc all send their bytes through
// this function.
void writeBytes(const char* text, size_t length) {
  if (console.quiet) return;
  if (driver().write != nullptr) driver().write(text, length);
}

}  // namespace

void installConsole(const ConsoleDriver* installed) { console.driver = installed; }

void consoleKeyPoll(int mayWait) {
  if (driver().keys != nullptr) {
    driver().keys(mayWait);
  } else {
    // Without a key source nothing could ever fill the queue, and getch would poll forever;
    // closing the queue makes it return KEY_INPUT_CLOSED once the queued keys are used up.
    keyQueueClose();
  }
}

void setClockSource(ClockSource source) { console.clockSource = source; }

void setBellHook(BellHook hook) { console.bellHook = hook; }

void setConsoleQuiet(bool quiet) { console.quiet = quiet; }

void clrscr() {
  if (driver().clearScreen != nullptr) driver().clearScreen();
}

void clreol() {
  if (driver().clearToEndOfLine != nullptr) driver().clearToEndOfLine();
}

void conPrintf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  formatForConsole(writeBytes, format, args);
  va_end(args);
}

void conWrite(const char* text) { writeBytes(text, std::strlen(text)); }

void conWriteOutside(const char* text) {
  // Tested again because the driver's writeOutside is called directly, past the test in
  // writeBytes.
  if (console.quiet) return;
  if (driver().writeOutside == nullptr) {
    conWrite(text);
    return;
  }
  driver().writeOutside(text, std::strlen(text));
}

void conPutc(int ch) {
  const char byte = static_cast<char>(ch);
  writeBytes(&byte, 1);
  if (ch != BELL) return;
  // Text still buffered goes out first, so that the bell sounds after what was written before it.
  conFlush();
  if (driver().ringBell != nullptr) driver().ringBell();
  if (console.bellHook != nullptr) console.bellHook();
}

void conPerror(const char* prefix) {
  // Taken before anything else, since building the string or writing it may change errno.
  const int error = errno;
  const std::string line = std::string(prefix) + ": " + std::strerror(error) + "\n";
  // Goes straight to the driver, so a quiet spell does not hold back error lines.
  if (driver().writeErrorLine != nullptr) driver().writeErrorLine(line.data(), line.size());
}

void conFlush() {
  if (driver().flush != nullptr) driver().flush();
}

// Without a driver this is 0, so programExit leaves its status as it was.
int conOutputError() { return driver().outputError != nullptr ? driver().outputError() : 0; }

int32_t wallClockSeconds() {
  // An installed source wins over the driver's clock, which is then not asked at all.
  if (console.clockSource != nullptr) return console.clockSource();
  return driver().clock != nullptr ? driver().clock() : 0;
}

const char* executablePath() { return driver().executablePath != nullptr ? driver().executablePath() : nullptr; }
