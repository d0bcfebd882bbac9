/*
 * Translates key presses and typed text into DOS key codes and hands them to the key queue.
 * dosKeyFor covers named keys and Ctrl with a letter, dosCodesForText the characters, so a plain
 * letter press yields no key here and counts only through its text. A code of -1 marks no key, and
 * keyQueuePushDos drops it.
 */
#include "platform/dos_keys.h"

#include "support/cp437.h"
#include "support/key_codes.h"
#include "support/key_input.h"
#include "support/utf8.h"

namespace {

constexpr int CLOSE_ESC_PRESSES = 3;  // enough to leave a race, the menu and the program

struct NamedCode {
  KeyName name;
  int code;
  bool extended;
};

constexpr NamedCode CODES[] = {
    {KeyName::Escape, KEY_ESC, false},
    {KeyName::Enter, KEY_ENTER, false},
    {KeyName::Backspace, KEY_BACKSPACE, false},
    {KeyName::Tab, KEY_TAB, false},
    {KeyName::Up, KEY_UP, true},
    {KeyName::Down, KEY_DOWN, true},
    {KeyName::Left, KEY_LEFT, true},
    {KeyName::Right, KEY_RIGHT, true},
    {KeyName::Home, KEY_HOME, true},
    {KeyName::End, KEY_END, true},
    {KeyName::PageUp, KEY_PAGE_UP, true},
    {KeyName::PageDown, KEY_PAGE_DOWN, true},
    {KeyName::Insert, KEY_INSERT, true},
    {KeyName::Delete, KEY_DELETE, true},
    {KeyName::F1, KEY_F1, true},
    {KeyName::F2, KEY_F2, true},
    {KeyName::F3, KEY_F3, true},
    {KeyName::F4, KEY_F4, true},
    {KeyName::F5, KEY_F5, true},
    {KeyName::F6, KEY_F6, true},
    {KeyName::F7, KEY_F7, true},
    {KeyName::F8, KEY_F8, true},
    {KeyName::F9, KEY_F9, true},
    {KeyName::F10, KEY_F10, true},
    {KeyName::F11, KEY_F11, true},
    {KeyName::F12, KEY_F12, true},
};

}  // namespace

DosKey dosKeyFor(const KeyPress& press) {
  // A named key wins over the modifiers: Ctrl+F1 gives the plain F1 code. Without a name, Ctrl+c
  // gives 'c' - 'a' + 1 = 3, while a capital letter is out of range and gives -1.
  for (const NamedCode& c : CODES)
    if (c.name == press.name) return {c.code, c.extended};
  // Ctrl with a letter types no text; DOS gave the control codes 1 to 26.
  if (press.ctrl && !press.alt && press.letter >= 'a' && press.letter <= 'z') return {press.letter - 'a' + 1, false};
  return {-1, false};
}

std::vector<int> dosCodesForText(const char* utf8) {
  std::vector<int> codes;
  if (utf8 == nullptr) return codes;
  // Fresh for each call, so a sequence cut off at the end of one text cannot spill into the next.
  Utf8Decoder decoder;
  for (const char* p = utf8; *p != '\0'; ++p) {
    const int32_t character = utf8Feed(&decoder, static_cast<unsigned char>(*p));
    // For "ä" (C3 A4) the first byte gives a negative value and is skipped; the second completes
    // U+00E4, which becomes the one byte 0x84.
    if (character < 0x20 || character == 0x7F) continue;  // none, or a control character
    const int code = unicodeToCp437(static_cast<uint32_t>(character));
    if (code >= 0x20) codes.push_back(code);
  }
  return codes;
}

void keyQueuePushDos(const DosKey& key) {
  if (key.code < 0) return;
  if (key.extended)
    keyQueuePushExtended(key.code);
  else
    keyQueuePush(key.code);
}

void keyQueueEndByClosing() {
  // The presses must be queued before the queue is closed, as nothing follows the close.
  for (int i = 0; i < CLOSE_ESC_PRESSES; ++i) keyQueuePush(KEY_ESC);
  keyQueueClose();
}
