// The platform behind the doors of the floors below it. Until main calls
// installPlatformDoors, the program has the null console (no text out, no
// keys, a clock at 0) and no window: only the headless screen.
#pragma once

// Installs this build's console and window: the terminal and the SDL
// window, or in the page its console and canvas. Called first in main.
void installPlatformDoors();

// The console of this build, behind support/console_driver.h: the terminal
// (terminal_console.cpp), or the page's (page_console.cpp).
void installSystemConsole();
