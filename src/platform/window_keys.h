// The window's keys in the DOS key codes of platform/dos_keys.h.
#pragma once

#include <SDL_keycode.h>

#include <cstdint>

#include "platform/dos_keys.h"

// For a key-down event (also the keypad's cursor keys with Num Lock off).
// Keys that type a character give no code here: that comes from the text
// input event, through dosCodesForText.
DosKey dosKeyForKeyDown(SDL_Keycode sym, uint16_t modifiers);
