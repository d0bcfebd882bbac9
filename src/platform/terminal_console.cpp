// The console on a Linux terminal: code page 437 text converted to UTF-8,
// ANSI screen control only on a terminal, keys from the terminal in
// non-canonical mode or byte by byte from a pipe or file.
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/bell.h"
#include "platform/key_decoder.h"
#include "support/console.h"
#include "support/cp437.h"
#include "support/key_input.h"
#include "support/program_exit.h"

namespace {

// How long a lone Esc waits for the rest of a sequence: short enough that
// Esc feels immediate in a game, long enough for a terminal's burst.
constexpr int ESCAPE_WAIT_MS = 40;

struct TerminalState {
  int stdoutIsTty = -1;  // -1: not asked yet
  int stdinIsTty = -1;
  bool rawActive = false;
  bool handlersInstalled = false;
  struct termios saved = {};
  KeyDecoder decoder = {};
  BellHook bell = nullptr;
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

void restoreTerminal() {
  if (term.rawActive) {
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &term.saved);
    term.rawActive = false;
  }
}

void onFatalSignal(int sig) {
  // Only async-signal-safe calls here: put the terminal back, then let the
  // signal end the process as it would have without us.
  if (term.rawActive) tcsetattr(STDIN_FILENO, TCSAFLUSH, &term.saved);
  signal(sig, SIG_DFL);
  raise(sig);
}

void onStop(int) {
  if (term.rawActive) tcsetattr(STDIN_FILENO, TCSAFLUSH, &term.saved);
  signal(SIGTSTP, SIG_DFL);
  raise(SIGTSTP);
}

void enterRawMode();

void onContinue(int) {
  signal(SIGTSTP, onStop);
  if (term.rawActive) {
    term.rawActive = false;
    enterRawMode();
  }
}

void installHandlers() {
  if (term.handlersInstalled) return;
  term.handlersInstalled = true;
  // SIGPIPE too: "tavo | head" ends the program at its next output while the
  // keys come raw. A signal the program was started with ignored (nohup,
  // a shell that ignores SIGPIPE) stays ignored.
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE}) {
    struct sigaction current;
    if (sigaction(sig, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) continue;
    signal(sig, onFatalSignal);
  }
  signal(SIGTSTP, onStop);
  signal(SIGCONT, onContinue);
  registerCleanup(restoreTerminal);
}

void enterRawMode() {
  if (term.rawActive) return;
  struct termios raw;
  if (tcgetattr(STDIN_FILENO, &raw) != 0) return;
  term.saved = raw;
  installHandlers();
  raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
  raw.c_iflag &= static_cast<tcflag_t>(~(ICRNL | INLCR | IXON));  // Enter gives 13 as on DOS
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  if (tcsetattr(STDIN_FILENO, TCSAFLUSH, &raw) == 0) term.rawActive = true;
}

// Waits up to timeoutMs (-1: forever) for input; true when a read will not block.
bool inputReady(int timeoutMs) {
  struct pollfd fd = {STDIN_FILENO, POLLIN, 0};
  for (;;) {
    int ready = poll(&fd, 1, timeoutMs);
    if (ready > 0) return true;  // data, end of file or an error: read tells which
    if (ready == 0) return false;
    if (errno != EINTR) return true;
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
  enterRawMode();
  unsigned char buffer[64];
  while (keyQueueEmpty()) {
    int timeout = keyDecoderWaiting(&term.decoder) ? ESCAPE_WAIT_MS : (mayWait ? -1 : 0);
    if (!inputReady(timeout)) {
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
  if (!mayWait && !inputReady(0)) return;
  unsigned char byte = 0;
  ssize_t got = 0;
  if (readInput(&byte, 1, &got)) {
    keyQueuePush(byte);
  } else {
    keyQueueClose();
  }
}

void writeConverted(const char* text, size_t length) {
  char out[4];
  for (size_t i = 0; i < length; ++i) {
    size_t n = cp437ToUtf8(static_cast<unsigned char>(text[i]), out);
    std::fwrite(out, 1, n, stdout);
  }
}

}  // namespace

void terminalKeyPoll(int mayWait) {
  if (stdinIsTerminal()) {
    pollTerminal(mayWait);
  } else {
    pollPipe(mayWait);
  }
}

void setBellHook(BellHook hook) { term.bell = hook; }

void clrscr() {
  if (stdoutIsTerminal()) std::fputs("\x1b[2J\x1b[H", stdout);
}

void clreol() {
  if (stdoutIsTerminal()) std::fputs("\x1b[K", stdout);
}

void conPrintf(const char* format, ...) {
  char small[512];
  va_list args;
  va_start(args, format);
  va_list copy;
  va_copy(copy, args);
  int length = std::vsnprintf(small, sizeof small, format, args);
  va_end(args);
  if (length < 0) {
    va_end(copy);
    return;
  }
  if (static_cast<size_t>(length) < sizeof small) {
    writeConverted(small, static_cast<size_t>(length));
  } else {
    std::string big(static_cast<size_t>(length) + 1, '\0');
    std::vsnprintf(big.data(), big.size(), format, copy);
    writeConverted(big.data(), static_cast<size_t>(length));
  }
  va_end(copy);
}

void conWrite(const char* text) { writeConverted(text, std::strlen(text)); }

void conPutc(int ch) {
  char byte = static_cast<char>(ch);
  writeConverted(&byte, 1);
  if (ch == 7) {
    std::fflush(stdout);
    if (term.bell != nullptr) term.bell();
  }
}

void putch(int ch) { conPutc(ch); }

void conPerror(const char* prefix) {
  int error = errno;
  std::fflush(stdout);
  std::fprintf(stderr, "%s: %s\n", prefix, std::strerror(error));
  std::fflush(stderr);
}

void conFlush() { std::fflush(stdout); }
