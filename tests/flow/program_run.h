// Runs a program as a child process with keys on its standard input and
// collects its standard output, its error stream and its exit status.
#pragma once

#include <string>
#include <vector>

struct ProgramRun {
  std::string out;
  std::string err;
  int status;     // exit status, or -1 when it did not exit normally
  bool killed;    // it was still running at the deadline and was killed
};

// argv0 is what the program sees as its own name; executable is the file
// started. workingFolder empty: the test's own.
ProgramRun runProgram(const std::string& executable, const std::string& argv0,
                      const std::vector<std::string>& args, const std::string& input,
                      const std::string& workingFolder = "", int deadlineSeconds = 60);
