// Windows has no signals for Ctrl+C and a closed console window: the
// console calls a handler in a thread of its own (win_end_signals.cpp).
#pragma once

#include <windows.h>

// Set when the program is asked to end, so that a wait for keys ends too.
HANDLE endWaitEvent();
