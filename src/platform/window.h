// The window of this build behind the presenter door (raster/presenter.h):
// the SDL window (window.cpp), or the page's canvas (browser_window.cpp).
#pragma once

#include <string>

// Whether the window system answers, so that a window could be opened.
bool windowAvailable();
// Opens the window for the open framebuffer; on failure returns false and
// puts the reason into error.
bool windowOpen(std::string& error);
// Shows the framebuffer once and handles pending window events.
void windowShow();
void windowClose();
