// Keys of the window as DOS codes.
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/page_keys.h"
#include "platform/window_keys.h"

namespace {

struct KeyCase {
  SDL_Keycode sym;
  uint16_t mod;
  int code;
  bool extended;
};

TEST(WindowKeys, KeysWithoutCharactersGiveTheirDosCodes) {
  const KeyCase cases[] = {
      {SDLK_ESCAPE, 0, 27, false},     {SDLK_RETURN, 0, 13, false},    {SDLK_KP_ENTER, 0, 13, false},
      {SDLK_BACKSPACE, 0, 8, false},   {SDLK_TAB, 0, 9, false},        {SDLK_UP, 0, 72, true},
      {SDLK_DOWN, 0, 80, true},        {SDLK_LEFT, 0, 75, true},       {SDLK_RIGHT, 0, 77, true},
      {SDLK_HOME, 0, 71, true},        {SDLK_END, 0, 79, true},        {SDLK_PAGEUP, 0, 73, true},
      {SDLK_PAGEDOWN, 0, 81, true},    {SDLK_INSERT, 0, 82, true},     {SDLK_DELETE, 0, 83, true},
      {SDLK_F1, 0, 59, true},          {SDLK_F5, 0, 63, true},         {SDLK_F10, 0, 68, true},
      {SDLK_F11, 0, 133, true},        {SDLK_F12, 0, 134, true},       {SDLK_KP_8, 0, 72, true},
      {SDLK_KP_PERIOD, 0, 83, true},   {SDLK_c, KMOD_LCTRL, 3, false}, {SDLK_a, KMOD_RCTRL, 1, false},
      {SDLK_z, KMOD_LCTRL, 26, false},
  };
  for (const KeyCase& c : cases) {
    const DosKey k = dosKeyForKeyDown(c.sym, c.mod);
    EXPECT_EQ(k.code, c.code) << SDL_GetKeyName(c.sym);
    EXPECT_EQ(k.extended, c.extended) << SDL_GetKeyName(c.sym);
  }
}

TEST(WindowKeys, CharacterKeysAndModifiersAloneGiveNothingHere) {
  // Characters arrive as text input; modifiers are no key at all.
  for (SDL_Keycode sym : {SDLK_a, SDLK_q, SDLK_1, SDLK_SPACE, SDLK_LSHIFT, SDLK_RSHIFT, SDLK_LCTRL, SDLK_LALT,
                          SDLK_RALT, SDLK_CAPSLOCK, SDLK_NUMLOCKCLEAR, SDLK_LGUI})
    EXPECT_EQ(dosKeyForKeyDown(sym, 0).code, -1) << SDL_GetKeyName(sym);
  EXPECT_EQ(dosKeyForKeyDown(SDLK_KP_8, KMOD_NUM).code, -1);  // Num Lock on: the digit comes as text
}

TEST(WindowKeys, TextInputBecomesCodePage437) {
  EXPECT_EQ(dosCodesForText("qWe"), (std::vector<int>{'q', 'W', 'e'}));
  EXPECT_EQ(dosCodesForText("\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F"), (std::vector<int>{0x84, 0x94, 0x81, 0xE1}));
  EXPECT_EQ(dosCodesForText("\xC3\x84\xC3\x96\xC3\x9C"), (std::vector<int>{0x8E, 0x99, 0x9A}));
  EXPECT_EQ(dosCodesForText("7 "), (std::vector<int>{'7', ' '}));
  // No code page 437 form, a control character, broken UTF-8: dropped.
  EXPECT_EQ(dosCodesForText("\xE2\x82\xAC"), std::vector<int>{});  // euro sign
  EXPECT_EQ(dosCodesForText("a\x01z"), (std::vector<int>{'a', 'z'}));
  EXPECT_EQ(dosCodesForText("\xC3"), std::vector<int>{});
  EXPECT_EQ(dosCodesForText("\x9F"
                            "b"),
            std::vector<int>{'b'});
  EXPECT_EQ(dosCodesForText(nullptr), std::vector<int>{});
}

// The window decodes its text with the terminal's rules: an overlong form
// of an ASCII letter is no letter, and a broken sequence leaves the byte
// that broke it.
TEST(WindowKeys, TextInputFollowsTheTerminalsUtf8Rules) {
  EXPECT_EQ(dosCodesForText("\xC1\x81x"), std::vector<int>{'x'});
  EXPECT_EQ(dosCodesForText("\xE0\x81\x81x"), std::vector<int>{'x'});
  EXPECT_EQ(dosCodesForText("\xF5\x80\x80\x80x"), std::vector<int>{'x'});
  EXPECT_EQ(dosCodesForText("\xC3q\xC3\xA4"), (std::vector<int>{'q', 0x84}));
}

}  // namespace

namespace {

// The window and the page name their keys differently; both end in the one
// table of DOS codes, so the same key gives the same code in both.
TEST(WindowKeys, TheWindowAndThePageGiveTheSameCodes) {
  struct Pair {
    SDL_Keycode sym;
    uint16_t mod;
    const char* pageKey;
    bool ctrl;
  };
  const Pair pairs[] = {
      {SDLK_ESCAPE, 0, "Escape", false},
      {SDLK_RETURN, 0, "Enter", false},
      {SDLK_BACKSPACE, 0, "Backspace", false},
      {SDLK_TAB, 0, "Tab", false},
      {SDLK_UP, 0, "ArrowUp", false},
      {SDLK_DOWN, 0, "ArrowDown", false},
      {SDLK_LEFT, 0, "ArrowLeft", false},
      {SDLK_RIGHT, 0, "ArrowRight", false},
      {SDLK_HOME, 0, "Home", false},
      {SDLK_END, 0, "End", false},
      {SDLK_PAGEUP, 0, "PageUp", false},
      {SDLK_PAGEDOWN, 0, "PageDown", false},
      {SDLK_INSERT, 0, "Insert", false},
      {SDLK_DELETE, 0, "Delete", false},
      {SDLK_F1, 0, "F1", false},
      {SDLK_F2, 0, "F2", false},
      {SDLK_F3, 0, "F3", false},
      {SDLK_F4, 0, "F4", false},
      {SDLK_F5, 0, "F5", false},
      {SDLK_F6, 0, "F6", false},
      {SDLK_F7, 0, "F7", false},
      {SDLK_F8, 0, "F8", false},
      {SDLK_F9, 0, "F9", false},
      {SDLK_F10, 0, "F10", false},
      {SDLK_F11, 0, "F11", false},
      {SDLK_F12, 0, "F12", false},
      {SDLK_KP_8, 0, "ArrowUp", false},
      {SDLK_q, KMOD_LCTRL, "q", true},
      {SDLK_x, KMOD_RCTRL, "X", true},
  };
  for (const Pair& p : pairs) {
    const DosKey window = dosKeyForKeyDown(p.sym, p.mod);
    const std::vector<DosKey> page = dosKeysForPageKey(p.pageKey, p.ctrl, false);
    ASSERT_EQ(page.size(), 1u) << p.pageKey;
    EXPECT_EQ(page[0].code, window.code) << p.pageKey;
    EXPECT_EQ(page[0].extended, window.extended) << p.pageKey;
  }
  // Typed characters go through the same conversion in both.
  EXPECT_EQ(dosKeysForPageKey("\xC3\xB6", false, false)[0].code, dosCodesForText("\xC3\xB6")[0]);
}

}  // namespace
