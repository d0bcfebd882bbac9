// What every fuzz target shares: a failure of the program (which would end
// the process through programExit) jumps back to the target instead, so that
// one input's fatal error ends that input and not the fuzzer.
#pragma once

#include <csetjmp>
#include <cstddef>
#include <cstdint>

struct FailureSeam {
  std::jmp_buf jump;
  int status;    // the exit status the program asked for
  int failures;  // how many inputs ended in a failure (for a sanity check)
};

extern FailureSeam failureSeam;

// Installs the exit hook, sends the program's standard output to /dev/null
// and closes the key queue, so that a report asking for a key never waits
// (the end of input counts as E there). Call once, from LLVMFuzzerInitialize.
void installFailureSeam();

// The input up to its first NUL as a section text of exactly its size plus
// the NUL, so that a read past the NUL is caught. Free it with std::free.
char* sectionTextFromInput(const uint8_t* data, size_t size);

// Runs work(); returns the program's exit status when it failed, or -1.
// A failure with a status other than 1 is a fault of its own: every fatal
// failure of the program ends with status 1.
#define RUN_THROUGH_SEAM(work)           \
  ([&]() -> int {                        \
    if (setjmp(failureSeam.jump) == 0) { \
      work;                              \
      return -1;                         \
    }                                    \
    ++failureSeam.failures;              \
    return failureSeam.status;           \
  }())
