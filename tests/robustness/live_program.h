// A tavo that keeps running while a test acts on it: sends it signals,
// keeps its input open, cuts its display, stops and continues it. Its
// output is drained all the while, so that it never blocks on a full pipe.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <string>
#include <vector>

struct LiveOptions {
  std::vector<std::string> argv;         // argv[0] is the executable
  std::vector<std::string> environment;  // "NAME=value" set (or "NAME=" to remove) in the child
  std::string workingDirectory;
  bool onTerminal = false;       // a fresh pseudo-terminal as controlling terminal and all three streams
  long fileSizeLimit = 0;        // RLIMIT_FSIZE in bytes; 0: unchanged
  bool outputToDevFull = false;  // standard output on /dev/full
};

struct LiveProgram {
  pid_t pid = -1;
  int master = -1;                      // the terminal's master side (onTerminal)
  struct termios initialTerminal = {};  // its settings before the program started
  int input = -1;                       // the write end of standard input (pipe)
  int output = -1;                      // what the program writes to standard output (and to the terminal)
  int errors = -1;                      // standard error (pipe; on the terminal it is in output)
  std::string out;
  std::string err;

  LiveProgram() = default;
  LiveProgram(const LiveProgram&) = delete;
  LiveProgram& operator=(const LiveProgram&) = delete;
  ~LiveProgram();  // kills a program still running

  bool start(const LiveOptions& options);
  void type(const std::string& keys);
  void closeInput();
  // Drains the output until text appears; false after seconds.
  bool waitFor(const std::string& text, double seconds);
  // Drains for seconds.
  void drain(double seconds);
  // Waits for the end while draining; false after seconds (still running).
  // A sanitizer report of the ended program fails the test.
  bool waitForEnd(int* waitStatus, double seconds);
};

// Exit status or 128 + signal, for messages.
std::string describeStatus(int waitStatus);
