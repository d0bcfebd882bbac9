// The code page 437 mapping the console writes to the terminal and reads keys by.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "support/cp437.h"

namespace {

// Decodes one UTF-8 sequence of 1 to 3 bytes; 0xFFFFFFFF when it is malformed.
uint32_t decodeUtf8(const char* bytes, size_t length) {
  // Through unsigned char, because a plain char may be negative for bytes from 0x80 on and would
  // spoil the masks and shifts.
  auto b = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
  if (length == 1 && b(0) < 0x80) return b(0);
  if (length == 2 && (b(0) & 0xE0) == 0xC0 && (b(1) & 0xC0) == 0x80) {
    uint32_t cp = (b(0) & 0x1Fu) << 6 | (b(1) & 0x3Fu);
    // A value that fits in one byte must not be spelled with two: C1 BF would give 0x7F and is
    // refused.
    return cp >= 0x80 ? cp : 0xFFFFFFFF;
  }
  if (length == 3 && (b(0) & 0xF0) == 0xE0 && (b(1) & 0xC0) == 0x80 && (b(2) & 0xC0) == 0x80) {
    // Four, six and six bits are joined: E2 96 88 gives 0x2000 + 0x580 + 0x08 = 0x2588, the full
    // block. Results below 0x800 would have fitted in two bytes.
    uint32_t cp = (b(0) & 0x0Fu) << 12 | (b(1) & 0x3Fu) << 6 | (b(2) & 0x3Fu);
    return cp >= 0x800 ? cp : 0xFFFFFFFF;
  }
  return 0xFFFFFFFF;
}

std::string utf8Of(unsigned char byte) {
  char out[4];
  size_t length = cp437ToUtf8(byte, out);
  // Built with the length, so byte 0 gives a string of one character, not an empty one.
  return std::string(out, length);
}

TEST(Cp437, EveryByteIsWrittenAsTheUtf8OfItsCodePoint) {
  for (int b = 0; b < 256; ++b) {
    char out[4];
    size_t length = cp437ToUtf8(static_cast<unsigned char>(b), out);
    // Both bounds are asserted before decoding, so that a wrong length cannot lead to reads past
    // the buffer.
    ASSERT_GE(length, 1u);
    ASSERT_LE(length, 3u);
    EXPECT_EQ(decodeUtf8(out, length), cp437ToUnicode(static_cast<unsigned char>(b))) << "byte 0x" << std::hex << b;
  }
}

TEST(Cp437, EveryPrintableByteComesBackFromItsCodePoint) {
  // The way back is checked from the space on; the control codes below 0x20 are left out.
  for (int b = 0x20; b < 256; ++b) {
    uint32_t cp = cp437ToUnicode(static_cast<unsigned char>(b));
    EXPECT_EQ(unicodeToCp437(cp), b) << "byte 0x" << std::hex << b << " U+" << cp;
  }
}

TEST(Cp437, ControlCodesAndAsciiPassUnchanged) {
  // Stops before 0x7F, which is not passed through but becomes the house glyph, as the next case
  // shows.
  for (int b = 0; b < 0x7F; ++b) EXPECT_EQ(cp437ToUnicode(static_cast<unsigned char>(b)), uint32_t(b));
  EXPECT_EQ(utf8Of('\n'), "\n");
  EXPECT_EQ(utf8Of(7), "\x07");
}

TEST(Cp437, GermanLettersAndTheGlyphsOfTheProgram) {
  EXPECT_EQ(utf8Of(0x81), "\xC3\xBC");      // ü
  EXPECT_EQ(utf8Of(0x84), "\xC3\xA4");      // ä
  EXPECT_EQ(utf8Of(0x8E), "\xC3\x84");      // Ä
  EXPECT_EQ(utf8Of(0x94), "\xC3\xB6");      // ö
  EXPECT_EQ(utf8Of(0x99), "\xC3\x96");      // Ö
  EXPECT_EQ(utf8Of(0x9A), "\xC3\x9C");      // Ü
  EXPECT_EQ(utf8Of(0xE1), "\xC3\x9F");      // ß
  EXPECT_EQ(utf8Of(0xB0), "\xE2\x96\x91");  // light shade
  EXPECT_EQ(utf8Of(0xDB), "\xE2\x96\x88");  // full block
  EXPECT_EQ(utf8Of(0xFF), "\xC2\xA0");      // no-break space
  EXPECT_EQ(utf8Of(0x7F), "\xE2\x8C\x82");  // house
}

TEST(Cp437, CodePointsOutsideThePageHaveNoByte) {
  EXPECT_EQ(unicodeToCp437(0x20AC), -1);  // euro sign
  EXPECT_EQ(unicodeToCp437(0x00C0), -1);  // À
  EXPECT_EQ(unicodeToCp437(0x10FFFF), -1);
}

}  // namespace
