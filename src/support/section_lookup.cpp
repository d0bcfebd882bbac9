/*
 * Scans the loaded table from its front until a match or the null entry, comparing a section's
 * first line with the key byte for byte. The lookups never normalise, so a key in another case is
 * found only if normaliseKey ran on it first. The pointer returned is the table's own text, not a
 * copy.
 */
#include "support/section_lookup.h"

#include "support/ascii.h"

namespace {

constexpr unsigned char LOWER_UE = 0x81, LOWER_AE = 0x84, UPPER_AE = 0x8E, LOWER_OE = 0x94, UPPER_OE = 0x99,
                        UPPER_UE = 0x9A, SHARP_S = 0xE1;

bool isGermanLetter(unsigned char c) {
  return c == LOWER_UE || c == LOWER_AE || c == UPPER_AE || c == LOWER_OE || c == UPPER_OE || c == UPPER_UE ||
         c == SHARP_S;
}

bool isKeyEnd(char c) { return c == '\0' || c == '\n'; }

unsigned char smallForm(unsigned char c) {
  if (c == UPPER_AE) return LOWER_AE;
  if (c == UPPER_OE) return LOWER_OE;
  if (c == UPPER_UE) return LOWER_UE;
  return static_cast<unsigned char>(lowerAscii(c));
}

unsigned char capitalForm(unsigned char c) {
  if (c == LOWER_AE) return UPPER_AE;
  if (c == LOWER_OE) return UPPER_OE;
  if (c == LOWER_UE) return UPPER_UE;
  return static_cast<unsigned char>(upperAscii(c));
}

// Both must end together: key "AB" against line "ABC" stops at 2, where the line goes on, and
// fails. An empty line ended by LF does not match a key that is just NUL.
bool keyLineIs(const char* line, const char* key) {
  if (line[0] != key[0]) return false;
  int i = 0;
  while (!isKeyEnd(line[i]) && line[i] == key[i]) ++i;
  return isKeyEnd(line[i]) && isKeyEnd(key[i]);
}

}  // namespace

const char* findSection(TextDatabase database, const char* key) {
  for (char** entry = database; *entry != nullptr; ++entry) {
    if (keyLineIs(*entry, key)) return *entry;
  }
  return nullptr;
}

int countSections(TextDatabase database, const char* key) {
  int count = 0;
  for (char** entry = database; *entry != nullptr; ++entry) count += keyLineIs(*entry, key) ? 1 : 0;
  return count;
}

unsigned char normaliseKeyChar(unsigned char ch, const char* key, int pos) {
  if (ch >= 0x80 && !isGermanLetter(ch)) return 0;
  if (ch <= 0x20) return 0;
  if (ch <= 0x40) return ch;
  if (pos > 0) {
    unsigned char before = static_cast<unsigned char>(key[pos - 1]);
    // Without the unsigned cast, umlauts could be negative here and miss the test; "tAXI-rUF"
    // gives "Taxi-Ruf".
    if (before > 0x40 || (before >= '0' && before <= '9')) return smallForm(ch);
  }
  return capitalForm(ch);
}

void normaliseKey(char* key) {
  for (int pos = 0; key[pos] != '\0'; ++pos) {
    key[pos] = static_cast<char>(normaliseKeyChar(static_cast<unsigned char>(key[pos]), key, pos));
    // Going on would rewrite bytes behind the new end.
    if (key[pos] == '\0') break;
  }
}

const char* skipLine(const char* cursor) {
  while (*cursor != '\0' && *cursor != '\n') ++cursor;
  if (*cursor == '\n') ++cursor;
  return cursor;
}
