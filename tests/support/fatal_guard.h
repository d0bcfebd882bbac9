// Runs code that may end the program through programExit (the error report,
// a missing section) inside the test process: the exit is turned into a jump
// back here, and standard output and the error stream are captured.
#pragma once

#include <string>

struct GuardedRun {
  bool exited;      // programExit was called
  int status;       // its status, when exited
  std::string out;  // standard output as written (UTF-8)
  std::string err;  // the error stream
};

using GuardedBody = void (*)(void* context);

// Keys for getch: the queue is emptied, filled with keys, and the input ends
// after them (getch then returns KEY_INPUT_CLOSED instead of reading the
// test's own standard input).
void presetKeys(const std::string& keys);

// Calls body(context) with the exit seam installed. Allocations made inside
// are kept out of the leak check: the code under test never frees by design,
// and a jump out of it drops the pointers it held.
GuardedRun runGuarded(GuardedBody body, void* context);

// What is still in the key queue, taken out (to see where a reader stopped).
std::string remainingKeys();
