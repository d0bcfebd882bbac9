// The program's one way out: clean-ups run in reverse order of registration,
// streams are flushed, then the process ends with the status.
#pragma once

using CleanupFn = void (*)();
void registerCleanup(CleanupFn fn);

// The failure seam: while a hook is set, programExit calls it instead of
// ending the process. The hook must not return (it jumps back to the caller
// that wants to go on, as the track checker and the fuzz targets do).
using ExitHook = void (*)(int status);
void setExitHook(ExitHook hook);
