#include "terminal_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto DEADLINE = std::chrono::seconds(30);

// Reads what the terminal has for us within waitMs; false once it is closed.
bool readSome(int master, std::string* out, int waitMs) {
  struct pollfd fd = {master, POLLIN, 0};
  if (poll(&fd, 1, waitMs) <= 0) return true;
  char buffer[4096];
  ssize_t n = read(master, buffer, sizeof buffer);
  if (n <= 0) return false;
  out->append(buffer, static_cast<size_t>(n));
  return true;
}

bool lineEditingOn(int slave) {
  struct termios t;
  return tcgetattr(slave, &t) == 0 && (t.c_lflag & ICANON) != 0 && (t.c_lflag & ECHO) != 0;
}

std::string withoutCarriageReturns(const std::string& text) {
  std::string plain;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    plain += text[i];
  }
  return plain;
}

}  // namespace

TerminalRun runOnTerminal(const std::string& executable, const std::string& waitFor, const std::string& keys,
                          const std::vector<std::string>& args, bool errorsShown) {
  TerminalRun run{"", -1, false, false};
  int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return run;
  std::string slaveName = ptsname(master);

  pid_t child = fork();
  if (child == 0) {
    setsid();
    int slave = open(slaveName.c_str(), O_RDWR);
    int null = open("/dev/null", O_WRONLY);
    if (slave < 0 || null < 0) _exit(126);
    dup2(slave, STDIN_FILENO);
    dup2(slave, STDOUT_FILENO);
    dup2(errorsShown ? slave : null, STDERR_FILENO);
    std::vector<char*> argv = {const_cast<char*>(executable.c_str())};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    // A terminal the terminal database knows, whatever the tests run under.
    setenv("TERM", "xterm", 1);
    execv(executable.c_str(), argv.data());
    _exit(127);
  }
  // Our own handle keeps the terminal alive after the program has left it,
  // so that its settings can still be read.
  int slave = open(slaveName.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  auto deadline = Clock::now() + DEADLINE;

  while (Clock::now() < deadline && run.out.find(waitFor) == std::string::npos) {
    if (!readSome(master, &run.out, 20)) break;
  }
  run.sawPrompt = run.out.find(waitFor) != std::string::npos;
  // Keys typed while the terminal still edits lines would be flushed when
  // the program switches it; wait for the switch.
  while (run.sawPrompt && Clock::now() < deadline && lineEditingOn(slave)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (run.sawPrompt && write(master, keys.data(), keys.size()) < 0) run.sawPrompt = false;

  int status = 0;
  bool ended = false;
  while (Clock::now() < deadline) {
    readSome(master, &run.out, 20);
    if (!ended && waitpid(child, &status, WNOHANG) == child) {
      ended = true;
      // What it wrote last may still be on its way through the terminal.
      size_t before;
      do {
        before = run.out.size();
        readSome(master, &run.out, 50);
      } while (run.out.size() != before);
      break;
    }
  }
  if (!ended) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
  }
  run.status = ended && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.restored = lineEditingOn(slave);
  if (slave >= 0) close(slave);
  close(master);
  run.out = withoutCarriageReturns(run.out);
  return run;
}
