#include "platform/window_keys.h"

#include "support/cp437.h"

namespace {

struct ExtendedKey {
  SDL_Keycode sym;
  int second;
};

constexpr ExtendedKey EXTENDED_KEYS[] = {
    {SDLK_UP, 72},     {SDLK_DOWN, 80},     {SDLK_LEFT, 75},   {SDLK_RIGHT, 77},  {SDLK_HOME, 71}, {SDLK_END, 79},
    {SDLK_PAGEUP, 73}, {SDLK_PAGEDOWN, 81}, {SDLK_INSERT, 82}, {SDLK_DELETE, 83}, {SDLK_F1, 59},   {SDLK_F2, 60},
    {SDLK_F3, 61},     {SDLK_F4, 62},       {SDLK_F5, 63},     {SDLK_F6, 64},     {SDLK_F7, 65},   {SDLK_F8, 66},
    {SDLK_F9, 67},     {SDLK_F10, 68},      {SDLK_F11, 133},   {SDLK_F12, 134},
};

// The keypad's cursor keys, which type digits while Num Lock is on.
constexpr ExtendedKey KEYPAD_KEYS[] = {
    {SDLK_KP_8, 72}, {SDLK_KP_2, 80}, {SDLK_KP_4, 75}, {SDLK_KP_6, 77}, {SDLK_KP_7, 71},
    {SDLK_KP_1, 79}, {SDLK_KP_9, 73}, {SDLK_KP_3, 81}, {SDLK_KP_0, 82}, {SDLK_KP_PERIOD, 83},
};

}  // namespace

DosKey dosKeyForKeyDown(SDL_Keycode sym, uint16_t modifiers) {
  switch (sym) {
    case SDLK_ESCAPE: return {27, false};
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return {13, false};
    case SDLK_BACKSPACE: return {8, false};
    case SDLK_TAB: return {9, false};
    default: break;
  }
  for (const ExtendedKey& k : EXTENDED_KEYS)
    if (k.sym == sym) return {k.second, true};
  if ((modifiers & KMOD_NUM) == 0)
    for (const ExtendedKey& k : KEYPAD_KEYS)
      if (k.sym == sym) return {k.second, true};
  // Ctrl with a letter types no text; DOS gave the control codes 1 to 26.
  if ((modifiers & KMOD_CTRL) != 0 && (modifiers & KMOD_ALT) == 0 && sym >= SDLK_a && sym <= SDLK_z)
    return {static_cast<int>(sym - SDLK_a) + 1, false};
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
