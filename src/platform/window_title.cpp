/*
 * Remembers the window title and passes it to SDL when a window is open.
 */
#include "platform/window_title.h"

#include "platform/display_connection.h"
#include "platform/sdl_library.h"
#include "platform/window_internal.h"

namespace {
std::string title = "tavo";
}

void setWindowTitle(const std::string& utf8) {
  title = utf8.empty() ? "tavo" : utf8;
  // The title is already stored here, so windowTitleText returns it even without a window.
  if (windowHandle() == nullptr) return;
  sdl.SDL_SetWindowTitle(windowHandle(), title.c_str());
  displayRequestsSent();
}

const std::string& windowTitleText() { return title; }
