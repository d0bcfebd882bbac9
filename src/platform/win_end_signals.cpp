// Ctrl+C, Ctrl+Break, a closed console window, the user logging off: the
// console calls the handler in a thread of its own. The first asks the
// program to end at its next safe point, through all its clean-ups, as a
// signal does on other systems; a second one, or clean-ups that take
// longer than the grace, end it at once. The system ends the process when
// the handler of a closed window returns, so that one waits for the end.
#include <windows.h>

#include <csignal>

#include "platform/end_signals.h"
#include "platform/real_time_waits.h"
#include "platform/win_console.h"
#include "platform/win_end_signals.h"
#include "support/program_exit.h"

namespace {

constexpr int END_GRACE_SECONDS = 5;

struct EndSignals {
  bool caught = false;
  DWORD graceMs = END_GRACE_SECONDS * 1000;
  HANDLE wake = nullptr;        // set when an end is asked for
  HANDLE mainThread = nullptr;  // its blocking read is cancelled then
};

EndSignals ends;

[[noreturn]] void endAtOnce(int sig) {
  consoleRestoreMode();
  writeEmergencyNote();
  raiseWithDefaultAction(sig);
}

BOOL WINAPI onConsoleEvent(DWORD event) {
  const int sig = event == CTRL_C_EVENT ? SIGINT : SIGTERM;
  if (!requestEndBySignal(sig)) endAtOnce(sig);
  SetEvent(ends.wake);
  if (ends.mainThread != nullptr) CancelSynchronousIo(ends.mainThread);
  // Ctrl+C and Ctrl+Break leave the process to the program; for the others
  // the system ends it when this returns, so the clean-ups get their grace here.
  Sleep(ends.graceMs);
  endAtOnce(sig);
}

}  // namespace

void catchEndSignals() {
  if (ends.caught) return;
  ends.caught = true;
  const int grace = realTimeWait("TAVO_END_GRACE_SECONDS", END_GRACE_SECONDS);
  ends.graceMs = static_cast<DWORD>(grace > 0 ? grace : 1) * 1000;
  ends.wake = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &ends.mainThread, 0, FALSE,
                  DUPLICATE_SAME_ACCESS);
  SetConsoleCtrlHandler(onConsoleEvent, TRUE);
}

HANDLE endWaitEvent() {
  catchEndSignals();
  return ends.wake;
}
