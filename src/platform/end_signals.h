// The signals that end the program or stop it.
#pragma once

// Catches the signals that end the program (Ctrl-C, SIGTERM, a closed
// terminal or pipe), so that it ends through programExit with its
// clean-ups, and the ones that would only stop it in the wrong place.
// Called once at the start; a signal started as ignored stays ignored.
void catchEndSignals();
