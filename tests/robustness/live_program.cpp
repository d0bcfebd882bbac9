/*
 * Runs a program as a child process on pipes or a pseudo-terminal and gathers what it writes while
 * a test acts on it. start() forks and leaves the parent's ends of the streams in the object; the
 * other methods work on those descriptors and on pid. Both waiting methods go through drain(),
 * which appends to out and err, so text is only seen after a drain. A descriptor or pid of -1
 * means there is nothing to act on.
 */
#include "live_program.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>

#include "program_run.h"

namespace {

using Clock = std::chrono::steady_clock;

// Reads until nothing is left for now: end of file, an error and an empty non-blocking descriptor
// all end the loop. It relies on start() having set O_NONBLOCK, or the last read would block.
void readInto(int fd, std::string& text) {
  if (fd < 0) return;
  char buffer[8192];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) return;
    text.append(buffer, static_cast<size_t>(n));
  }
}

}  // namespace

LiveProgram::~LiveProgram() {
  if (pid > 0) {
    kill(pid, SIGKILL);
    kill(pid, SIGCONT);
    waitpid(pid, nullptr, 0);
  }
  // On a terminal output is the same descriptor as master, so it is skipped here and closed once
  // below.
  for (int fd : {master, input, output, errors})
    if (fd >= 0 && fd != master) close(fd);
  if (master >= 0) close(master);
}

// True means only that the fork worked; a failed chdir or execv shows up later as the child's end.
bool LiveProgram::start(const LiveOptions& options) {
  int slave = -1;
  int inPipe[2] = {-1, -1}, outPipe[2] = {-1, -1}, errPipe[2] = {-1, -1};
  if (options.onTerminal) {
    if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) return false;
    // Read before the fork, so the child cannot have changed the settings yet.
    if (tcgetattr(master, &initialTerminal) != 0) return false;
  } else if (pipe(inPipe) != 0 || pipe(outPipe) != 0) {
    return false;
  }
  if (pipe(errPipe) != 0) return false;
  pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    // An ignored signal stays ignored across fork and execv, and type() ignores SIGPIPE in the
    // test process.
    signal(SIGPIPE, SIG_DFL);
    if (options.onTerminal) {
      // Only a session leader can take a controlling terminal, so setsid() must precede TIOCSCTTY.
      setsid();
      ioctl(slave, TIOCSCTTY, 0);
      for (int fd = 0; fd <= 2; ++fd) dup2(slave, fd);
      if (slave > 2) close(slave);
      close(master);
      close(errPipe[0]);
      close(errPipe[1]);
    } else {
      dup2(inPipe[0], STDIN_FILENO);
      dup2(outPipe[1], STDOUT_FILENO);
      dup2(errPipe[1], STDERR_FILENO);
      // A write end of its own input left open in the child would keep it from seeing end of file
      // after closeInput().
      for (int fd : {inPipe[0], inPipe[1], outPipe[0], outPipe[1], errPipe[0], errPipe[1]}) close(fd);
    }
    if (options.outputToDevFull) {
      const int full = open("/dev/full", O_WRONLY);
      if (full < 0) childFails("/dev/full");
      dup2(full, STDOUT_FILENO);
      close(full);
    }
    for (const std::string& setting : options.environment) {
      // Splits at the first equals sign: "TERM=" gives the name TERM and an empty value, which
      // unsets it.
      const size_t equals = setting.find('=');
      const std::string name = setting.substr(0, equals);
      const std::string value = setting.substr(equals + 1);
      if (value.empty())
        unsetenv(name.c_str());
      else
        setenv(name.c_str(), value.c_str(), 1);
    }
    if (options.fileSizeLimit > 0) {
      struct rlimit limit = {static_cast<rlim_t>(options.fileSizeLimit), static_cast<rlim_t>(options.fileSizeLimit)};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) childFails("setrlimit");
    }
    if (!options.workingDirectory.empty() && chdir(options.workingDirectory.c_str()) != 0) childFails("chdir");
    std::vector<char*> argv;
    for (const std::string& arg : options.argv) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    childFails("execv");
  }
  if (options.onTerminal) {
    close(slave);
    output = master;
    close(errPipe[1]);
    close(errPipe[0]);
  } else {
    // With the child's ends closed here, output and errors can reach end of file once the last
    // writer is gone.
    close(inPipe[0]);
    close(outPipe[1]);
    close(errPipe[1]);
    input = inPipe[1];
    output = outPipe[0];
    errors = errPipe[0];
    fcntl(errors, F_SETFL, fcntl(errors, F_GETFL) | O_NONBLOCK);
  }
  fcntl(output, F_SETFL, fcntl(output, F_GETFL) | O_NONBLOCK);
  return true;
}

void LiveProgram::type(const std::string& keys) {
  const int fd = master >= 0 ? master : input;
  if (fd < 0) return;
  signal(SIGPIPE, SIG_IGN);  // the program may have ended before reading them
  ssize_t ignored = write(fd, keys.data(), keys.size());
  (void)ignored;
}

// Resetting to -1 makes a second call harmless and keeps the destructor from closing the
// descriptor again.
void LiveProgram::closeInput() {
  if (input >= 0) close(input);
  input = -1;
}

void LiveProgram::drain(double seconds) {
  const auto deadline =
      Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  // Runs at least once, even for zero seconds, and each poll may wait 20 ms past the deadline.
  do {
    struct pollfd fds[2] = {{output, POLLIN, 0}, {errors, POLLIN, 0}};
    poll(fds, errors >= 0 ? 2 : 1, 20);
    readInto(output, out);
    readInto(errors, err);
  } while (Clock::now() < deadline);
}

// Searches everything gathered since the start, so text that appeared earlier matches at once.
bool LiveProgram::waitFor(const std::string& text, double seconds) {
  const auto deadline =
      Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  while (out.find(text) == std::string::npos) {
    if (Clock::now() > deadline) return false;
    drain(0.02);
  }
  return true;
}

bool LiveProgram::waitForEnd(int* waitStatus, double seconds) {
  const auto deadline =
      Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  for (;;) {
    drain(0.02);
    if (waitpid(pid, waitStatus, WNOHANG) == pid) {
      // The process is reaped, so its number may be reused; -1 keeps the destructor from killing a
      // stranger.
      pid = -1;
      // Picks up what was written between the last drain and the end.
      drain(0.05);
      // On its terminal the program's error stream is in its output.
      expectNoSanitizerReport(master >= 0 ? out : err);
      return true;
    }
    if (Clock::now() > deadline) return false;
  }
}

// An exit with 1 gives "exit status 1"; a signal is given by its system description, not its
// number.
std::string describeStatus(int waitStatus) {
  if (WIFEXITED(waitStatus)) return "exit status " + std::to_string(WEXITSTATUS(waitStatus));
  if (WIFSIGNALED(waitStatus)) return std::string("signal ") + strsignal(WTERMSIG(waitStatus));
  return "status " + std::to_string(waitStatus);
}
