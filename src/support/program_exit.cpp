#include "support/program_exit.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "support/console.h"

namespace {

constexpr int MAX_CLEANUPS = 8;  // per stage

struct ExitState {
  CleanupFn cleanups[EXIT_STAGE_COUNT][MAX_CLEANUPS] = {};
  int cleanupCount[EXIT_STAGE_COUNT] = {};
  bool atexitRegistered = false;
  ExitHook hook = nullptr;
  bool exiting = false;
  int failureStatus = 0;
  bool withoutLibraryExit = false;
  volatile sig_atomic_t endSignal = 0;
  const char* volatile emergencyNote = nullptr;
};

ExitState exitState;

// Each clean-up is taken off its list before it runs, so none runs twice;
// an end that comes while they run (a lost display, a failure inside one)
// goes on with the ones still left.
void runCleanups() {
  exitState.exiting = true;
  for (int stage = 0; stage < EXIT_STAGE_COUNT; ++stage) {
    while (exitState.cleanupCount[stage] > 0) exitState.cleanups[stage][--exitState.cleanupCount[stage]]();
  }
}

// Standard output that could not take everything is told on the error
// stream, and the status says so; a closed pipe that ends the program by
// its signal needs no words.
int checkStandardOutput(int status) {
  const int error = conOutputError();
  if (error == 0) return status;
#ifdef SIGPIPE
  if (exitState.endSignal == SIGPIPE) return status;
#endif
  std::fprintf(stderr, "tavo: cannot write the standard output: %s\n", std::strerror(error));
  return status != 0 ? status : EXIT_STATUS_FAILURE;
}

[[noreturn]] void endBySignal(int sig) {
  std::fflush(nullptr);
  raiseWithDefaultAction(sig);
}

}  // namespace

void registerCleanup(ExitStage stage, CleanupFn fn) {
  if (stage < 0 || stage >= EXIT_STAGE_COUNT) return;
  for (int s = 0; s < EXIT_STAGE_COUNT; ++s)
    for (int i = 0; i < exitState.cleanupCount[s]; ++i)
      if (exitState.cleanups[s][i] == fn) return;
  if (!exitState.atexitRegistered) {
    exitState.atexitRegistered = true;
    std::atexit(runCleanups);
  }
  if (exitState.cleanupCount[stage] < MAX_CLEANUPS) exitState.cleanups[stage][exitState.cleanupCount[stage]++] = fn;
}

void setExitHook(ExitHook hook) { exitState.hook = hook; }

void noteExitFailure(int status) {
  if (exitState.failureStatus == 0) exitState.failureStatus = status;
}

bool requestEndBySignal(int signal) {
  if (exitState.endSignal != 0) return false;
  exitState.endSignal = signal;
  return true;
}

int endSignal() { return exitState.endSignal; }

void leaveIfEndRequested() {
  if (exitState.endSignal == 0 || exitState.exiting) return;
  programExit(128 + exitState.endSignal);
}

void endWithoutLibraryExit() { exitState.withoutLibraryExit = true; }

void setEmergencyNote(const char* text) { exitState.emergencyNote = text; }

void writeEmergencyNote() {
  const char* note = exitState.emergencyNote;
  if (note == nullptr) return;
  size_t length = 0;
  while (note[length] != '\0') ++length;
  while (length > 0) {
    const ssize_t n = write(STDERR_FILENO, note, length);
    if (n <= 0) return;
    note += n;
    length -= static_cast<size_t>(n);
  }
}

void programExit(int status) {
  conFlush();
  if (exitState.hook != nullptr) exitState.hook(status);
  runCleanups();
  conFlush();
  if (status == 0) status = exitState.failureStatus;
  status = checkStandardOutput(status);
  std::fflush(nullptr);
  if (exitState.endSignal != 0) endBySignal(exitState.endSignal);
  if (exitState.withoutLibraryExit) _exit(status);
  std::exit(status);
}

void raiseUncaught(int sig) {
  signal(sig, SIG_DFL);
#ifndef _WIN32  // Windows blocks no signals
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
#endif
  raise(sig);
}

void raiseWithDefaultAction(int sig) {
  raiseUncaught(sig);
  _exit(128 + sig);  // a signal that does not end a process by default
}
