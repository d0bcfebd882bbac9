// Runs a built executable (tavo, or a tool built from its code) as a
// separate process, the way a user or a script would, and collects what it
// printed and how it ended. A run that does not end within its time limit
// is killed and marked, so that a hang fails a test instead of stopping the
// suite.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "test_files.h"

enum class StandardInput { Text, Closed, DevNull };

struct ProgramRun {
  std::string executable;         // the file to start
  std::vector<std::string> argv;  // argv[0] included; empty: no arguments at all
  StandardInput input = StandardInput::Text;
  std::string inputText;         // with StandardInput::Text; closed after writing
  std::string workingDirectory;  // empty: unchanged
  // When not empty, the executable is "tavo" in the directory reached by
  // these steps (the first from the current directory, each further one
  // relative to the one before), so that paths longer than the system
  // takes in one call can be reached; it is started from its descriptor.
  std::vector<std::string> executableSteps;
  int timeLimitSeconds = 30;
  // Variables set in the child's environment (name, value).
  std::vector<std::pair<std::string, std::string>> environment;
};

struct ProgramResult {
  bool exited = false;  // ended through exit (status valid)
  int status = -1;
  int signal = 0;  // the signal that ended it, when it did not exit
  bool timedOut = false;
  std::string out;
  std::string err;
};

ProgramResult runTavo(const ProgramRun& run);

// In a forked child that could not become the program: says what failed
// and why (errno) on standard error and ends the child with status 127.
[[noreturn]] void childFails(const char* what);
// In the sanitizer build the program under test is sanitized too: any
// report of it on its error stream fails the test, whatever the test
// itself expects. runTavo looks at every run's.
void expectNoSanitizerReport(const std::string& errors);

// A run of executable with argv[0] its path, the given arguments and the
// given text on standard input.
ProgramRun programRun(const std::string& executable, const std::vector<std::string>& args,
                      const std::string& inputText = "");

// A fresh directory that holds a copy of the built tavo and, unless told
// otherwise, the shipped database beside it. Removed with everything in it.
struct ProgramDirectory {
  std::string path;
  std::string executable;  // path/tavo

  explicit ProgramDirectory(bool withDatabase = true);
  ~ProgramDirectory();
  ProgramDirectory(const ProgramDirectory&) = delete;
  ProgramDirectory& operator=(const ProgramDirectory&) = delete;

  std::string databasePath() const { return path + "/TAVO.GB1"; }
  void writeDatabase(const std::string& bytes) const;
  // A run of this copy with argv[0] its full path and the given input.
  ProgramRun run(StandardInput input, const std::string& text = "") const;
};

// What a shell command printed on standard output. With status: its wait
// status as pclose gives it, -1 when it could not be started.
std::string commandOutput(const std::string& command, int* status = nullptr);
// Whether a program of this name is on the PATH.
bool haveTool(const std::string& name);

std::string builtExecutable();
