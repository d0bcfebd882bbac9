#include "fatal_guard.h"

#include <gtest/gtest.h>

#include <csetjmp>

#include "support/console.h"
#include "support/key_input.h"
#include "support/program_exit.h"

#if defined(__SANITIZE_ADDRESS__)
#define TAVO_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TAVO_LEAK_CHECK 1
#endif
#endif
#ifdef TAVO_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

namespace {

std::jmp_buf exitJump;
int exitStatus = 0;

[[noreturn]] void jumpBack(int status) {
  exitStatus = status;
  std::longjmp(exitJump, 1);
}

// The input ends once the preset keys are used up.
void inputEnds(int) { keyQueueClose(); }

void leakCheckOff() {
#ifdef TAVO_LEAK_CHECK
  __lsan_disable();
#endif
}

void leakCheckOn() {
#ifdef TAVO_LEAK_CHECK
  __lsan_enable();
#endif
}

}  // namespace

void presetKeys(const std::string& keys) {
  keyQueueReset();
  setKeySource(inputEnds);
  for (char key : keys) keyQueuePush(static_cast<unsigned char>(key));
}

GuardedRun runGuarded(GuardedBody body, void* context) {
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  setExitHook(jumpBack);
  leakCheckOff();
  bool exited = false;
  if (setjmp(exitJump) == 0) {
    body(context);
  } else {
    exited = true;
  }
  leakCheckOn();
  setExitHook(nullptr);
  conFlush();
  GuardedRun run;
  run.exited = exited;
  run.status = exited ? exitStatus : 0;
  run.out = testing::internal::GetCapturedStdout();
  run.err = testing::internal::GetCapturedStderr();
  return run;
}

std::string remainingKeys() {
  std::string keys;
  while (!keyQueueEmpty()) keys += static_cast<char>(getch());
  return keys;
}
