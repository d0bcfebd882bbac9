// The console on a Linux terminal: code page 437 text converted to UTF-8,
// ANSI screen control only on a terminal, keys from the terminal in
// non-canonical mode or byte by byte from a pipe or file.
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/end_signals.h"
#include "platform/executable_path.h"
#include "platform/key_decoder.h"
#include "platform/platform_doors.h"
#include "platform/terminal_mode.h"
#include "platform/wall_clock.h"
#include "platform/window_text_console.h"
#include "raster/text_screen.h"
#include "support/console.h"
#include "support/console_driver.h"
#include "support/cp437.h"
#include "support/key_input.h"
#include "support/program_exit.h"

namespace {

// How long a lone Esc waits for the rest of a sequence: short enough that
// Esc feels immediate in a game, long enough for a terminal's burst.
constexpr int ESCAPE_WAIT_MS = 40;
constexpr size_t TRANSCRIPT_MAX_BYTES = 1u << 18;

struct TerminalState {
  int stdoutIsTty = -1;  // -1: not asked yet
  int stdinIsTty = -1;
  int screenControl = -1;               // -1: not asked yet; 1: the terminal takes ANSI screen codes
  bool rawWanted = false;               // keys are read key by key from the terminal
  volatile sig_atomic_t rawActive = 0;  // the terminal is in our raw mode now
  bool cleanupRegistered = false;
  struct termios saved = {};
  KeyDecoder decoder = {};
  int outputError = 0;
  bool onTextScreen = false;  // the window's text screen instead of the standard streams
  bool wroteText = false;
  bool lineOpen = false;   // the last text written did not end its line
  std::string transcript;  // what the text screen was given since it was last cleared
};

TerminalState term;

bool stdoutIsTerminal() {
  if (term.stdoutIsTty < 0) {
    int saved = errno;  // isatty sets errno on a pipe; the error report must not see that
    term.stdoutIsTty = isatty(STDOUT_FILENO) ? 1 : 0;
    errno = saved;
  }
  return term.stdoutIsTty == 1;
}

bool stdinIsTerminal() {
  if (term.stdinIsTty < 0) {
    int saved = errno;
    term.stdinIsTty = isatty(STDIN_FILENO) ? 1 : 0;
    errno = saved;
  }
  return term.stdinIsTty == 1;
}

// Whether the terminal database describes this terminal. The program keeps
// to the ANSI codes every described screen terminal understands, but sends
// nothing to a terminal that is "dumb", unnamed or unknown.
bool terminalDescribed(const char* name) {
  if (name == nullptr || *name == '\0' || std::strcmp(name, "dumb") == 0 || std::strchr(name, '/') != nullptr)
    return false;
  std::string dirs;
  auto addDir = [&dirs](const char* dir) {
    if (dir != nullptr && *dir != '\0') dirs += std::string(dir) + ":";
  };
  addDir(std::getenv("TERMINFO"));
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
    addDir((std::string(home) + "/.terminfo").c_str());
  addDir(std::getenv("TERMINFO_DIRS"));
  addDir("/etc/terminfo:/lib/terminfo:/usr/share/terminfo:/usr/lib/terminfo");
  char hex[3];
  std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(name[0]));
  size_t from = 0;
  while (from < dirs.size()) {
    const size_t colon = dirs.find(':', from);
    const std::string dir = dirs.substr(from, colon - from);
    from = colon + 1;
    if (dir.empty()) continue;
    for (const std::string& sub : {std::string(1, name[0]), std::string(hex)}) {
      struct stat entry;
      if (stat((dir + "/" + sub + "/" + name).c_str(), &entry) == 0 && S_ISREG(entry.st_mode)) return true;
    }
  }
  return false;
}

bool screenControl() {
  if (term.screenControl < 0) {
    const int saved = errno;
    term.screenControl = stdoutIsTerminal() && terminalDescribed(std::getenv("TERM")) ? 1 : 0;
    errno = saved;
  }
  return term.screenControl == 1;
}

// Keeps the first failure of standard output for the end of the program.
void noteOutput() {
  if (term.outputError == 0 && std::ferror(stdout)) term.outputError = errno != 0 ? errno : EIO;
}

// Async-signal-safe.
bool inForeground() {
  const pid_t foreground = tcgetpgrp(STDIN_FILENO);
  return foreground != -1 && foreground == getpgrp();
}

// Sets the terminal, also from a process group in the background (at the
// end of a job sent there), which would otherwise be stopped by SIGTTOU
// until it is brought back. Async-signal-safe.
bool setTerminal(const struct termios* settings) {
  sigset_t block, old;
  sigemptyset(&block);
  sigaddset(&block, SIGTTOU);
  sigprocmask(SIG_BLOCK, &block, &old);
  const bool done = tcsetattr(STDIN_FILENO, TCSAFLUSH, settings) == 0;
  sigprocmask(SIG_SETMASK, &old, nullptr);
  return done;
}

// Async-signal-safe: the handlers of a stop and of an end at once use it.
void restoreTerminal() {
  if (term.rawActive) {
    setTerminal(&term.saved);
    term.rawActive = 0;
  }
}

void enterRawMode() {
  term.rawWanted = true;
  if (term.rawActive || !inForeground()) return;
  struct termios raw;
  if (tcgetattr(STDIN_FILENO, &raw) != 0) return;
  term.saved = raw;
  raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
  raw.c_iflag &= static_cast<tcflag_t>(~(ICRNL | INLCR | IXON));  // Enter gives 13 as on DOS
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  if (setTerminal(&raw)) term.rawActive = 1;
}

// Waits up to timeoutMs (-1: forever) for input; true when a read will not
// block. False also when a signal asks the program to end.
bool inputReady(int timeoutMs) {
  struct pollfd fd = {STDIN_FILENO, POLLIN, 0};
  for (;;) {
    int ready = poll(&fd, 1, timeoutMs);
    if (ready > 0) return true;  // data, end of file or an error: read tells which
    if (ready == 0) return false;
    if (errno != EINTR) return true;
    if (endSignal() != 0) return false;
  }
}

// Reads what is there; false at the end of input or on a read error.
bool readInput(unsigned char* buffer, size_t size, ssize_t* got) {
  for (;;) {
    *got = read(STDIN_FILENO, buffer, size);
    if (*got > 0) return true;
    if (*got < 0 && errno == EINTR) continue;
    return false;
  }
}

void pollTerminal(int mayWait) {
  if (!term.cleanupRegistered) {
    term.cleanupRegistered = true;
    registerCleanup(EXIT_RESTORE_TERMINAL, restoreTerminal);
  }
  catchEndSignals();
  enterRawMode();
  unsigned char buffer[64];
  while (keyQueueEmpty()) {
    int timeout = keyDecoderWaiting(&term.decoder) ? ESCAPE_WAIT_MS : (mayWait ? -1 : 0);
    if (!inputReady(timeout)) {
      if (endSignal() != 0) return;
      if (keyDecoderWaiting(&term.decoder)) {
        keyDecoderTimeout(&term.decoder);
        continue;
      }
      return;
    }
    ssize_t got = 0;
    if (!readInput(buffer, sizeof buffer, &got)) {
      keyDecoderTimeout(&term.decoder);
      keyQueueClose();
      return;
    }
    for (ssize_t i = 0; i < got; ++i) keyDecoderFeed(&term.decoder, buffer[i]);
    if (!mayWait && !keyDecoderWaiting(&term.decoder)) return;
  }
}

void pollPipe(int mayWait) {
  // Byte by byte, so that the program takes exactly the keys it asks for and
  // the rest of the input stays for later phases.
  if (!inputReady(mayWait ? -1 : 0)) return;
  unsigned char byte = 0;
  ssize_t got = 0;
  if (readInput(&byte, 1, &got)) {
    keyQueuePush(byte);
  } else {
    keyQueueClose();
  }
}

// The text screen's text since its last clear, for the end that the window
// could not show any more. Only its latest part is kept past the bound (a
// run prints a few screens between clears).
void keepInTranscript(const char* text, size_t length) {
  term.transcript.append(text, length);
  if (term.transcript.size() > TRANSCRIPT_MAX_BYTES)
    term.transcript.erase(0, term.transcript.size() - TRANSCRIPT_MAX_BYTES / 2);
}

// A run that ends inside a line ("Tr7 nicht gefunden") ends it, so that
// whatever comes next (the shell's prompt) starts on a line of its own.
void endOpenLine() {
  if (!term.lineOpen) return;
  term.lineOpen = false;
  if (term.onTextScreen) {
    textScreenWrite("\n", 1);
  } else {
    std::fputc('\n', stdout);
    std::fflush(stdout);
  }
}

void writeConverted(const char* text, size_t length) {
  if (length == 0) return;
  if (!term.wroteText) {
    term.wroteText = true;
    // After the report that the end may still print.
    registerCleanup(EXIT_FINAL_WORDS, endOpenLine);
  }
  // The bell writes nothing on the screen: it leaves the line as it was.
  size_t last = length;
  while (last > 0 && text[last - 1] == '\a') --last;
  if (last > 0) term.lineOpen = text[last - 1] != '\n';
  if (term.onTextScreen) {
    textScreenWrite(text, length);
    keepInTranscript(text, length);
    return;
  }
  char out[4];
  for (size_t i = 0; i < length; ++i) {
    size_t n = cp437ToUtf8(static_cast<unsigned char>(text[i]), out);
    std::fwrite(out, 1, n, stdout);
  }
  noteOutput();
}

// A track file's text: on a terminal its control codes show as the glyphs
// the PC's screen showed for them, so that no escape sequence of a file
// reaches the terminal. Elsewhere the bytes stay as they are.
void terminalWriteOutside(const char* text, size_t length) {
  if (term.onTextScreen || !stdoutIsTerminal()) {
    writeConverted(text, length);
    return;
  }
  size_t from = 0;
  for (size_t i = 0; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte >= 0x20 || byte == '\n') continue;
    writeConverted(text + from, i - from);
    char out[4];
    std::fwrite(out, 1, cp437GlyphToUtf8(byte, out), stdout);
    noteOutput();
    term.lineOpen = true;
    from = i + 1;
  }
  writeConverted(text + from, length - from);
}

void terminalKeyPoll(int mayWait) {
  if (stdinIsTerminal()) {
    pollTerminal(mayWait);
  } else {
    pollPipe(mayWait);
  }
}

void terminalClearScreen() {
  if (term.onTextScreen) {
    textScreenClear();
    term.transcript.clear();
    return;
  }
  if (screenControl()) std::fputs("\x1b[2J\x1b[H", stdout);
  noteOutput();
}

void terminalClearToEndOfLine() {
  if (term.onTextScreen) {
    textScreenClearToEndOfLine();
    return;
  }
  if (screenControl()) std::fputs("\x1b[K", stdout);
  noteOutput();
}

void terminalWriteErrorLine(const char* line, size_t length) {
  if (term.onTextScreen) {
    // The error stream shares the screen, as on the PC.
    writeConverted(line, length);
    return;
  }
  std::fflush(stdout);
  std::fwrite(line, 1, length, stderr);
  std::fflush(stderr);
}

void terminalFlush() {
  if (term.onTextScreen) textScreenShow();
  std::fflush(stdout);
  noteOutput();
}

int terminalOutputError() { return term.outputError; }

constexpr ConsoleDriver TERMINAL_CONSOLE = {
    .write = writeConverted,
    .writeOutside = terminalWriteOutside,
    .clearScreen = terminalClearScreen,
    .clearToEndOfLine = terminalClearToEndOfLine,
    .writeErrorLine = terminalWriteErrorLine,
    .flush = terminalFlush,
    .outputError = terminalOutputError,
    .ringBell = nullptr,
    .keys = terminalKeyPoll,
    .clock = monotonicSeconds,
    .executablePath = systemExecutablePath,
};

}  // namespace

void installSystemConsole() { installConsole(&TERMINAL_CONSOLE); }

void terminalRestore() { restoreTerminal(); }

void terminalResumeKeyByKey() {
  if (term.rawWanted && !term.rawActive && inForeground()) enterRawMode();
}

void consoleUseTextScreen(bool on) { term.onTextScreen = on; }

const std::string& consoleTextScreenTranscript() { return term.transcript; }
