// Catching the program's end: runs code that may end the program through
// programExit (the error report, a faulty section, a failed layout) and
// turns that end into a return with its status, so that the caller can go
// on. The track checker goes on with the next track, the fuzz targets with
// the next input, the tests with their checks. The program itself never
// catches its end.
//
// The end jumps back (longjmp) over the frames of the code that was running:
// that code must hold nothing that needs a destructor, as the program's own
// code does not. Runs may nest; the innermost catches.
#pragma once

struct CaughtEnd {
  bool ended;  // programExit was called
  int status;  // the status it was called with, when ended
};

using SeamBody = void (*)(void* context);
CaughtEnd runCatchingProgramEnd(SeamBody body, void* context);

// The same for any callable, such as a lambda.
template <typename Fn>
CaughtEnd runCatchingProgramEnd(Fn fn) {
  return runCatchingProgramEnd([](void* context) { (*static_cast<Fn*>(context))(); }, &fn);
}
