// Keys of the page (the browser's key values) as DOS codes: the same codes
// as the window's for the same keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/page_keys.h"

namespace {

struct PageKeyCase {
  const char* key;
  bool ctrl;
  bool alt;
  std::vector<int> codes;  // 0 then the second code for an extended key
};

std::vector<int> codesOf(const char* key, bool ctrl, bool alt) {
  std::vector<int> codes;
  for (const DosKey& k : dosKeysForPageKey(key, ctrl, alt)) {
    if (k.code < 0) continue;
    if (k.extended) codes.push_back(0);
    codes.push_back(k.code);
  }
  return codes;
}

TEST(PageKeys, NamedKeysCharactersAndControlLettersGiveTheirDosCodes) {
  const PageKeyCase cases[] = {
      {"Escape", false, false, {27}},
      {"Enter", false, false, {13}},
      {"Backspace", false, false, {8}},
      {"Tab", false, false, {9}},
      {"ArrowUp", false, false, {0, 72}},
      {"ArrowDown", false, false, {0, 80}},
      {"ArrowLeft", false, false, {0, 75}},
      {"ArrowRight", false, false, {0, 77}},
      {"Home", false, false, {0, 71}},
      {"PageDown", false, false, {0, 81}},
      {"Delete", false, false, {0, 83}},
      {"F1", false, false, {0, 59}},
      {"F10", false, false, {0, 68}},
      {"F11", false, false, {0, 133}},
      {"F12", false, false, {0, 134}},
      {"q", false, false, {'q'}},
      {"Q", false, false, {'Q'}},
      {"1", false, false, {'1'}},
      {" ", false, false, {' '}},
      {"#", false, false, {'#'}},
      {"\xC3\xA4", false, false, {0x84}},
      {"\xC3\x9F", false, false, {0xE1}},
      {"q", false, true, {'q'}},  // Alt with a letter types it, as in the window
      {"c", true, false, {3}},
      {"Z", true, false, {26}},
      {"@", true, true, {'@'}},  // Ctrl+Alt is AltGr: its character
      {"1", true, false, {}},    // Ctrl with no letter: nothing
      {"Escape", true, false, {27}},
  };
  for (const PageKeyCase& c : cases)
    EXPECT_EQ(codesOf(c.key, c.ctrl, c.alt), c.codes) << c.key << " ctrl " << c.ctrl << " alt " << c.alt;
}

TEST(PageKeys, ModifiersDeadKeysAndForeignCharactersGiveNothing) {
  for (const char* key : {"Shift", "Control", "Alt", "AltGraph", "Meta", "CapsLock", "NumLock", "Dead", "Unidentified",
                          "Process", "\xE2\x82\xAC" /* euro sign */, "", "F13", "ArrowUpp"})
    EXPECT_TRUE(codesOf(key, false, false).empty()) << key;
  EXPECT_TRUE(dosKeysForPageKey(nullptr, false, false).empty());
}

}  // namespace
