/*
 * Runs a child program with its three standard streams on pipes and returns what it wrote and how
 * it ended. runProgram makes the pipes, forks, and hands the parent's ends to exchange, which owns
 * and closes them. Only after exchange returns is the child reaped, so a child killed at the
 * deadline is collected by the same waitpid.
 */
#include "program_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>

namespace {

void closeIfOpen(int* fd) {
  if (*fd >= 0) close(*fd);
  *fd = -1;
}

// Feeds the input and drains both output pipes together, so that neither
// side can block the other.
void exchange(int inFd, int outFd, int errFd, const std::string& input, ProgramRun* run,
              pid_t child, int deadlineSeconds) {
  size_t written = 0;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(deadlineSeconds);
  // With nothing to send, the child must see end of file at once instead of waiting for keys.
  if (input.empty()) closeIfOpen(&inFd);
  while (outFd >= 0 || errFd >= 0) {
    struct pollfd fds[3];
    int count = 0;
    // owners[i] points to the variable behind fds[i], as the positions shift: once the input is
    // closed, fds[0] is the output pipe. Closing through the pointer sets -1, which drops the pipe
    // from the next round.
    int* owners[3];
    if (inFd >= 0) { fds[count] = {inFd, POLLOUT, 0}; owners[count++] = &inFd; }
    if (outFd >= 0) { fds[count] = {outFd, POLLIN, 0}; owners[count++] = &outFd; }
    if (errFd >= 0) { fds[count] = {errFd, POLLIN, 0}; owners[count++] = &errFd; }
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      kill(child, SIGKILL);
      run->killed = true;
      break;
    }
    int ready = poll(fds, static_cast<nfds_t>(count), static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    // On a timeout the top of the loop finds no time left and kills the child.
    if (ready <= 0) continue;
    for (int i = 0; i < count; ++i) {
      // Any event counts, not just POLLIN: a pipe whose writers are gone may report only POLLHUP,
      // and the read then returns 0 and closes it.
      if (fds[i].revents == 0) continue;
      int* fd = owners[i];
      if (fd == &inFd) {
        ssize_t n = write(inFd, input.data() + written, input.size() - written);
        if (n > 0) written += static_cast<size_t>(n);
        if (n < 0 || written == input.size()) closeIfOpen(&inFd);  // done, or the child left
        continue;
      }
      char buffer[4096];
      ssize_t n = read(*fd, buffer, sizeof buffer);
      if (n > 0) {
        (fd == &outFd ? run->out : run->err).append(buffer, static_cast<size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        closeIfOpen(fd);
      }
    }
  }
  closeIfOpen(&inFd);
  closeIfOpen(&outFd);
  closeIfOpen(&errFd);
}

}  // namespace

ProgramRun runProgram(const std::string& executable, const std::string& argv0,
                      const std::vector<std::string>& args, const std::string& input,
                      const std::string& workingFolder, int deadlineSeconds) {
  signal(SIGPIPE, SIG_IGN);  // a child that ends before reading all keys
  ProgramRun run{"", "", -1, false};
  int in[2], out[2], err[2];
  if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) {
    run.err = "pipe failed";
    return run;
  }
  std::vector<std::string> words = args;
  words.insert(words.begin(), argv0);
  std::vector<char*> argv;
  // The pointers lead into words, which must not change from here on.
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  pid_t child = fork();
  if (child == 0) {
    // The copies made by dup2 stay open across execv, while the O_CLOEXEC originals close.
    dup2(in[0], STDIN_FILENO);
    dup2(out[1], STDOUT_FILENO);
    dup2(err[1], STDERR_FILENO);
    if (!workingFolder.empty() && chdir(workingFolder.c_str()) != 0) _exit(126);
    execv(executable.c_str(), argv.data());
    _exit(127);
  }
  close(in[0]);
  // While the parent held a write end, its reads would never reach end of file.
  close(out[1]);
  close(err[1]);
  if (child < 0) {
    close(in[1]);
    close(out[0]);
    close(err[0]);
    run.err = "fork failed";
    return run;
  }
  exchange(in[1], out[0], err[0], input, &run, child, deadlineSeconds);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // An exit with 3 gives 3, an end by a signal gives -1; 126 and 127 can also come from the failed
  // chdir or execv above.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}
