// What a key pressed in the window delivers, as a DOS keyboard would: a
// character code, or 0 and a second code for cursor and function keys.
#pragma once

#include <SDL_keycode.h>

#include <cstdint>
#include <vector>

struct DosKey {
  int code;       // -1: no key (a modifier alone, or a key typed as text)
  bool extended;  // code is the second code after 0
};

// For a key-down event. Characters are not taken from here but from the
// text input (the layout decides what a key types); only keys without a
// character come from here: Esc, Enter, Backspace, Tab, Ctrl+letter, cursor
// and function keys (also the keypad's with Num Lock off).
DosKey dosKeyForKeyDown(SDL_Keycode sym, uint16_t modifiers);

// The code page 437 bytes of a text input event (UTF-8). Characters that
// code page 437 lacks, and control characters, are dropped.
std::vector<int> dosCodesForText(const char* utf8);
