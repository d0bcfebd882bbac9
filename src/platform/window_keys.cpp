/*
 * Turns an SDL key-down event into a DOS key by filling a KeyPress with a key name, a letter and
 * the Ctrl and Alt state, which dosKeyFor then maps. Names come from two tables, the second
 * searched only while Num Lock is off.
 */
#include "platform/window_keys.h"

namespace {

struct SdlKeyName {
  SDL_Keycode sym;
  KeyName name;
};

constexpr SdlKeyName NAMES[] = {
    {SDLK_ESCAPE, KeyName::Escape},
    {SDLK_RETURN, KeyName::Enter},
    {SDLK_KP_ENTER, KeyName::Enter},
    {SDLK_BACKSPACE, KeyName::Backspace},
    {SDLK_TAB, KeyName::Tab},
    {SDLK_UP, KeyName::Up},
    {SDLK_DOWN, KeyName::Down},
    {SDLK_LEFT, KeyName::Left},
    {SDLK_RIGHT, KeyName::Right},
    {SDLK_HOME, KeyName::Home},
    {SDLK_END, KeyName::End},
    {SDLK_PAGEUP, KeyName::PageUp},
    {SDLK_PAGEDOWN, KeyName::PageDown},
    {SDLK_INSERT, KeyName::Insert},
    {SDLK_DELETE, KeyName::Delete},
    {SDLK_F1, KeyName::F1},
    {SDLK_F2, KeyName::F2},
    {SDLK_F3, KeyName::F3},
    {SDLK_F4, KeyName::F4},
    {SDLK_F5, KeyName::F5},
    {SDLK_F6, KeyName::F6},
    {SDLK_F7, KeyName::F7},
    {SDLK_F8, KeyName::F8},
    {SDLK_F9, KeyName::F9},
    {SDLK_F10, KeyName::F10},
    {SDLK_F11, KeyName::F11},
    {SDLK_F12, KeyName::F12},
};

// The keypad's cursor keys, which type digits while Num Lock is on.
constexpr SdlKeyName KEYPAD_NAMES[] = {
    {SDLK_KP_8, KeyName::Up},          {SDLK_KP_2, KeyName::Down},     {SDLK_KP_4, KeyName::Left},
    {SDLK_KP_6, KeyName::Right},       {SDLK_KP_7, KeyName::Home},     {SDLK_KP_1, KeyName::End},
    {SDLK_KP_9, KeyName::PageUp},      {SDLK_KP_3, KeyName::PageDown}, {SDLK_KP_0, KeyName::Insert},
    {SDLK_KP_PERIOD, KeyName::Delete},
};

}  // namespace

DosKey dosKeyForKeyDown(SDL_Keycode sym, uint16_t modifiers) {
  KeyPress press;
  for (const SdlKeyName& k : NAMES)
    if (k.sym == sym) press.name = k.name;
  // With Num Lock on, SDLK_KP_8 matches neither table and press.name keeps its default; with it
  // off, the same key becomes Up.
  if ((modifiers & KMOD_NUM) == 0)
    for (const SdlKeyName& k : KEYPAD_NAMES)
      if (k.sym == sym) press.name = k.name;
  // SDL's letter keycodes are consecutive lower-case ASCII values, so SDLK_c gives 'a' + 2 = 'c',
  // with or without Shift.
  if (sym >= SDLK_a && sym <= SDLK_z) press.letter = static_cast<char>('a' + (sym - SDLK_a));
  // KMOD_CTRL and KMOD_ALT each combine a left and a right bit, so either key counts.
  press.ctrl = (modifiers & KMOD_CTRL) != 0;
  press.alt = (modifiers & KMOD_ALT) != 0;
  return dosKeyFor(press);
}
