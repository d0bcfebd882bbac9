/*
 * Starts a private Xvfb that picks its own display number and reports it through a pipe, so start
 * waits until that number has arrived.
 */
#include "own_x_server.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

std::string findXvfb() {
  const char* path = std::getenv("PATH");
  std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
  size_t from = 0;
  while (from <= dirs.size()) {
    size_t colon = dirs.find(':', from);
    if (colon == std::string::npos) colon = dirs.size();
    const std::string candidate = dirs.substr(from, colon - from) + "/Xvfb";
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    from = colon + 1;
  }
  return "";
}

bool OwnXServer::start(const std::string& xvfb) {
  int ends[2];
  if (pipe(ends) != 0) return false;
  pid = fork();
  if (pid == 0) {
    close(ends[0]);
    const std::string fd = std::to_string(ends[1]);
    // No reset when the last client leaves: a test may close its window
    // and open the next one.
    execl(xvfb.c_str(), xvfb.c_str(), "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
          "-noreset", static_cast<char*>(nullptr));
    _exit(127);
  }
  // With the parent's copy of the write end closed, the read below meets end of file if the child
  // dies without reporting a number.
  close(ends[1]);
  std::string number;
  char c = 0;
  while (read(ends[0], &c, 1) == 1 && c != '\n') number += c;
  close(ends[0]);
  if (number.empty()) return false;
  display = ":" + number;
  return true;
}

void OwnXServer::kill9() {
  // kill takes -1 and 0 as whole groups of processes, so a server never started must not reach it.
  if (pid <= 0) return;
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  pid = -1;
}
