#include "own_x_server.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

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

namespace {

// Starts Xvfb on display (":N", or "" for the first free one it finds) and
// returns its number once it listens, "" when it could not start there.
std::string startXvfb(const std::string& xvfb, const std::string& display, pid_t& pid) {
  int ends[2];
  if (pipe(ends) != 0) return "";
  pid = fork();
  if (pid == 0) {
    close(ends[0]);
    const std::string fd = std::to_string(ends[1]);
    // No reset when the last client leaves: a test may close its window
    // and open the next one.
    std::vector<const char*> args = {xvfb.c_str()};
    if (!display.empty()) args.push_back(display.c_str());
    for (const char* a : {"-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp", "-noreset"})
      args.push_back(a);
    args.push_back(nullptr);
    execv(xvfb.c_str(), const_cast<char* const*>(args.data()));
    _exit(127);
  }
  close(ends[1]);
  std::string number;
  char c = 0;
  while (read(ends[0], &c, 1) == 1 && c != '\n') number += c;
  close(ends[0]);
  return number;
}

// A whole number from the environment, or fallback.
int environmentNumber(const char* name, int fallback) {
  const char* text = std::getenv(name);
  if (text == nullptr || *text < '0' || *text > '9') return fallback;
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  return *end == '\0' && value < 65536 ? static_cast<int>(value) : fallback;
}

}  // namespace

bool OwnXServer::start(const std::string& xvfb) {
  // TAVO_TEST_DISPLAY_BASE (and TAVO_TEST_DISPLAY_COUNT, 100 unless set)
  // keeps the tests' servers to a range of displays, for a machine where
  // others are taken by runs beside these; unset, Xvfb takes the first free.
  const int base = environmentNumber("TAVO_TEST_DISPLAY_BASE", -1);
  const int count = base < 0 ? 1 : environmentNumber("TAVO_TEST_DISPLAY_COUNT", 100);
  for (int n = base; n < base + count; ++n) {
    std::string wanted;  // appended, not ":" + ...: GCC 12 warns of a false overlap there
    if (base >= 0) wanted.append(":").append(std::to_string(n));
    const std::string number = startXvfb(xvfb, wanted, pid);
    if (!number.empty()) {
      display = ":" + number;
      return true;
    }
    kill9();  // the display is taken: that server gives up, or is ended now
  }
  return false;
}

void OwnXServer::kill9() {
  // kill takes -1 and 0 as whole groups of processes, so a server never started must not reach it.
  if (pid <= 0) return;
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  pid = -1;
}
