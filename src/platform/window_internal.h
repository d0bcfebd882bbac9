// Parts of the window that tests reach directly.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

// Handles one window event as the event loop does.
void windowHandleEvent(const SDL_Event& event);
// Presents what changed, as a frame does, and reads back the window's
// pixels (ARGB, row by row), with the rectangle that holds the picture.
// False without a window.
bool windowReadPixels(std::vector<uint32_t>& argb, int& width, int& height, SDL_Rect& picture);
// The window rectangles the latest present handed to the display (none when
// nothing had changed).
const std::vector<SDL_Rect>& windowLastUpdate();
// Whether the player closed the window.
bool windowClosedByUser();
// How many full rounds of SDL's event pump the window has run.
int windowPumpRounds();
// How often the pump runs on its own while the display is quiet, and for
// how long after an event it runs every time; back to the game's own.
void windowSetPumpSpells(uint64_t atLeastMs, uint64_t afterEventMs);
void windowResetPumpSpells();
// The title changed: the borders that show it are drawn again.
void windowTitleChanged();
// The open window, or nullptr.
SDL_Window* windowHandle();
