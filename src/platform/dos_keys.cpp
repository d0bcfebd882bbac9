#include "platform/dos_keys.h"

#include "support/cp437.h"

namespace {

struct NamedCode {
  KeyName name;
  int code;
  bool extended;
};

constexpr NamedCode CODES[] = {
    {KeyName::Escape, 27, false}, {KeyName::Enter, 13, false}, {KeyName::Backspace, 8, false},
    {KeyName::Tab, 9, false},     {KeyName::Up, 72, true},     {KeyName::Down, 80, true},
    {KeyName::Left, 75, true},    {KeyName::Right, 77, true},  {KeyName::Home, 71, true},
    {KeyName::End, 79, true},     {KeyName::PageUp, 73, true}, {KeyName::PageDown, 81, true},
    {KeyName::Insert, 82, true},  {KeyName::Delete, 83, true}, {KeyName::F1, 59, true},
    {KeyName::F2, 60, true},      {KeyName::F3, 61, true},     {KeyName::F4, 62, true},
    {KeyName::F5, 63, true},      {KeyName::F6, 64, true},     {KeyName::F7, 65, true},
    {KeyName::F8, 66, true},      {KeyName::F9, 67, true},     {KeyName::F10, 68, true},
    {KeyName::F11, 133, true},    {KeyName::F12, 134, true},
};

}  // namespace

DosKey dosKeyFor(const KeyPress& press) {
  for (const NamedCode& c : CODES)
    if (c.name == press.name) return {c.code, c.extended};
  // Ctrl with a letter types no text; DOS gave the control codes 1 to 26.
  if (press.ctrl && !press.alt && press.letter >= 'a' && press.letter <= 'z') return {press.letter - 'a' + 1, false};
  return {-1, false};
}

std::vector<int> dosCodesForText(const char* utf8) {
  std::vector<int> codes;
  if (utf8 == nullptr) return codes;
  const auto* p = reinterpret_cast<const unsigned char*>(utf8);
  while (*p != 0) {
    uint32_t cp = 0;
    int extra = 0;
    if (*p < 0x80) {
      cp = *p;
    } else if ((*p & 0xE0) == 0xC0) {
      cp = *p & 0x1F;
      extra = 1;
    } else if ((*p & 0xF0) == 0xE0) {
      cp = *p & 0x0F;
      extra = 2;
    } else if ((*p & 0xF8) == 0xF0) {
      cp = *p & 0x07;
      extra = 3;
    } else {
      ++p;  // a stray continuation byte: skip it
      continue;
    }
    ++p;
    bool valid = true;
    for (int i = 0; i < extra; ++i, ++p) {
      if ((*p & 0xC0) != 0x80) {
        valid = false;
        break;
      }
      cp = (cp << 6) | (*p & 0x3F);
    }
    if (!valid || cp < 0x20 || cp == 0x7F) continue;
    const int code = unicodeToCp437(cp);
    if (code >= 0x20) codes.push_back(code);
  }
  return codes;
}
