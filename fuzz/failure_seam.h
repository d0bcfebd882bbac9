// What every fuzz target shares: a failure of the program (which would end
// the process through programExit) jumps back to the target instead, so that
// one input's fatal error ends that input and not the fuzzer.
#pragma once

#include <cstddef>
#include <cstdint>

#include "support/exit_seam.h"

// Sends the program's standard output to /dev/null and closes the key queue, so that a report asking for a key never
// waits (the end of input counts as E there). Call once, from LLVMFuzzerInitialize.
void installFailureSeam();

// The input up to its first NUL as a section text of exactly its size plus
// the NUL, so that a read past the NUL is caught. Free it with std::free.
char* sectionTextFromInput(const uint8_t* data, size_t size);

// Runs work() through the exit seam; returns the program's exit status when
// it failed, or -1. A failure with a status other than 1 is a fault of its
// own: every fatal failure of the program ends with status 1.
template <typename Fn>
int runThroughSeam(Fn work) {
  const CaughtEnd end = runCatchingProgramEnd(work);
  if (!end.ended) return -1;
  return end.status;
}
