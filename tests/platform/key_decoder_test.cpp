// Terminal bytes to DOS key codes: characters, Esc, cursor and function keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/key_decoder.h"
#include "support/console.h"
#include "support/key_input.h"

namespace {

// Feeds raw terminal bytes to a decoder and compares the key codes that then come out of getch.
// The fixture gives each test a reset queue and decoder; the table cases and the single tests both
// send their bytes through feed. The decoder writes into the shared key queue, which is also where
// getch and kbhit read. The key source installed here closes the queue when getch runs dry, so a
// read ends with KEY_INPUT_CLOSED instead of waiting for a key.
void inputEnds(int) { keyQueueClose(); }

// Reading to the end leaves the queue closed until the next reset, so call this once, after the
// last feed of a test.
std::vector<int> takeAllKeys() {
  std::vector<int> keys;
  for (int key = getch(); key != KEY_INPUT_CLOSED; key = getch()) keys.push_back(key);
  return keys;
}

class KeyDecoderTest : public testing::Test {
 protected:
  void SetUp() override {
    keyQueueReset();
    setKeySource(inputEnds);
    keyDecoderReset(&decoder);
  }
  void TearDown() override { keyQueueReset(); }

  void feed(const std::string& bytes) {
    // Where char is signed, the byte C3 would arrive as -61; the cast hands it over as 195.
    for (char byte : bytes) keyDecoderFeed(&decoder, static_cast<unsigned char>(byte));
  }

  // Keeps a half-read sequence from one feed to the next, so a test may cut the bytes anywhere.
  KeyDecoder decoder;
};

struct DecodeCase {
  const char* name;
  std::string bytes;
  bool timeoutAfter;  // no further byte came in time
  // An extended key takes two entries here: cursor up is 0, then 72.
  std::vector<int> keys;
};

// CTest names the cases by what this prints.
void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }

class KeyDecoderTable : public KeyDecoderTest, public testing::WithParamInterface<DecodeCase> {};

TEST_P(KeyDecoderTable, GivesTheDosKeyCodes) {
  feed(GetParam().bytes);
  // Must follow the feed, as it settles what is still pending: a lone Esc becomes 27, while the
  // unfinished Esc [ 1 is dropped.
  if (GetParam().timeoutAfter) keyDecoderTimeout(&decoder);
  EXPECT_EQ(takeAllKeys(), GetParam().keys);
}

// A std::string rather than a literal, so that the table can join sequences with +.
const std::string ESC = "\x1B";

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Bytes, KeyDecoderTable,
    testing::Values(
        DecodeCase{"PlainBytes", "aZ1 \r\t\x08", false, {'a', 'Z', '1', ' ', 13, 9, 8}},
        DecodeCase{"DeleteIsBackspace", "\x7F", false, {8}},
        DecodeCase{"EscAloneAfterTimeout", ESC, true, {27}},
        DecodeCase{"EscWaitsForMore", ESC, false, {}},
        DecodeCase{"TwoEscs", ESC + ESC, true, {27, 27}},
        DecodeCase{"EscThenLetter", ESC + "q", false, {27, 'q'}},
        DecodeCase{"CursorUp", ESC + "[A", false, {0, 72}},
        DecodeCase{"CursorDown", ESC + "[B", false, {0, 80}},
        DecodeCase{"CursorRight", ESC + "[C", false, {0, 77}},
        DecodeCase{"CursorLeft", ESC + "[D", false, {0, 75}},
        DecodeCase{"HomeEnd", ESC + "[H" + ESC + "[F", false, {0, 71, 0, 79}},
        DecodeCase{"ApplicationCursor", ESC + "OA", false, {0, 72}},
        DecodeCase{"F1ToF4", ESC + "OP" + ESC + "OQ" + ESC + "OR" + ESC + "OS", false,
                   {0, 59, 0, 60, 0, 61, 0, 62}},
        DecodeCase{"F5", ESC + "[15~", false, {0, 63}},
        DecodeCase{"F6", ESC + "[17~", false, {0, 64}},
        DecodeCase{"F10", ESC + "[21~", false, {0, 68}},
        DecodeCase{"F11", ESC + "[23~", false, {0, 133}},
        DecodeCase{"F12", ESC + "[24~", false, {0, 134}},
        DecodeCase{"InsertDelete", ESC + "[2~" + ESC + "[3~", false, {0, 82, 0, 83}},
        DecodeCase{"PageUpDown", ESC + "[5~" + ESC + "[6~", false, {0, 73, 0, 81}},
        DecodeCase{"LinuxConsoleF1", ESC + "[[A", false, {0, 59}},
        DecodeCase{"ModifiedUp", ESC + "[1;5A", false, {0, 72}},
        DecodeCase{"ModifiedF5", ESC + "[15;2~", false, {0, 63}},
        DecodeCase{"UnknownTilde", ESC + "[99~x", false, {'x'}},
        DecodeCase{"UnknownFinal", ESC + "[Zx", false, {'x'}},
        DecodeCase{"UnknownSs3", ESC + "Ozx", false, {'x'}},
        DecodeCase{"BrokenSequence", ESC + "[1\x01" "x", false, {'x'}},
        DecodeCase{"CutOffByTimeout", ESC + "[1", true, {}},
        DecodeCase{"Umlauts", "\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x84\xC3\x96\xC3\x9C\xC3\x9F", false,
                   {0x84, 0x94, 0x81, 0x8E, 0x99, 0x9A, 0xE1}},
        DecodeCase{"ThreeByteUtf8", "\xE2\x96\x91", false, {0xB0}},  // light shade
        DecodeCase{"NotInTheCodePage", "\xE2\x82\xAC" "a", false, {'a'}},  // the euro sign
        DecodeCase{"BrokenUtf8", "\xC3" "A", false, {'A'}},
        DecodeCase{"StrayContinuation", "\xA4" "b", false, {'b'}}));
// clang-format on

TEST_F(KeyDecoderTest, SequenceSplitAcrossReadsStillGivesOneKey) {
  feed(ESC);
  EXPECT_TRUE(keyDecoderWaiting(&decoder));
  EXPECT_TRUE(keyQueueEmpty());
  feed("[");
  EXPECT_TRUE(keyDecoderWaiting(&decoder));
  feed("2");
  feed("4");
  // Esc [ 2 4 could still grow by another digit; only the final ~ makes it F12, queued as 0 and
  // 134.
  EXPECT_TRUE(keyQueueEmpty());
  feed("~");
  EXPECT_FALSE(keyDecoderWaiting(&decoder));
  // The two halves of one UTF-8 character: C3 A4 is U+00E4, which is 0x84 in code page 437.
  feed("\xC3");
  feed("\xA4");
  EXPECT_EQ(takeAllKeys(), (std::vector<int>{0, 134, 0x84}));
}

TEST_F(KeyDecoderTest, EscGivenUpByTimeoutDoesNotSwallowTheNextBytes) {
  feed(ESC);
  keyDecoderTimeout(&decoder);
  EXPECT_FALSE(keyDecoderWaiting(&decoder));
  // Had the Esc still been pending, these two bytes would have completed cursor up and given 0,
  // 72.
  feed("[A");
  EXPECT_EQ(takeAllKeys(), (std::vector<int>{27, '[', 'A'}));
}

TEST_F(KeyDecoderTest, ExtendedKeyGivesZeroThenItsCodeAtTheNextCall) {
  feed(ESC + "[B");
  EXPECT_TRUE(kbhit());
  EXPECT_EQ(getch(), 0);
  // No byte was fed in between: the second code of the same key is still in the queue.
  EXPECT_TRUE(kbhit());
  EXPECT_EQ(getch(), 80);
}

}  // namespace
