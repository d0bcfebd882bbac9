// Options of this modern front end. Every argument that begins with "--" is
// one of them and is taken off the command line before the program counts
// its arguments for the adapter letter.
#pragma once

struct FrontEndOptions {
  bool headless;
  bool help;
  bool version;
  const char* scriptPath;
  const char* recordPath;
  const char* replayPath;
  const char* screenshotPath;
  int framesPerSecond;  // pacing of the race loop; 0: the default
  // argv[0] and the arguments that are not options, in their order.
  int argc;
  char** argv;
};

constexpr int FRAME_RATE_MIN = 1;
// A car's place in a curve moves on in whole degrees a frame: above about
// 155 frames per second the computer's cars, which keep below a curve's
// limit speed, no longer move on in the large curves at all.
constexpr int FRAME_RATE_MAX = 150;

// Parses argv into options (argv is reordered in place: the remaining
// arguments come first). Returns 0, or 2 with a message in error (size bytes)
// for an unknown option or a missing or bad value.
int parseFrontEndOptions(int argc, char** argv, FrontEndOptions* options, char* error, int size);

// The text of --help (UTF-8, printed as it stands).
const char* frontEndUsage();
