// Runs a program on a pseudo terminal, as a player would start it: keys are
// typed only once it has put the terminal into its key-by-key mode.
#pragma once

#include <string>
#include <vector>

struct TerminalRun {
  std::string out;  // what the terminal received, its CR LF turned back into LF
  int status;       // exit status, or -1
  bool sawPrompt;   // the text waited for did appear
  bool restored;    // line editing and echo were back on after the program ended
};

// Starts executable on a fresh terminal, waits for waitFor in its output and
// for its key-by-key mode, types keys, and collects everything until it ends.
// The error stream goes nowhere, or to the terminal as well when errorsShown.
TerminalRun runOnTerminal(const std::string& executable, const std::string& waitFor, const std::string& keys,
                          const std::vector<std::string>& args = {}, bool errorsShown = false);
