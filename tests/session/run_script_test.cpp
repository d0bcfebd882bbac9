/*
 * Checks how the text of a run script becomes keys, clock, end and other settings, and how bad
 * text is refused. The tests go through parse, which hands the whole text over at once, or through
 * parsed, which also expects success; one test instead drives the begin, bytes and end calls that
 * take the text in pieces. Results are read from the fields of the RunScript or, for the clock,
 * through scriptSecondAt. The tests share no state, since each builds its own script and error
 * text.
 */
#include <gtest/gtest.h>

#include <string>

#include "session/run_script.h"

namespace {

bool parse(const std::string& text, RunScript& script, std::string& error) {
  return parseRunScript(reinterpret_cast<const unsigned char*>(text.data()), text.size(), script, error);
}

// For texts that must be good. A refusal is reported with its error but does not stop the test,
// which then goes on with whatever the script holds.
RunScript parsed(const std::string& text) {
  RunScript script;
  std::string error;
  EXPECT_TRUE(parse(text, script, error)) << error;
  return script;
}

TEST(RunScript, KeysBeforeTheRaceAndAtFrames) {
  const RunScript s = parsed(
      "# a comment\n"
      "keys 1 x Esc\n"
      "\n"
      "at 20 B   # race for two\n"
      "at 30.1 O ext:72 code:0\n"
      "at 30 w enter space\r\n");
  // Keys given before the race carry no frame or lane and keep the order of their line; Esc is
  // code 27.
  EXPECT_EQ(s.promptKeys, (std::vector<int16_t>{'1', 'x', 27}));
  ASSERT_EQ(s.keys.size(), 8u);
  // Lane 0's keys of frame 30 come before lane 1's.
  const int16_t expectedCodes[] = {'B', 'w', 13, 32, 'O', 0, 72, 0};
  // The one key ext:72 arrives as two codes, 0 and then 72, so the three keys of lane 1 make four
  // entries. The carriage return before the last line end adds no key.
  const int32_t expectedFrames[] = {20, 30, 30, 30, 30, 30, 30, 30};
  const int16_t expectedLanes[] = {0, 0, 0, 0, 1, 1, 1, 1};
  for (size_t i = 0; i < s.keys.size(); ++i) {
    EXPECT_EQ(s.keys[i].code, expectedCodes[i]) << i;
    EXPECT_EQ(s.keys[i].frame, expectedFrames[i]) << i;
    EXPECT_EQ(s.keys[i].lane, expectedLanes[i]) << i;
  }
  EXPECT_EQ(s.clockFrames, 60);
  EXPECT_EQ(s.endFrame, -1);
}

// By frame, then lane: C (10, lane 0), B and D (10, lane 1, in the order written), A (50).
TEST(RunScript, KeysAreSortedByFrameAndLaneKeepingTheirOrderWithin) {
  const RunScript s = parsed("at 50 A\nat 10.1 B\nat 10 C\nat 10.1 D\n");
  std::string order;
  for (const ScriptKey& k : s.keys) order += static_cast<char>(k.code);
  EXPECT_EQ(order, "CBDA");
}

// Every 32-bit value can be a hash, so hasTrack tells whether a track line was given, not a
// special value of trackHash.
TEST(RunScript, ATrackLineNamesTheSectionsHash) {
  EXPECT_FALSE(parsed("").hasTrack);
  const RunScript s = parsed("track 4294967295\n");
  EXPECT_TRUE(s.hasTrack);
  EXPECT_EQ(s.trackHash, 4294967295u);
}

TEST(RunScript, TheVirtualClock) {
  const RunScript plain = parsed("");
  EXPECT_EQ(scriptSecondAt(plain, 0), SCRIPT_START_SECOND);
  EXPECT_EQ(scriptSecondAt(plain, 59), SCRIPT_START_SECOND);
  EXPECT_EQ(scriptSecondAt(plain, 60), SCRIPT_START_SECOND + 1);
  const RunScript slow = parsed("clock 25\nsecond 100 7\n");
  // Before the second line takes over, the clock counts from the start: 99 / 25 = 3 whole seconds.
  EXPECT_EQ(scriptSecondAt(slow, 99), SCRIPT_START_SECOND + 3);
  EXPECT_EQ(scriptSecondAt(slow, 100), 7);
  EXPECT_EQ(scriptSecondAt(slow, 124), 7);
  // Seconds are counted anew from the frame of the second line: (125 - 100) / 25 = 1 after 7.
  EXPECT_EQ(scriptSecondAt(slow, 125), 8);
  // With clock 0 no frames add seconds, so the clock stands still from one second line to the
  // next.
  const RunScript recorded = parsed("clock 0\nsecond 0 50\nsecond 3 51\nsecond 3 52\nsecond 900 60\n");
  EXPECT_EQ(scriptSecondAt(recorded, 2), 50);
  EXPECT_EQ(scriptSecondAt(recorded, 3), 52) << "the last of equal frames counts";
  EXPECT_EQ(scriptSecondAt(recorded, 899), 52);
  EXPECT_EQ(scriptSecondAt(recorded, 100000), 60);
  // One second per frame: 2147483000 + 647 is exactly INT32_MAX, and the next frame steps past it.
  const RunScript top = parsed("clock 1\nsecond 0 2147483000\n");
  EXPECT_EQ(scriptSecondAt(top, 647), INT32_MAX);
  EXPECT_EQ(scriptSecondAt(top, 648), INT32_MIN) << "the count wraps as the real clock's would";
}

TEST(RunScript, OtherSettings) {
  const RunScript s = parsed("pace 30\nend 400.1\nlog lanes\nmeeting\n");
  EXPECT_EQ(s.pace, 30);
  EXPECT_EQ(s.endFrame, 400);
  EXPECT_EQ(s.endLane, 1);
  EXPECT_TRUE(s.logLanes);
  EXPECT_TRUE(s.meeting);
  EXPECT_FALSE(parsed("pace 30\n").meeting);
}

TEST(RunScript, ErrorsNameTheLine) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"jump 3\n", "line 1: unknown word 'jump'"},
      {"\nat 10\n", "line 2: at needs at least one key"},
      {"at 0 W\n", "line 1: frames count from 1"},
      {"at 10.2 W\n", "line 1: at needs a frame (F or F.L)"},
      {"at -3 W\n", "line 1: at needs a frame (F or F.L)"},
      {"at 1000000000000 W\n", "line 1: at needs a frame (F or F.L)"},
      {"at 10 WW\n", "line 1: unknown key 'WW'"},
      {"keys code:256\n", "line 1: unknown key 'code:256'"},
      {"keys ext:0\n", "line 1: unknown key 'ext:0'"},
      {"clock -1\n", "line 1: clock needs a number of frames from 0 to 100000"},
      {"clock 60 70\n", "line 1: clock needs a number of frames from 0 to 100000"},
      {"pace 0\n", "line 1: pace needs frames per second from 1 to 1000"},
      {"second 5\n", "line 1: second needs a frame and a second"},
      {"second 5 2147483648\n", "line 1: second needs a frame and a second"},
      {"log keys\n", "line 1: log knows only: log lanes"},
      {"meeting 2\n", "line 1: meeting takes nothing after it"},
      {"track 4294967296\n", "line 1: track needs the hash of a section (0 to 4294967295)"},
      {"track\n", "line 1: track needs the hash of a section (0 to 4294967295)"},
      {"end\n", "line 1: end needs a frame (F or F.L)"},
  };
  for (const Case& c : cases) {
    RunScript s;
    std::string error;
    EXPECT_FALSE(parse(c.text, s, error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

TEST(RunScript, ANulByteOrAnOverlongLineIsRefused) {
  RunScript s;
  std::string error;
  EXPECT_FALSE(parse(std::string("at 1 W\nkeys \0\n", 15), s, error));
  EXPECT_EQ(error, "line 2: NUL byte");
  // The limit holds for comments as well: with its "# " this one is two bytes over.
  const std::string overlong = "keys 1\n# " + std::string(SCRIPT_MAX_LINE, 'x') + "\n";
  EXPECT_FALSE(parse(overlong, s, error));
  EXPECT_EQ(error, "line 2: line longer than 4096 bytes");
  // Many lines are no reason to refuse a script.
  EXPECT_TRUE(parse(std::string(17u << 20, '\n'), s, error)) << error;
}

TEST(RunScript, PiecesOfAnySizeGiveTheSameScript) {
  const std::string text = "keys 1\nclock 0\nsecond 0 5\nat 3 B\nat 3.1 w\nsecond 60 6\nend 90.1\n";
  const RunScript whole = parsed(text);
  // Pieces of 1 and 2 bytes cut through words and numbers, so the parser has to carry an
  // unfinished line from one call to the next. A piece of 7 ends exactly at the first line end,
  // and the next one just before the second.
  for (size_t piece : {size_t{1}, size_t{2}, size_t{7}, text.size()}) {
    RunScript s;
    RunScriptParser parser;
    runScriptParseBegin(parser, s);
    for (size_t at = 0; at < text.size(); at += piece)
      ASSERT_TRUE(runScriptParseBytes(parser, reinterpret_cast<const unsigned char*>(text.data()) + at,
                                      std::min(piece, text.size() - at)))
          << parser.error;
    // The end call comes after the last piece and can fail too, so its result is checked before
    // the script is compared.
    ASSERT_TRUE(runScriptParseEnd(parser)) << parser.error;
    EXPECT_EQ(s.promptKeys, whole.promptKeys) << piece;
    ASSERT_EQ(s.keys.size(), whole.keys.size()) << piece;
    for (size_t i = 0; i < s.keys.size(); ++i) EXPECT_EQ(s.keys[i].code, whole.keys[i].code);
    ASSERT_EQ(s.seconds.size(), whole.seconds.size()) << piece;
    EXPECT_EQ(s.endFrame, whole.endFrame);
    EXPECT_EQ(s.endLane, whole.endLane);
  }
}

// Covers the codes that cannot stand as themselves in a line, such as the space that parts words,
// the # that begins a comment and the line end; scriptKeyToken has to spell these another way.
TEST(RunScript, EveryKeyTokenReadsBackAsItsCode) {
  for (int code = 0; code < 256; ++code) {
    const RunScript s = parsed("at 1 " + scriptKeyToken(code) + "\n");
    ASSERT_EQ(s.keys.size(), 1u) << code;
    EXPECT_EQ(s.keys[0].code, code) << scriptKeyToken(code);
  }
}

TEST(RunScript, AnyBytesGiveAScriptOrAnError) {
  // A cheap stand-in for the fuzzer: every byte in every position of a short line.
  const std::string base = "at 12.1 W code:7 # x\nsecond 3 4\n";
  // 32 positions with 256 bytes each make 8192 short scripts. A changed text that still parses is
  // accepted whatever it gives; a refused one must name its line.
  for (size_t pos = 0; pos < base.size(); ++pos) {
    for (int byte = 0; byte < 256; ++byte) {
      std::string text = base;
      text[pos] = static_cast<char>(byte);
      RunScript s;
      std::string error;
      if (!parse(text, s, error)) {
        // rfind from position 0 can match only at the very start, so this is a test for the
        // prefix.
        EXPECT_EQ(error.rfind("line ", 0), 0u) << error;
      }
    }
  }
}

}  // namespace
