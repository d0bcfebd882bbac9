/*
 * Starts programs as child processes and gathers their output and the way they ended, for tests to
 * judge. runTavo prepares pipes and arguments, forks, and lets the child rearrange its descriptors
 * before exec, while the parent feeds input and drains both outputs in one poll loop until they
 * close or time runs out. Only then is the child reaped and its wait status split into exit code
 * or signal. ProgramDirectory supplies a throwaway copy of the executable to run, and
 * commandOutput is the simpler route through a shell, without a time limit.
 */
#include "program_run.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace fs = std::filesystem;

std::string builtExecutable() { return std::string(TAVO_BINARY_DIR) + "/tavo"; }

std::string commandOutput(const std::string& command, int* status) {
  std::string out;
  std::FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    if (status != nullptr) *status = -1;
    return out;
  }
  char buffer[65536];
  size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, got);
  // pclose waits for the command and returns the raw wait status, not the exit code: on Linux an
  // exit with 1 arrives as 256.
  const int ended = pclose(pipe);
  if (status != nullptr) *status = ended;
  return out;
}

bool haveTool(const std::string& name) { return std::system(("command -v " + name + " >/dev/null").c_str()) == 0; }

void childFails(const char* what) {
  std::string message = std::string("test child: ") + what + ": " + std::strerror(errno) + "\n";
  ssize_t ignored = write(STDERR_FILENO, message.data(), message.size());
  (void)ignored;
  // _exit skips exit handlers and stdio flushing, so output buffered in the parent before the fork
  // is not printed twice.
  _exit(127);
}

void expectNoSanitizerReport(const std::string& errors) {
  if (errors.find("runtime error:") != std::string::npos ||
      errors.find("ERROR: AddressSanitizer") != std::string::npos) {
    // A non-fatal failure: the caller goes on and still gets its result.
    ADD_FAILURE() << "sanitizer report from the program:\n" << errors;
  }
}

namespace {

void setNonBlocking(int fd) { fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK); }

}  // namespace

ProgramResult runTavo(const ProgramRun& run) {
  int inPipe[2] = {-1, -1}, outPipe[2], errPipe[2];
  if (run.input == StandardInput::Text && pipe(inPipe) != 0) throw std::runtime_error("pipe");
  if (pipe(outPipe) != 0 || pipe(errPipe) != 0) throw std::runtime_error("pipe");

  // The pointers borrow from run.argv, which outlives the exec. An empty run.argv leaves just the
  // terminating null.
  std::vector<char*> argv;
  for (const std::string& arg : run.argv) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);

  pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork");
  if (child == 0) {
    // An ignored signal stays ignored across exec, and the parent ignores SIGPIPE from its first
    // run on; the program should start with the default.
    signal(SIGPIPE, SIG_DFL);
    int executableFd = -1;
    if (!run.executableSteps.empty()) {
      int dirFd = AT_FDCWD;
      for (const std::string& step : run.executableSteps) {
        int next = openat(dirFd, step.c_str(), O_RDONLY | O_DIRECTORY);
        if (next < 0) childFails("open directory step");
        if (dirFd != AT_FDCWD) close(dirFd);
        dirFd = next;
      }
      // Above the standard descriptors, so that closing standard input
      // below cannot leave the executable itself as the program's input.
      int opened = openat(dirFd, "tavo", O_RDONLY | O_CLOEXEC);
      if (opened < 0) childFails("open executable");
      // Gives the lowest free descriptor from 10 upwards, closed by a successful exec.
      executableFd = fcntl(opened, F_DUPFD_CLOEXEC, 10);
      close(opened);
      if (dirFd != AT_FDCWD) close(dirFd);
    }
    if (run.input == StandardInput::Text) {
      dup2(inPipe[0], STDIN_FILENO);
      close(inPipe[0]);
      // If the child kept this write end, the program would hold its own input open and never see
      // its end.
      close(inPipe[1]);
    } else if (run.input == StandardInput::DevNull) {
      int null = open("/dev/null", O_RDONLY);
      if (null < 0) childFails("open /dev/null");
      dup2(null, STDIN_FILENO);
      close(null);
    } else {
      close(STDIN_FILENO);
    }
    dup2(outPipe[1], STDOUT_FILENO);
    dup2(errPipe[1], STDERR_FILENO);
    for (int fd : {outPipe[0], outPipe[1], errPipe[0], errPipe[1]}) close(fd);
    // Comes after the directory steps, which therefore start from the old directory; a relative
    // run.executable is looked up from the new one.
    if (!run.workingDirectory.empty() && chdir(run.workingDirectory.c_str()) != 0) childFails("chdir");
    for (const auto& [name, value] : run.environment) setenv(name.c_str(), value.c_str(), 1);
    if (executableFd >= 0) {
      fexecve(executableFd, argv.data(), environ);
    } else {
      execv(run.executable.c_str(), argv.data());
    }
    childFails("exec");
  }

  // While the parent holds a write end, reading that pipe never reports the end of output.
  close(outPipe[1]);
  close(errPipe[1]);
  ProgramResult result;
  using Clock = std::chrono::steady_clock;
  std::string pending;  // input bytes not yet written
  int inFd = -1;
  if (run.input == StandardInput::Text) {
    close(inPipe[0]);
    inFd = inPipe[1];
    // A blocking write of a long input could stall the parent while the program waits for its full
    // output pipe to be drained, and neither would move on.
    setNonBlocking(inFd);
    pending = run.inputText;
  }
  int outFd = outPipe[0], errFd = errPipe[0];
  auto deadline = Clock::now() + std::chrono::seconds(run.timeLimitSeconds);
  signal(SIGPIPE, SIG_IGN);  // the program may end before it has read all its input
  while (outFd >= 0 || errFd >= 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    // The remainder is cut to whole milliseconds, so less than one counts as expired. Output
    // collected so far is kept.
    if (left.count() <= 0) {
      kill(child, SIGKILL);
      result.timedOut = true;
      break;
    }
    // Closing the pipe is what tells the program its input has ended; with an empty text this
    // happens on the first pass.
    if (inFd >= 0 && pending.empty()) {
      close(inFd);
      inFd = -1;
    }
    struct pollfd fds[3];
    int count = 0;
    if (outFd >= 0) fds[count++] = {outFd, POLLIN, 0};
    if (errFd >= 0) fds[count++] = {errFd, POLLIN, 0};
    if (inFd >= 0 && !pending.empty()) fds[count++] = {inFd, POLLOUT, 0};
    // On a timeout or an interrupted call every revents is still 0, so the loop below does nothing
    // and the deadline is checked again.
    int ready = poll(fds, static_cast<nfds_t>(count), static_cast<int>(left.count()));
    if (ready < 0 && errno != EINTR) break;
    for (int i = 0; i < count; ++i) {
      if (fds[i].revents == 0) continue;
      if (fds[i].fd == inFd) {
        ssize_t n = write(inFd, pending.data(), pending.size());
        // A write may take only part: if 65536 of 100000 bytes go, 34464 stay for the next round.
        if (n > 0) pending.erase(0, static_cast<size_t>(n));
        if (n < 0 && errno != EAGAIN && errno != EINTR) {
          close(inFd);  // the program has stopped reading
          inFd = -1;
        }
        continue;
      }
      char buffer[65536];
      ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      std::string& sink = fds[i].fd == outFd ? result.out : result.err;
      if (n > 0) {
        sink.append(buffer, static_cast<size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        close(fds[i].fd);
        (fds[i].fd == outFd ? outFd : errFd) = -1;
      }
    }
  }
  // Done before the wait, so that a program still reading its input after closing its outputs sees
  // the end of it.
  for (int fd : {outFd, errFd, inFd}) {
    if (fd >= 0) close(fd);
  }
  int waitStatus = 0;
  while (waitpid(child, &waitStatus, 0) < 0 && errno == EINTR) {
  }
  expectNoSanitizerReport(result.err);
  // A run killed at the deadline normally lands in the signal branch, with exited false and status
  // still -1.
  if (WIFEXITED(waitStatus)) {
    result.exited = true;
    result.status = WEXITSTATUS(waitStatus);
  } else if (WIFSIGNALED(waitStatus)) {
    result.signal = WTERMSIG(waitStatus);
  }
  return result;
}

ProgramDirectory::ProgramDirectory(bool withDatabase) {
  std::string pattern = (fs::temp_directory_path() / "tavo-robust-XXXXXX").string();
  // mkdtemp replaces the X's in place, so pattern holds the real path afterwards.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp");
  path = pattern;
  executable = path + "/tavo";
  fs::copy_file(builtExecutable(), executable);
  if (withDatabase) fs::copy_file(shippedDatabase(), databasePath());
}

ProgramDirectory::~ProgramDirectory() {
  std::error_code ignored;
  // A directory made unreadable by a test must be open again to be removed.
  fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ignored);
  // Each directory is visited before its contents, so its permissions are widened before the
  // iterator descends into it.
  for (const auto& item : fs::recursive_directory_iterator(path, ignored)) {
    fs::permissions(item.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
  }
  fs::remove_all(path, ignored);
}

void ProgramDirectory::writeDatabase(const std::string& bytes) const { writeFile(databasePath(), bytes); }

ProgramRun programRun(const std::string& executable, const std::vector<std::string>& args,
                      const std::string& inputText) {
  ProgramRun run;
  run.executable = executable;
  run.argv = {executable};
  run.argv.insert(run.argv.end(), args.begin(), args.end());
  run.inputText = inputText;
  return run;
}

// The text matters only with StandardInput::Text; the other kinds leave it unused.
ProgramRun ProgramDirectory::run(StandardInput input, const std::string& text) const {
  ProgramRun run = programRun(executable, {}, text);
  run.input = input;
  return run;
}
