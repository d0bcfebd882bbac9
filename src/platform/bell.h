// The bell (code 7 written to standard output) also sounds through a hook
// that the window installs where a sound device exists.
#pragma once

using BellHook = void (*)();
void setBellHook(BellHook hook);
