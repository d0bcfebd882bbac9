// The key codes getch gives, as a DOS keyboard gave them: a character code,
// or 0 and then a second code for a cursor or function key. The terminal,
// the window and scripts all turn their keys into these.
#pragma once

constexpr int KEY_BACKSPACE = 8;
constexpr int KEY_TAB = 9;
constexpr int KEY_ENTER = 13;
constexpr int KEY_ESC = 27;
constexpr int KEY_SPACE = 32;

// The first code of a cursor or function key; its second code follows.
constexpr int KEY_EXTENDED = 0;

// Second codes.
constexpr int KEY_CTRL_AT = 3;  // Ctrl-@ gave 0 and 3, never a lone 0
constexpr int KEY_F1 = 59, KEY_F2 = 60, KEY_F3 = 61, KEY_F4 = 62, KEY_F5 = 63, KEY_F6 = 64, KEY_F7 = 65, KEY_F8 = 66,
              KEY_F9 = 67, KEY_F10 = 68, KEY_F11 = 133, KEY_F12 = 134;
constexpr int KEY_HOME = 71, KEY_UP = 72, KEY_PAGE_UP = 73, KEY_LEFT = 75, KEY_RIGHT = 77, KEY_END = 79, KEY_DOWN = 80,
              KEY_PAGE_DOWN = 81, KEY_INSERT = 82, KEY_DELETE = 83;
