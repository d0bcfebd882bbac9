// Options of this modern front end. Every argument that begins with "-" is
// one of them (or refused) and is taken off the command line before the
// program counts its arguments for the adapter letter, so "tavo --fps 30 h"
// still forces the Hercules screen.
#pragma once

#include <cstdint>

struct FrontEndOptions {
  bool headless;
  bool help;
  bool version;
  bool noRecords;  // keep no records of this run's races
  bool meeting;    // the races for two players are the heats of meetings
  bool records;    // print the records table and end
  const char* scriptPath;
  const char* recordPath;
  const char* replayPath;
  const char* screenshotPath;
  const char* databasePath;  // the tracks of this file instead of the shipped database
  bool edit;                 // the track builder instead of the race (--edit [N])
  char editDigit;            // the track it opens, '1' to '9'; 0: the first one free
  const char* piecesPath;    // the builder's piece catalogue instead of the shipped pieces.txt
  bool window;               // the whole run in the window, whatever the streams are
  bool unknownOption;        // the error is an argument that is no option: show the usage
  const char* timingsPath;   // when the phases and frames happened (scripts/bench.sh)
  int framesPerSecond;       // pacing of the race loop; 0: the default
  bool netHost;              // --host: wait for a friend over the network
  char joinHost[256];        // --join: the host's name or address; empty: not joining
  uint16_t netPort;          // the host's port (set whenever netHost or joinHost is)
  // argv[0] and the arguments that are not options, in their order.
  int argc;
  char** argv;
};

// A car's place in a curve moves on in whole degrees a frame, and the
// smaller a frame's step the more of it the cut takes: from 100 frames per
// second on, a car at the slow level stops for good in the first curve of
// most shipped tracks (from 158 the computer's cars too). At 1 frame per
// second a car at the fast level stops in a curve. Between these every
// level drives every shipped track (docs/race.md).
constexpr int FRAME_RATE_MIN = 2;
constexpr int FRAME_RATE_MAX = 99;

// Parses argv into options (argv is reordered in place: the remaining
// arguments come first). Returns 0, or EXIT_STATUS_USAGE with a message in error (size bytes)
// for an unknown option or a missing or bad value. "-h" is "--help"; any
// other argument that begins with '-' and is no option is refused.
int parseFrontEndOptions(int argc, char** argv, FrontEndOptions* options, char* error, int size);

// Whether the run keeps to the streams it was started with, never the
// window: --headless brings its own screen, --script and --replay their own
// keys (--record keeps whatever keys the program reads, the window's too).
// --window is refused with them, and without them a run started without a
// terminal opens the window.
bool bringsOwnStreams(const FrontEndOptions& options);

// Whether the run keeps the players' records: not with --no-records, and
// not when a script or a recording plays (it repeats a race, it sets none).
bool keepsRecords(const FrontEndOptions& options);

// The text of --help (UTF-8, printed as it stands).
const char* frontEndUsage();
