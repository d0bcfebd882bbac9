/*
 * Each run puts its own catcher in front of the one outside it, and the exit hook jumps to the
 * innermost.
 */
#include "support/exit_seam.h"

#include <csetjmp>

#include "support/program_exit.h"

namespace {

struct Catcher {
  std::jmp_buf jump;
  volatile int status;  // set by the hook just before it jumps
};

Catcher* innermost = nullptr;

[[noreturn]] void jumpToCatcher(int status) {
  innermost->status = status;
  std::longjmp(innermost->jump, 1);
}

}  // namespace

CaughtEnd runCatchingProgramEnd(SeamBody body, void* context) {
  Catcher catcher;
  catcher.status = 0;
  Catcher* const outer = innermost;
  innermost = &catcher;
  setExitHook(jumpToCatcher);
  bool ended = false;
  if (setjmp(catcher.jump) == 0) {
    body(context);
  } else {
    ended = true;
  }
  // Both ways out pass here: a catcher left in place would point into a dead stack frame.
  innermost = outer;
  setExitHook(outer != nullptr ? jumpToCatcher : nullptr);
  return CaughtEnd{ended, ended ? catcher.status : 0};
}
