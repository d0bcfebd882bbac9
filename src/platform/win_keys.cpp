/*
 * Turns Windows key events into codes in the key queue. A console event is first described as a
 * KeyPress by its virtual key and modifiers, and dosKeyFor looks for a DOS code for it. Only when
 * there is none does the typed character go in instead, so one press is never queued both ways.
 */
#include "platform/win_keys.h"

#include <string>

#include "platform/dos_keys.h"
#include "platform/win_text.h"
#include "support/key_input.h"

namespace {

struct VirtualKey {
  WORD key;
  KeyName name;
};

constexpr VirtualKey NAMED_KEYS[] = {
    {VK_ESCAPE, KeyName::Escape}, {VK_RETURN, KeyName::Enter},  {VK_BACK, KeyName::Backspace},
    {VK_TAB, KeyName::Tab},       {VK_UP, KeyName::Up},         {VK_DOWN, KeyName::Down},
    {VK_LEFT, KeyName::Left},     {VK_RIGHT, KeyName::Right},   {VK_HOME, KeyName::Home},
    {VK_END, KeyName::End},       {VK_PRIOR, KeyName::PageUp},  {VK_NEXT, KeyName::PageDown},
    {VK_INSERT, KeyName::Insert}, {VK_DELETE, KeyName::Delete}, {VK_F1, KeyName::F1},
    {VK_F2, KeyName::F2},         {VK_F3, KeyName::F3},         {VK_F4, KeyName::F4},
    {VK_F5, KeyName::F5},         {VK_F6, KeyName::F6},         {VK_F7, KeyName::F7},
    {VK_F8, KeyName::F8},         {VK_F9, KeyName::F9},         {VK_F10, KeyName::F10},
    {VK_F11, KeyName::F11},       {VK_F12, KeyName::F12},
};

}  // namespace

KeyPress keyPressOfVirtualKey(WORD virtualKey, bool ctrl, bool alt) {
  KeyPress press;
  for (const VirtualKey& named : NAMED_KEYS)
    if (named.key == virtualKey) press.name = named.name;
  // Virtual key codes of letters equal the capitals, so 'C' becomes 'c' whatever Shift or Caps
  // Lock say.
  if (virtualKey >= 'A' && virtualKey <= 'Z') press.letter = static_cast<char>('a' + (virtualKey - 'A'));
  // With both held, as AltGr reports itself, both flags end up false.
  press.alt = alt && !ctrl;
  press.ctrl = ctrl && !alt;
  return press;
}

void pushConsoleKey(const KEY_EVENT_RECORD& event) {
  if (!event.bKeyDown) return;
  const DWORD state = event.dwControlKeyState;
  const DosKey key =
      dosKeyFor(keyPressOfVirtualKey(event.wVirtualKeyCode, (state & (LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED)) != 0,
                                     (state & (LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED)) != 0));
  // One record can stand for several repeats of a held key; a count of 0 is taken as one press.
  for (WORD n = 0; n < (event.wRepeatCount > 0 ? event.wRepeatCount : 1); ++n) {
    if (key.code >= 0) {
      keyQueuePushDos(key);
      continue;
    }
    const wchar_t typed[2] = {event.uChar.UnicodeChar, L'\0'};
    // Shift or Ctrl pressed alone types no character, so nothing is queued.
    if (typed[0] == L'\0') return;
    for (int code : dosCodesForText(narrowed(typed).c_str())) keyQueuePush(code);
  }
}
