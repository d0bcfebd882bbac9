// How far a script lets the frames to come stand as they are: up to its
// next key or its clock's next second, held whole or played from its file.
#include <gtest/gtest.h>

#include <string>

#include "session/script_feed.h"
#include "test_files.h"

namespace {

struct Case {
  const char* what;
  const char* script;
  int64_t frame;  // the frame just run
  int64_t limit;
  int64_t alike;  // the frames after it that find the script as it is
};

const Case CASES[] = {
    {"no keys: the clock's next second (every 60 frames)", "", 10, 200, 49},
    {"the limit first", "", 10, 20, 20},
    {"a key: the frames before it", "at 30 W\n", 10, 200, 19},
    {"a key of the second lane counts for its frame", "at 30.1 W\n", 10, 200, 19},
    {"a key in the next frame", "at 11 W\n", 10, 200, 0},
    {"a key due already", "at 5 W\n", 10, 200, 0},
    {"the last frame of a second", "", 59, 200, 0},
    {"a slower clock", "clock 25\n", 10, 200, 14},
    {"a clock line ahead", "clock 0\nsecond 0 50\nsecond 40 51\n", 10, 200, 29},
    {"a clock line ahead that keeps the second", "clock 0\nsecond 0 50\nsecond 40 50\nsecond 70 51\n", 10, 200, 59},
    {"no clock but its lines", "clock 0\nsecond 0 50\n", 10, 200, 200},
    {"the clock and a key", "clock 25\nat 100 W\nat 101 O\n", 80, 200, 19},
};

// The script played up to frame, as the session plays it: held whole, or
// from the file.
void playTo(ScriptFeed& feed, const std::string& file, const char* text, bool whole, int64_t frame) {
  writeFile(file, text);
  std::string error;
  if (whole) {
    RunScript script;
    const std::string t = text;
    ASSERT_TRUE(parseRunScript(reinterpret_cast<const unsigned char*>(t.data()), t.size(), script, error)) << error;
    holdScriptFeed(feed, script);
  } else {
    ASSERT_TRUE(openScriptFeed(feed, file.c_str(), error)) << error;
    ASSERT_TRUE(feed.streamed) << "a file in order is played as it goes";
  }
  for (int64_t f = 1; f <= frame; ++f) scriptFeedSecondAt(feed, f);
}

TEST(ScriptFeed, FramesAlikeEndBeforeTheNextKeyOrSecond) {
  const std::string file = testing::TempDir() + "tavo-frames-alike.txt";
  for (const Case& c : CASES) {
    for (const bool whole : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (whole ? ", held whole" : ", played from the file"));
      ScriptFeed feed;
      playTo(feed, file, c.script, whole, c.frame);
      EXPECT_EQ(scriptFeedFramesAlike(feed, c.frame, c.limit), c.alike);
      // Looking ahead took nothing: the frames after it find the clock and
      // the keys as a feed that never looked ahead does.
      ScriptFeed plain;
      playTo(plain, file + ".plain", c.script, whole, c.frame);
      for (int64_t f = c.frame + 1; f <= c.frame + c.limit + 2; ++f) {
        ASSERT_EQ(scriptFeedSecondAt(feed, f), scriptFeedSecondAt(plain, f)) << "frame " << f;
        const ScriptKey* key = scriptFeedNextKey(feed, f);
        const ScriptKey* plainKey = scriptFeedNextKey(plain, f);
        ASSERT_EQ(key != nullptr && key->frame <= f, plainKey != nullptr && plainKey->frame <= f) << "frame " << f;
        if (key != nullptr && key->frame <= f) {
          EXPECT_EQ(key->code, plainKey->code);
          takeScriptKey(feed);
          takeScriptKey(plain);
        }
      }
      closeScriptFeed(feed);
      closeScriptFeed(plain);
    }
  }
}

}  // namespace
