// The connection to the display server can break while the program runs
// (the X server ends, a remote session is cut off).
#pragma once

// Called once the video driver is up. When it talks to an X server, a
// broken connection calls onLost (which must not return) instead of
// Xlib's default, which ends the process by exit(): the libraries' exit
// work then waits for or crashes on the dead display, and none of the
// program's own clean-ups run.
void watchDisplayConnection(void (*onLost)());
