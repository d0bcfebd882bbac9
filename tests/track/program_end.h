// Catching the program's end in a test: the reader and the geometry end
// through programExit; the exit seam turns that end into a return with the
// status.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "support/console.h"
#include "support/exit_seam.h"

namespace program_end {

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
  const CaughtEnd end = runCatchingProgramEnd(fn);
  conFlush();
  return Outcome{end.ended ? end.status : -1, testing::internal::GetCapturedStdout()};
}

}  // namespace program_end
