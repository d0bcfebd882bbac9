#include "platform/display_connection.h"

#include <SDL_syswm.h>
#include <dlfcn.h>
#include <poll.h>

#include "platform/sdl_library.h"

namespace {

// Xlib's functions with the display as an opaque pointer: the library is
// the one SDL has loaded, found at run time, so tavo needs no link to it
// and works the same where SDL uses no X at all.
using IoErrorHandler = int (*)(void* display);
using SetIoErrorHandler = IoErrorHandler (*)(IoErrorHandler handler);
using DisplayCall = int (*)(void* display);  // Display* in Xlib
using EventsQueued = int (*)(void* display, int mode);
constexpr int QUEUED_ALREADY = 0;  // Xlib's QueuedAlready: count, read nothing

struct XInput {
  void* display = nullptr;
  int socket = -1;
  EventsQueued eventsQueued = nullptr;
  bool sentSincePump = true;
};

// The handler stays for the whole run; the connection is watched anew for
// each window.
struct DisplayConnection {
  void (*lostHandler)() = nullptr;
  XInput x;
};

DisplayConnection connection;

int onIoError(void*) {
  // Nothing may touch the display again; the handler leaves through the
  // program's own end and never returns into Xlib.
  if (connection.lostHandler != nullptr) connection.lostHandler();
  return 0;
}

// A function of the Xlib that SDL loaded, or nullptr.
void* xlibFunction(const char* name) {
  void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
  if (xlib == nullptr) return nullptr;  // no X connection in this process
  void* function = dlsym(xlib, name);
  dlclose(xlib);  // only drops the reference taken here; SDL keeps it loaded
  return function;
}

}  // namespace

void watchDisplayConnection(void (*onLost)()) {
  connection.lostHandler = onLost;
  auto setHandler = reinterpret_cast<SetIoErrorHandler>(xlibFunction("XSetIOErrorHandler"));
  if (setHandler != nullptr) setHandler(onIoError);
}

void watchDisplayInput(SDL_Window* window) {
  connection.x = XInput{};
  if (window == nullptr) return;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (sdl.SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
  XInput found;
  found.display = info.info.x11.display;
  found.eventsQueued = reinterpret_cast<EventsQueued>(xlibFunction("XEventsQueued"));
  auto connectionNumber = reinterpret_cast<DisplayCall>(xlibFunction("XConnectionNumber"));
  if (found.display == nullptr || found.eventsQueued == nullptr || connectionNumber == nullptr) return;
  found.socket = connectionNumber(found.display);
  if (found.socket >= 0) connection.x = found;
}

void displayRequestsSent() { connection.x.sentSincePump = true; }

void displayPumped() { connection.x.sentSincePump = false; }

bool displayMayHaveInput() {
  if (connection.x.display == nullptr || connection.x.sentSincePump) return true;
  if (connection.x.eventsQueued(connection.x.display, QUEUED_ALREADY) > 0) return true;
  pollfd socket{connection.x.socket, POLLIN, 0};
  return poll(&socket, 1, 0) != 0;  // readable, hung up, or an error
}
