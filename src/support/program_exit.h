// The program's one way out, whatever ends it: the end of main, a fatal
// error, a signal, the end of input, a lost display. The clean-ups run in
// stages, so that what the player made is on disk before anything else is
// tried; then streams are flushed, output errors are told, and the process
// ends with a status that says what happened.
#pragma once

enum ExitStage {
  EXIT_KEEP_WORK,         // finish what the player made: the recording, the screenshot
  EXIT_CLOSE_DISPLAY,     // close the graphics and the window
  EXIT_FINAL_WORDS,       // the report of a race, printed where it still can be
  EXIT_RESTORE_TERMINAL,  // the terminal's settings as they were found
  EXIT_STAGE_COUNT
};

// Exit statuses beside 0 (a normal end). A signal ends the process by that
// same signal once the clean-ups ran.
constexpr int EXIT_STATUS_FAILURE = 1;       // an error the program reports
constexpr int EXIT_STATUS_USAGE = 2;         // a wrong command line or a refused script
constexpr int EXIT_STATUS_DISPLAY_LOST = 3;  // the window's display went away

using CleanupFn = void (*)();
// Clean-ups run stage by stage, within a stage in reverse order of
// registration, each once; a clean-up registered twice runs once.
void registerCleanup(ExitStage stage, CleanupFn fn);

// While a hook is set, programExit calls it instead of ending the process.
// The hook must not return. Only the exit seam (support/exit_seam.h) sets
// one; everything that catches the program's end goes through it.
using ExitHook = void (*)(int status);
void setExitHook(ExitHook hook);

// A failure the run survives (a recording or a picture that could not be
// written): the program goes on to its normal end, which then gives at
// least this status instead of 0.
void noteExitFailure(int status);

// Called from a signal handler (async-signal-safe): the program is to end
// by this signal. True for the first request, false when one is pending.
bool requestEndBySignal(int signal);
// The signal that ends the program, 0 while none does.
int endSignal();
// Raises sig with its default action, as if it had not been caught;
// returns when that does not end the process (a stop, once continued).
// Async-signal-safe.
void raiseUncaught(int sig);
// Ends the process by sig with its default action, as if it had not been
// caught, so the parent sees the signal; async-signal-safe.
[[noreturn]] void raiseWithDefaultAction(int sig);
// At a safe point (the key queue asks before and after every wait for
// keys): when a signal asked the program to end, it ends here, through
// programExit and all its clean-ups.
void leaveIfEndRequested();

// After the display is lost, the libraries' own work at the end of the
// process could reach the dead connection (and hang or crash there): the
// process then ends by _exit once our clean-ups have run.
void endWithoutLibraryExit();

// A short text written with write(2) when the program must end at once
// from a signal handler, where no clean-up can run (the recording's
// temporary file, for instance). The text must stay valid; nullptr: none.
void setEmergencyNote(const char* text);
// Writes the note to standard error; async-signal-safe.
void writeEmergencyNote();
