// The connection to the display server: it can break while the program runs
// (the X server ends, a remote session is cut off), and it can be asked
// cheaply whether anything has arrived on it.
#pragma once

#include <SDL.h>

// Called once the video driver is up. When it talks to an X server, a
// broken connection calls onLost (which must not return) instead of
// Xlib's default, which ends the process by exit(): the libraries' exit
// work then waits for or crashes on the dead display, and none of the
// program's own clean-ups run.
void watchDisplayConnection(void (*onLost)());

// Remembers the X connection of the open window (nullptr: none any more).
// Without one, or on another video driver, displayMayHaveInput always says
// yes.
void watchDisplayInput(SDL_Window* window);
// After a call that talked to the display outside the event pump (drawing,
// the title, full screen): waiting for its answer the libraries may have
// read events off the socket, which then wait inside them, unseen by a
// look at the socket. Until the next round of the pump there may be input.
void displayRequestsSent();
// The event pump has taken everything the libraries held.
void displayPumped();
// False only when the X connection certainly holds nothing for the
// program: nothing was sent since the last round of the pump, no event
// waits in Xlib's queue and nothing waits on the socket. A broken
// connection reads as input, so that the next look at it finds the break.
// One poll of the socket, where a round of SDL's event pump takes a dozen
// calls.
bool displayMayHaveInput();
