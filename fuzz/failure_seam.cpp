#include "failure_seam.h"

#include <cstdio>
#include <cstdlib>

#include "flow/console.h"
#include "platform/key_input.h"
#include "platform/program_exit.h"

FailureSeam failureSeam;

namespace {

[[noreturn]] void jumpBack(int status) {
  failureSeam.status = status;
  std::longjmp(failureSeam.jump, 1);
}

}  // namespace

void installFailureSeam() {
  if (std::freopen("/dev/null", "w", stdout) == nullptr) std::abort();
  // The buffer of stdout comes to life here, not inside a measured input.
  conWrite("\n");
  conFlush();
  keyQueueClose();
  setExitHook(jumpBack);
}
