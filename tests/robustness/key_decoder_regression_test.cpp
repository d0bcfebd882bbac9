// Inputs the key decoder fuzzer found: each must give DOS key codes, and a 0
// always starts a pair, so that no later key is taken for a second code.
#include <gtest/gtest.h>

#include <vector>

#include "platform/key_decoder.h"
#include "support/console.h"
#include "support/key_input.h"

namespace {

void noKeySource(int) {}

std::vector<int> decode(const std::vector<unsigned char>& bytes) {
  keyQueueReset();
  setKeySource(noKeySource);
  KeyDecoder decoder;
  keyDecoderReset(&decoder);
  for (unsigned char byte : bytes) keyDecoderFeed(&decoder, byte);
  keyDecoderTimeout(&decoder);
  std::vector<int> codes;
  while (!keyQueueEmpty()) codes.push_back(getch());
  keyQueueReset();
  return codes;
}

struct DecodeCase {
  const char* name;
  std::vector<unsigned char> bytes;
  std::vector<int> codes;
};

// Test names in the output instead of bytes.
void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }

class KeyDecoderRegression : public testing::TestWithParam<DecodeCase> {};

TEST_P(KeyDecoderRegression, GivesTheKeysOfADosKeyboard) { EXPECT_EQ(decode(GetParam().bytes), GetParam().codes); }

INSTANTIATE_TEST_SUITE_P(FoundByFuzzing, KeyDecoderRegression,
                         testing::Values(
                             // An overlong UTF-8 NUL once reached the queue as a lone 0, and the
                             // q after it was taken for a cursor key's second code.
                             DecodeCase{"overlong_nul", {0xE0, 0x80, 0x80, 'q'}, {'q'}},
                             DecodeCase{"overlong_escape", {0xE0, 0x80, 0x9B, 'w'}, {'w'}},
                             DecodeCase{"overlong_letter_in_four_bytes", {0xF0, 0x80, 0x81, 0x81, 'e'}, {'e'}},
                             // A NUL byte from the terminal is Ctrl-@, 0 and 3 on DOS.
                             DecodeCase{"nul_byte", {0x00, 'q'}, {0, 3, 'q'}},
                             DecodeCase{"nul_after_escape", {0x1B, 0x00}, {27, 0, 3}},
                             // The proper two-byte form still gives its letter.
                             DecodeCase{"umlaut", {0xC3, 0xA4}, {0x84}}),
                         [](const testing::TestParamInfo<DecodeCase>& param) { return std::string(param.param.name); });

}  // namespace
