// The back of the console door: what the platform installs at the start
// so that the console calls of support/console.h reach a terminal, a page
// or nothing. Until a driver is installed (and for every part it leaves
// out) the console is the null console: text goes nowhere, there are no
// keys (the input has ended), the clock stands at 0, and the program's
// own path is unknown. A test or a tool that only computes needs no more.
#pragma once

#include <cstddef>
#include <cstdint>

#include "support/key_input.h"

using ClockSource = int32_t (*)();

struct ConsoleDriver {
  // Code page 437 bytes as the program wrote them (the bell among them).
  void (*write)(const char* text, size_t length) = nullptr;
  // Code page 437 bytes from outside the program, whose control codes must
  // not act on a terminal; nullptr: as write.
  void (*writeOutside)(const char* text, size_t length) = nullptr;
  void (*clearScreen)() = nullptr;
  void (*clearToEndOfLine)() = nullptr;
  // One whole line for the error stream, its line break included.
  void (*writeErrorLine)(const char* line, size_t length) = nullptr;
  void (*flush)() = nullptr;
  // The error number of the first write that failed, 0 while none did.
  int (*outputError)() = nullptr;
  // The console's own sound of the bell, after the text before it is out.
  void (*ringBell)() = nullptr;
  // The keys getch and kbhit read while no other source is installed.
  KeyPoll keys = nullptr;
  // Whole seconds of a clock that never goes back.
  ClockSource clock = nullptr;
  // The real path of the running executable, or nullptr.
  const char* (*executablePath)() = nullptr;
};

// The driver must live as long as the program; nullptr: the null console.
void installConsole(const ConsoleDriver* driver);

// The installed console's keys: the key source that setKeySource(nullptr)
// restores. Without a driver the input ends at once.
void consoleKeyPoll(int mayWait);

// A clock that takes the place of the console's own (a scripted run's
// virtual clock); nullptr restores the console's clock.
void setClockSource(ClockSource source);

// The bell (BELL written to the console) also sounds through this hook,
// which the window installs where a sound device exists; nullptr: none.
using BellHook = void (*)();
void setBellHook(BellHook hook);
