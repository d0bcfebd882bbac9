// The page's keys in the DOS key codes of platform/dos_keys.h. The page
// hands over each key-down event as the browser names it (the key's value,
// "ArrowUp", "F1", "q", "ä") with its modifiers.
#pragma once

#include <vector>

#include "platform/dos_keys.h"

// The codes one key-down event delivers: nothing (a modifier alone, a dead
// key), one named key, Ctrl+letter, or the code page 437 bytes of the
// character it types.
std::vector<DosKey> dosKeysForPageKey(const char* key, bool ctrl, bool alt);
