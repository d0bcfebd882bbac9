// The window of this build behind the presenter door (raster/presenter.h):
// the SDL window (window.cpp), or the page's canvas (page_window.cpp).
#pragma once

#include <string>

// Whether the window system answers, so that a window could be opened.
bool windowAvailable();
// Opens the window for the open framebuffer; on failure returns false and
// puts the reason into error.
bool windowOpen(std::string& error);
// Shows what changed in the framebuffer, and only that.
void windowShowPicture();
// Handles what the window system has sent (keys, closing, resizing).
void windowTakeEvents();
// The pictures a second the screen that shows the window refreshes.
double windowDisplayRate();
void windowClose();
// Puts the title (UTF-8) on the open window; nothing without one. The
// title's text itself is kept by platform/window_title.h.
void windowShowTitle(const std::string& utf8);
