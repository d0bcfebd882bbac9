// Where the framebuffer is shown: nowhere (the headless screen) or a window.
// The graphics set-up opens and closes it; presentFrame and the key source
// call into it. The window is the platform's, installed at the start.
#pragma once

#include <string>

#include "raster/graphics_state.h"

// Whether a screen could be opened now: always when headless, otherwise
// when the window system answers.
bool presenterAvailable();
// Opens the screen for the open framebuffer; on failure returns false and
// puts the reason into error.
bool presenterOpen(std::string& error);
// Shows the framebuffer once and handles pending window events. While the
// display shows the race between its frames, a race frame's own picture is
// left to the next of those.
void presenterShow();
void presenterClose();

// How many pictures a second the display shows; 0 when it shows none
// (headless, or the text screen).
double presenterDisplayRate();
// Whether pictures between the race frames follow each race frame from now
// on (the pacer says so before each frame): the race frame's own picture is
// then left to the first of them, so that a car never steps back.
void presenterGlideBetweenFrames(bool on);
// A picture between two race frames, fraction (0 to 1) of the way from the
// frame before the latest one to the latest: the cars glide
// (raster/glide_lines.h). Only the picture changes; no events are handled.
// False, showing nothing, when no car has moved.
bool presenterShowBetween(double fraction);

// The window behind the presenter, installed by the platform. Without one
// (nullptr, or before the platform installs it) there is no window system:
// only the headless screen opens.
struct PresenterWindow {
  bool (*available)();
  bool (*open)(std::string& error);
  void (*showPicture)();    // what changed in the framebuffer, and only that
  void (*takeEvents)();     // what the window system has sent (keys, closing, resizing)
  double (*displayRate)();  // pictures a second of the screen that shows the window
  void (*close)();
};
// The window must live as long as the program.
void installPresenterWindow(const PresenterWindow* window);
