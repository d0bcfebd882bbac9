// Finding a section by its key line, and the capitalisation rule of keys.
#include <gtest/gtest.h>

#include <string>

#include "case_label.h"
#include "support/section_lookup.h"

namespace {

// Section texts as the loader builds them: key line, LF, ..., NUL.
char tr10[] = "Tr10\nzehn\n";
char tr1Blank[] = "Tr1 \nmit Blank\n";
char tr1Capitals[] = "TR1\ngross\n";
char emptyKey[] = "\nleerer Schluessel\n";
char tr1First[] = "Tr1\nerste\n";
char tr1Second[] = "Tr1\nzweite\n";
char tr2Bare[] = "Tr2";  // a text that ends at its key line's NUL
char oelTank[] = "\x99l-Tank\n";
char* table[] = {tr10, tr1Blank, tr1Capitals, emptyKey, tr1First, tr1Second, tr2Bare, oelTank, nullptr};

struct LookupCase {
  std::string key;  // may hold an LF, which ends the key like NUL
  const char* found;
};

void PrintTo(const LookupCase& c, std::ostream* os) { *os << caseLabel(c.key); }

class FindSection : public testing::TestWithParam<LookupCase> {};

TEST_P(FindSection, KeyLineMustEqualTheKeyExactly) {
  EXPECT_EQ(findSection(table, GetParam().key.c_str()), GetParam().found) << "key \"" << GetParam().key << "\"";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Keys, FindSection,
    testing::Values(LookupCase{"Tr1", tr1First},        // the first of two equal keys
                    LookupCase{"Tr1\n", tr1First},      // LF ends a key like NUL
                    LookupCase{"Tr1\nmore", tr1First},  // nothing after the LF counts
                    LookupCase{"Tr10", tr10}, LookupCase{"Tr1 ", tr1Blank},
                    LookupCase{"TR1", tr1Capitals}, LookupCase{"tr1", nullptr},
                    LookupCase{"Tr", nullptr},           // a prefix of a key line
                    LookupCase{"Tr100", nullptr},        // a key line is a prefix of it
                    LookupCase{"", nullptr},             // not even the empty key line
                    // An empty key ended by LF does meet the empty key line: both
                    // begin with the same LF and end there.
                    LookupCase{"\n", emptyKey}, LookupCase{"Tr2", tr2Bare},
                    LookupCase{"Tr2\n", tr2Bare}, LookupCase{"\x99l-Tank", oelTank},
                    LookupCase{"\x99L-Tank", nullptr}, LookupCase{"Tr7", nullptr}));

TEST(FindSectionEmpty, EmptyTableFindsNothing) {
  char* none[] = {nullptr};
  EXPECT_EQ(findSection(none, "Tr1"), nullptr);
}

struct KeyCase {
  std::string before;
  std::string after;
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << caseLabel(c.before); }

class NormaliseKey : public testing::TestWithParam<KeyCase> {};

TEST_P(NormaliseKey, FirstLetterOfEachWordCapitalTheRestSmall) {
  std::string key = GetParam().before;
  normaliseKey(key.data());
  EXPECT_EQ(std::string(key.c_str()), GetParam().after) << "key \"" << GetParam().before << "\"";
}

INSTANTIATE_TEST_SUITE_P(
    Keys, NormaliseKey,
    testing::Values(
        KeyCase{"TR1", "Tr1"}, KeyCase{"TR9", "Tr9"}, KeyCase{"Tr1", "Tr1"}, KeyCase{"tr1", "Tr1"},
        KeyCase{"\x99L-TANK", "\x99l-Tank"},  // ÖL-TANK: the hyphen starts a word
        KeyCase{"3DIMENSIONAL", "3dimensional"},  // the digit continues the word
        KeyCase{"A1B2C", "A1b2c"}, KeyCase{"X0Y9Z", "X0y9z"},
        KeyCase{"a b", "A"},  // the space ends the key
        KeyCase{"\x84RGER", "\x8Erger"},                 // ärger: ä made a capital
        KeyCase{"\x8E\x8E\x99\x9A", "\x8E\x84\x94\x81"}, // Ä Ä Ö Ü
        KeyCase{"STRA\xE1" "E", "Stra\xE1" "e"}, KeyCase{"\xE1" "a", "\xE1" "a"},  // ß has no pair
        KeyCase{"x.y-z@w", "X.Y-Z@W"}, KeyCase{"@ab", "@Ab"}, KeyCase{"!!", "!!"},
        KeyCase{"AB\x80" "CD", "Ab"},  // Ç is no key byte
        KeyCase{"AB\tCD", "Ab"}, KeyCase{"AB\nCD", "Ab"}, KeyCase{"", ""},
        KeyCase{"[ab]", "[ab]"},       // 0x5B is a word byte: it continues nothing, has no case
        KeyCase{"A[B", "A[b"}, KeyCase{"~A", "~a"}, KeyCase{"a\x7F" "B", "A\x7F" "b"}));
// clang-format on

struct CharCase {
  unsigned char ch;
  const char* key;  // the key, earlier characters already normalised
  int pos;
  unsigned char result;
};

void PrintTo(const CharCase& c, std::ostream* os) {
  *os << caseLabel(std::string(1, static_cast<char>(c.ch))) << " in " << caseLabel(c.key);
}

class NormaliseKeyChar : public testing::TestWithParam<CharCase> {};

TEST_P(NormaliseKeyChar, JudgesByThePreviousCharacterOnly) {
  const CharCase& c = GetParam();
  EXPECT_EQ(normaliseKeyChar(c.ch, c.key, c.pos), c.result)
      << "ch 0x" << std::hex << int(c.ch) << " pos " << std::dec << c.pos;
}

INSTANTIATE_TEST_SUITE_P(
    Chars, NormaliseKeyChar,
    testing::Values(CharCase{'r', "T?", 1, 'r'}, CharCase{'R', "TR", 1, 'r'}, CharCase{'r', "-r", 1, 'R'},
                    CharCase{'r', "9r", 1, 'r'}, CharCase{'r', "@r", 1, 'R'}, CharCase{'r', "Ar", 1, 'r'},
                    CharCase{'x', "x", 0, 'X'}, CharCase{0x84, "\x84", 0, 0x8E}, CharCase{0x8E, "a\x8E", 1, 0x84},
                    CharCase{0x81, " \x81", 1, 0x9A},
                    CharCase{0x9A, "\x81\x9A", 1, 0x81},  // after ü, a German letter: small
                    CharCase{0x99, "\xE1\x99", 1, 0x94}, CharCase{0xE1, "-\xE1", 1, 0xE1},
                    CharCase{0x80, "A\x80", 1, 0}, CharCase{0xFF, "\xFF", 0, 0}, CharCase{' ', "A ", 1, 0},
                    CharCase{0x1A, "\x1A", 0, 0}, CharCase{'5', "A5", 1, '5'}, CharCase{'-', "a-", 1, '-'},
                    CharCase{'B', "0B", 1, 'b'}, CharCase{'b', "/b", 1, 'B'}, CharCase{'b', ":b", 1, 'B'}));

}  // namespace
