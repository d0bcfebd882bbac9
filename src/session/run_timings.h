// When the phases of a run happened, when each race frame began and was
// shown, and each picture of the race the window showed with the cars on
// it, written to a file as the program ends (--timings FILE). The
// benchmark (scripts/bench.sh) reads it; a player never needs it.
#pragma once

#include <string>

// Starts taking the times; the file is written by a clean-up of the
// program's exit. False, with a message, when the file cannot be created.
bool beginRunTimings(const char* path, std::string& error);
// The time of a named phase's end ("database", "plan"). Nothing when not
// taking times.
void markRunPhase(const char* name);
// Called by the session at the start of every race frame, before and after
// the pacer's sleep: the first closes the previous frame (drawn and shown).
void markFrameBoundary(bool afterSleep);
