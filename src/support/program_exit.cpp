#include "support/program_exit.h"

#include <cstdio>
#include <cstdlib>

#include "support/console.h"

namespace {

constexpr int MAX_CLEANUPS = 16;

struct ExitState {
  CleanupFn cleanups[MAX_CLEANUPS] = {};
  int cleanupCount = 0;
  ExitHook hook = nullptr;
  bool exiting = false;
};

ExitState exitState;

void runCleanups() {
  // Guarded: a failure inside a clean-up must not run them all again.
  if (exitState.exiting) return;
  exitState.exiting = true;
  while (exitState.cleanupCount > 0) exitState.cleanups[--exitState.cleanupCount]();
}

}  // namespace

void registerCleanup(CleanupFn fn) {
  for (int i = 0; i < exitState.cleanupCount; ++i) {
    if (exitState.cleanups[i] == fn) return;
  }
  if (exitState.cleanupCount == 0) std::atexit(runCleanups);
  if (exitState.cleanupCount < MAX_CLEANUPS) exitState.cleanups[exitState.cleanupCount++] = fn;
}

void setExitHook(ExitHook hook) { exitState.hook = hook; }

void programExit(int status) {
  conFlush();
  if (exitState.hook != nullptr) exitState.hook(status);
  runCleanups();
  std::fflush(nullptr);
  std::exit(status);
}
