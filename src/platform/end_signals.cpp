// The signals that end or stop the program on a terminal. An ending signal
// only notes the request: the key queue is the safe point where the program
// leaves through its clean-ups (leaveIfEndRequested).
#include "platform/end_signals.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <initializer_list>

#include "platform/real_time_waits.h"
#include "platform/terminal_mode.h"
#include "support/program_exit.h"

namespace {

// How long the clean-ups after a signal may take before the program gives
// them up and ends at once (a report blocked on a stopped terminal); tests
// shorten it (platform/real_time_waits.h).
constexpr int END_GRACE_SECONDS = 5;

struct EndSignals {
  bool caught = false;
  unsigned graceSeconds = END_GRACE_SECONDS;  // read at the start: the handler may not ask the environment
};

EndSignals signals;

// Ends the process from a signal handler, where no clean-up can run: the
// terminal back as it was, a word about what is left, then the signal's
// own end. Only async-signal-safe calls.
[[noreturn]] void endAtOnce(int sig) {
  terminalRestore();
  writeEmergencyNote();
  raiseWithDefaultAction(sig);
}

// The first ending signal asks the program to end at its next safe point,
// through all its clean-ups; a second one, or clean-ups that take too
// long, end it at once.
void onEndSignal(int sig) {
  const int saved = errno;
  if (requestEndBySignal(sig)) {
    alarm(signals.graceSeconds);
    errno = saved;
    return;
  }
  // More output meeting the closed pipe while the clean-ups run.
  if (sig == SIGPIPE) {
    errno = saved;
    return;
  }
  endAtOnce(sig);
}

void onGraceOver(int) { endAtOnce(endSignal() != 0 ? endSignal() : SIGALRM); }

void onStop(int) {
  const int saved = errno;
  terminalRestore();
  raiseUncaught(SIGTSTP);  // the stop itself; once continued, onContinue catches the next one
  errno = saved;
}

void catchSignal(int sig, void (*handler)(int)) {
  struct sigaction action = {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(sig, &action, nullptr);
}

// Continued in the foreground (fg): the keys come key by key again. In the
// background (bg) the terminal is not the program's: it stays as the shell
// has it, and the window goes on.
void onContinue(int) {
  const int saved = errno;
  catchSignal(SIGTSTP, onStop);
  terminalResumeKeyByKey();
  errno = saved;
}

}  // namespace

void catchEndSignals() {
  if (signals.caught) return;
  signals.caught = true;
  // At least a second: no alarm at all would let a blocked clean-up hang.
  const int grace = realTimeWait("TAVO_END_GRACE_SECONDS", END_GRACE_SECONDS);
  signals.graceSeconds = static_cast<unsigned>(grace > 0 ? grace : 1);
  // SIGPIPE too: "tavo | head" ends the program at its next output. A
  // signal the program was started with ignored (nohup, a shell that
  // ignores SIGPIPE) stays ignored.
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE}) {
    struct sigaction current;
    if (sigaction(sig, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) continue;
    catchSignal(sig, onEndSignal);
  }
  catchSignal(SIGALRM, onGraceOver);
  catchSignal(SIGTSTP, onStop);
  catchSignal(SIGCONT, onContinue);
  // A file grown past the size limit fails its write, which is reported
  // like a full disk, instead of killing the program with the file half done.
  signal(SIGXFSZ, SIG_IGN);
}
