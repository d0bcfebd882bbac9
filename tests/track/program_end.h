// Catching the program's end in a test: the reader and the geometry end
// through programExit, whose hook jumps back to the test with the status.
#pragma once

#include <gtest/gtest.h>

#include <csetjmp>
#include <string>

#include "support/console.h"
#include "support/program_exit.h"

namespace program_end {

inline std::jmp_buf& jumpTarget() {
  static std::jmp_buf target;
  return target;
}

inline void jumpBack(int status) { std::longjmp(jumpTarget(), status + 1); }

// What one call printed and how it ended.
struct Outcome {
  int status;  // the exit status, or -1 when the call returned
  std::string output;
};

// Runs fn with standard output captured; fn must hold nothing that needs a
// destructor, since the program's end jumps over its frames.
template <typename Fn>
Outcome run(Fn fn) {
  testing::internal::CaptureStdout();
  setExitHook(jumpBack);
  volatile int status = -1;
  int jumped = setjmp(jumpTarget());
  if (jumped == 0) {
    fn();
  } else {
    status = jumped - 1;
  }
  setExitHook(nullptr);
  conFlush();
  return Outcome{status, testing::internal::GetCapturedStdout()};
}

}  // namespace program_end
