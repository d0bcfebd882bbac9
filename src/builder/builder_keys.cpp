/*
 * Turns a key press into a builder command by searching one constant table from its top, and hands
 * out the help texts from that same table by position. Nothing here changes at run time, so calls
 * may come in any order.
 */
#include "builder/builder_keys.h"

#include "support/key_codes.h"

namespace {

constexpr int BIG_MOVE = 1000;  // beyond any part list: to its start or end
// Control codes are the letter's place in the alphabet: Y is the 25th, Z the 26th.
constexpr int CTRL_Y = 25, CTRL_Z = 26;

// Letters must stand here in lower case, because a typed letter is folded before the search. A row
// with nullptr help still works but takes no help index.
constexpr BuilderKey KEYS[] = {
    {KEY_UP, true, COMMAND_MOVE, -1, "Up/Down part"},
    {KEY_DOWN, true, COMMAND_MOVE, 1, nullptr},
    {KEY_HOME, true, COMMAND_MOVE, -BIG_MOVE, "Home start"},
    {KEY_END, true, COMMAND_MOVE, BIG_MOVE, "End last part"},
    {KEY_TAB, false, COMMAND_NEXT_FIELD, 0, "Tab field"},
    {KEY_LEFT, true, COMMAND_STEP, -10, "Left/Right -10/+10"},
    {KEY_RIGHT, true, COMMAND_STEP, 10, nullptr},
    {'-', false, COMMAND_STEP, -1, "-/+ 1"},
    {'+', false, COMMAND_STEP, 1, nullptr},
    {'=', false, COMMAND_STEP, 1, nullptr},
    {KEY_PAGE_DOWN, true, COMMAND_STEP, -100, "PgDn/PgUp 100"},
    {KEY_PAGE_UP, true, COMMAND_STEP, 100, nullptr},
    {'s', false, COMMAND_ADD_STRAIGHT, 0, "S add straight"},
    {'l', false, COMMAND_ADD_LEFT, 0, "L left curve"},
    {'r', false, COMMAND_ADD_RIGHT, 0, "R right curve"},
    {'c', false, COMMAND_ADD_COPY, 0, "C copy part"},
    {KEY_DELETE, true, COMMAND_DELETE, 0, "Del/X delete"},
    {'x', false, COMMAND_DELETE, 0, nullptr},
    {'u', false, COMMAND_UNDO, 0, "U undo"},
    {CTRL_Z, false, COMMAND_UNDO, 0, nullptr},
    {'y', false, COMMAND_REDO, 0, "Y redo"},
    {CTRL_Y, false, COMMAND_REDO, 0, nullptr},
    {KEY_F2, true, COMMAND_NAME, 0, "F2 name"},
    {KEY_F3, true, COMMAND_DESCRIPTION, 0, "F3 description"},
    {KEY_F4, true, COMMAND_CLOSING_TEXT, 0, "F4 closing text"},
    {'p', false, COMMAND_PIECE_MODE, 0, "P pieces"},
    {'w', false, COMMAND_SAVE, 0, "W save"},
    {KEY_F10, true, COMMAND_SAVE, 0, nullptr},
    {'g', false, COMMAND_RACE, 0, "G save+race"},
    {KEY_F9, true, COMMAND_RACE, 0, nullptr},
    {'h', false, COMMAND_PANEL, 0, "H panel"},
    {KEY_F1, true, COMMAND_PANEL, 0, nullptr},
    {KEY_ESC, false, COMMAND_LEAVE, 0, "Esc leave"},
};

int lowerLetter(int code) { return code >= 'A' && code <= 'Z' ? code - 'A' + 'a' : code; }

}  // namespace

BuilderKey builderKey(int code, bool extended) {
  // Extended codes stay unfolded: one from 65 to 90 would otherwise become a different key.
  const int wanted = extended ? code : lowerLetter(code);
  for (const BuilderKey& key : KEYS) {
    if (key.extended == extended && key.code == wanted) return key;
  }
  // An unknown key keeps its code as typed, not folded.
  return BuilderKey{code, extended, COMMAND_NONE, 0, nullptr};
}

int builderKeyHelpCount() {
  int count = 0;
  for (const BuilderKey& key : KEYS) count += key.help != nullptr ? 1 : 0;
  return count;
}

const char* builderKeyHelp(int index) {
  for (const BuilderKey& key : KEYS) {
    // The index drops only on rows with help: index 1 passes "Up/Down part", skips KEY_DOWN and
    // gives "Home start".
    if (key.help != nullptr && index-- == 0) return key.help;
  }
  // Reached for a negative index or one not below builderKeyHelpCount().
  return "";
}
