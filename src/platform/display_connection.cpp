#include "platform/display_connection.h"

#include <dlfcn.h>

namespace {

// Xlib's handler types, with the display as an opaque pointer: the library
// is the one SDL has loaded, found at run time, so tavo needs neither its
// headers nor a link to it, and works the same where SDL uses no X at all.
using IoErrorHandler = int (*)(void* display);
using SetIoErrorHandler = IoErrorHandler (*)(IoErrorHandler handler);

void (*lostHandler)() = nullptr;

int onIoError(void*) {
  // Nothing may touch the display again; the handler leaves through the
  // program's own end and never returns into Xlib.
  if (lostHandler != nullptr) lostHandler();
  return 0;
}

}  // namespace

void watchDisplayConnection(void (*onLost)()) {
  lostHandler = onLost;
  void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
  if (xlib == nullptr) return;  // no X connection in this process
  auto setHandler = reinterpret_cast<SetIoErrorHandler>(dlsym(xlib, "XSetIOErrorHandler"));
  if (setHandler != nullptr) setHandler(onIoError);
  dlclose(xlib);  // only drops the reference taken here; SDL keeps it loaded
}
