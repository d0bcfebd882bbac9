// What a key press delivers, as a DOS keyboard would: a character code, or
// 0 and a second code for cursor and function keys. The one table of these
// codes; the window and the page name their keys in their own terms and
// translate them to the names here.
#pragma once

#include <cstdint>
#include <vector>

struct DosKey {
  int code;       // -1: no key (a modifier alone, or a key typed as text)
  bool extended;  // code is the second code after 0
};

// The keys that type no character.
enum class KeyName : uint8_t {
  None,
  Escape,
  Enter,
  Backspace,
  Tab,
  Up,
  Down,
  Left,
  Right,
  Home,
  End,
  PageUp,
  PageDown,
  Insert,
  Delete,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
};

struct KeyPress {
  KeyName name = KeyName::None;
  char letter = 0;  // 'a' to 'z' when the key is a letter key; anything else is no letter
  bool ctrl = false;
  bool alt = false;
};

// Characters are not taken from here but from the text the key types (the
// layout decides that); only keys without a character come from here: Esc,
// Enter, Backspace, Tab, Ctrl+letter, cursor and function keys.
DosKey dosKeyFor(const KeyPress& press);

// The code page 437 bytes of a typed text (UTF-8). Characters that code
// page 437 lacks, and control characters, are dropped.
std::vector<int> dosCodesForText(const char* utf8);

// Puts the key into the key queue: its code, or 0 and its second code;
// nothing for no key.
void keyQueuePushDos(const DosKey& key);
// The end of the input when the window is closed or the page lets the run
// go: Esc as if the player had left, then nothing more.
void keyQueueEndByClosing();
