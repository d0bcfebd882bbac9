// A long run: a recording of two weeks of play has a clock line for every
// second, more than a script once could hold (16 MiB, a million clock
// lines); it must read back as a whole, piece by piece as a file is read.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "session/run_script.h"

namespace {

TEST(LongRecording, OfTwoWeeksReadsBack) {
  constexpr int32_t SECONDS = 13 * 24 * 3600;
  constexpr int32_t RATE = 25;  // frames per second, the default pace
  constexpr int32_t FIRST = 123456;
  RunScript script;
  RunScriptParser parser;
  runScriptParseBegin(parser, script);
  std::string piece = "# tavo session recording: replay with tavo --replay FILE\nclock 0\npace 25\nkeys 1\n";
  for (int32_t i = 0; i < SECONDS; ++i) {
    char line[48];
    std::snprintf(line, sizeof line, "second %d %d\n", i * RATE, FIRST + i);
    piece += line;
    if (i % 1000 == 999) piece += "at " + std::to_string(i * RATE + 3) + ".1 w\n";
    if (piece.size() > 60000) {
      ASSERT_TRUE(runScriptParseBytes(parser, reinterpret_cast<const unsigned char*>(piece.data()), piece.size()))
          << parser.error;
      piece.clear();
    }
  }
  piece += "end " + std::to_string(SECONDS * RATE) + ".0\n";
  ASSERT_TRUE(runScriptParseBytes(parser, reinterpret_cast<const unsigned char*>(piece.data()), piece.size()))
      << parser.error;
  ASSERT_TRUE(runScriptParseEnd(parser)) << parser.error;
  EXPECT_EQ(script.seconds.size(), static_cast<size_t>(SECONDS));
  EXPECT_EQ(script.keys.size(), static_cast<size_t>(SECONDS / 1000));
  EXPECT_EQ(script.endFrame, SECONDS * RATE);
  EXPECT_EQ(scriptSecondAt(script, 0), FIRST);
  EXPECT_EQ(scriptSecondAt(script, RATE * 1100000 + RATE - 1), FIRST + 1100000);
  EXPECT_EQ(scriptSecondAt(script, SECONDS * RATE), FIRST + SECONDS - 1);
}

}  // namespace
