// The keys of Windows (the console's input records and the window's
// messages) in the DOS key codes of platform/dos_keys.h.
#pragma once

#include <windows.h>

#include "platform/dos_keys.h"

// The key a virtual key code names; ctrl and alt as held (AltGr, which is
// Ctrl+Alt to Windows, counts as neither: what it types stays a character).
KeyPress keyPressOfVirtualKey(WORD virtualKey, bool ctrl, bool alt);

// Puts what a key event of the console delivers into the key queue: the
// code of a key without a character (Esc, Enter, cursor and function keys,
// Ctrl+letter), else the character it types; nothing for a release.
void pushConsoleKey(const KEY_EVENT_RECORD& event);
