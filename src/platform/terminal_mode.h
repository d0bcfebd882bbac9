// The terminal's key-by-key mode as the signal handlers (end_signals.cpp)
// need it. Both are async-signal-safe.
#pragma once

// Puts the terminal back as it was found; nothing while the mode is not on.
void terminalRestore();
// After a continue: takes the key-by-key mode again when the program wanted
// it and runs in the foreground.
void terminalResumeKeyByKey();
