// Parts of the window that tests reach directly.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

// Handles one window event as the event loop does.
void windowHandleEvent(const SDL_Event& event);
// Draws the framebuffer and reads back what the renderer shows (ARGB, row
// by row), with the rectangle that holds the picture. False without a window.
bool windowReadPixels(std::vector<uint32_t>& argb, int& width, int& height, SDL_Rect& picture);
// Whether the player closed the window.
bool windowClosedByUser();
// The open window, or nullptr.
SDL_Window* windowHandle();
