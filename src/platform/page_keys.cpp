#include "platform/page_keys.h"

#include <cstring>

#include "support/ascii.h"

namespace {

struct PageKeyName {
  const char* key;
  KeyName name;
};

constexpr PageKeyName NAMES[] = {
    {"Escape", KeyName::Escape},
    {"Esc", KeyName::Escape},
    {"Enter", KeyName::Enter},
    {"Backspace", KeyName::Backspace},
    {"Tab", KeyName::Tab},
    {"ArrowUp", KeyName::Up},
    {"ArrowDown", KeyName::Down},
    {"ArrowLeft", KeyName::Left},
    {"ArrowRight", KeyName::Right},
    {"Home", KeyName::Home},
    {"End", KeyName::End},
    {"PageUp", KeyName::PageUp},
    {"PageDown", KeyName::PageDown},
    {"Insert", KeyName::Insert},
    {"Delete", KeyName::Delete},
    {"F1", KeyName::F1},
    {"F2", KeyName::F2},
    {"F3", KeyName::F3},
    {"F4", KeyName::F4},
    {"F5", KeyName::F5},
    {"F6", KeyName::F6},
    {"F7", KeyName::F7},
    {"F8", KeyName::F8},
    {"F9", KeyName::F9},
    {"F10", KeyName::F10},
    {"F11", KeyName::F11},
    {"F12", KeyName::F12},
};

// One character: one code point in UTF-8. Named keys are longer words.
bool isOneCharacter(const char* key) {
  const auto* p = reinterpret_cast<const unsigned char*>(key);
  if (*p == 0) return false;
  ++p;
  while ((*p & 0xC0) == 0x80) ++p;
  return *p == 0;
}

}  // namespace

std::vector<DosKey> dosKeysForPageKey(const char* key, bool ctrl, bool alt) {
  if (key == nullptr) return {};
  KeyPress press;
  press.ctrl = ctrl;
  press.alt = alt;
  for (const PageKeyName& k : NAMES)
    if (std::strcmp(k.key, key) == 0) press.name = k.name;
  if (press.name != KeyName::None) return {dosKeyFor(press)};
  if (!isOneCharacter(key)) return {};  // Shift, Dead, Unidentified, ...
  // Ctrl with a letter gives the control code; Ctrl with Alt is AltGr on
  // some systems, and that types its character.
  if (ctrl && !alt) {
    // A capital as its small letter; dosKeyFor gives nothing for other characters.
    press.letter = static_cast<char>(lowerAscii(key[0]));
    const DosKey dos = dosKeyFor(press);
    if (dos.code < 0) return {};
    return {dos};
  }
  std::vector<DosKey> keys;
  for (int code : dosCodesForText(key)) keys.push_back({code, false});
  return keys;
}
