// An X server of a test's own: nothing else draws on it, nobody else's
// windows take its focus, and the test may end it whenever it likes.
#pragma once

#include <sys/types.h>

#include <string>

// The Xvfb on the PATH, or "" where none is installed.
std::string findXvfb();

struct OwnXServer {
  pid_t pid = -1;
  std::string display;  // ":N", the first free number

  bool start(const std::string& xvfb);
  void kill9();
  ~OwnXServer() { kill9(); }
};
