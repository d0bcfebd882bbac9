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
// Shows the framebuffer once and handles pending window events.
void presenterShow();
void presenterClose();

// The window behind the presenter, installed by the platform. Without one
// (nullptr, or before the platform installs it) there is no window system:
// only the headless screen opens.
struct PresenterWindow {
  bool (*available)();
  bool (*open)(std::string& error);
  void (*show)();
  void (*close)();
};
// The window must live as long as the program.
void installPresenterWindow(const PresenterWindow* window);
