/*
 * Hands preset keys to the shared queue and brings a program end back as a GuardedRun; presetKeys
 * comes before runGuarded when the body reads keys.
 */
#include "fatal_guard.h"

#include <gtest/gtest.h>

#include "support/console.h"
#include "support/exit_seam.h"
#include "support/key_input.h"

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
  // Going through unsigned char keeps bytes from 0x80 up positive: 0x84 is pushed as 132, not as
  // -124 where char is signed.
  for (char key : keys) keyQueuePush(static_cast<unsigned char>(key));
}

GuardedRun runGuarded(GuardedBody body, void* context) {
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  leakCheckOff();
  const CaughtEnd end = runCatchingProgramEnd(body, context);
  leakCheckOn();
  // Flushed while the capture is still on, so that pending console output lands in run.out.
  conFlush();
  GuardedRun run;
  run.exited = end.ended;
  run.status = end.ended ? end.status : 0;
  run.out = testing::internal::GetCapturedStdout();
  run.err = testing::internal::GetCapturedStderr();
  return run;
}

std::string remainingKeys() {
  std::string keys;
  while (!keyQueueEmpty()) keys += static_cast<char>(getch());
  return keys;
}
