#include "session/script_feed.h"

#include <sys/stat.h>

#include <cstring>

namespace {

// Parses the file from its start; false with the reason in error.
bool parseWhole(std::FILE* file, const char* path, RunScriptParser& parser, RunScript& script, std::string& error) {
  runScriptParseBegin(parser, script);
  unsigned char buffer[65536];
  size_t got = 0;
  bool parsed = true;
  while (parsed && (got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
    parsed = runScriptParseBytes(parser, buffer, got);
  if (std::ferror(file) != 0) {
    error = std::string("cannot read ") + path;
    return false;
  }
  if (!parsed || !runScriptParseEnd(parser)) {
    error = std::string(path) + ": " + parser.error;
    return false;
  }
  return true;
}

bool regularFile(std::FILE* file) {
  struct stat st;
  return fstat(fileno(file), &st) == 0 && S_ISREG(st.st_mode);
}

// Reads lines until one lies beyond frame (or the file ends), so that every
// key and clock line up to frame is in feed.lines.
void readThrough(ScriptFeed& feed, int64_t frame) {
  char line[SCRIPT_MAX_LINE + 2];
  feed.parser.script = &feed.lines;  // the feed may have been copied since it was opened
  while (feed.file != nullptr && feed.parser.lastFrame <= frame) {
    if (std::fgets(line, sizeof line, feed.file) == nullptr) {
      // The end (checked when the file was read through first).
      std::fclose(feed.file);
      feed.file = nullptr;
      return;
    }
    if (!runScriptParseBytes(feed.parser, reinterpret_cast<const unsigned char*>(line), std::strlen(line))) {
      // The file changed since: it ends here.
      std::fclose(feed.file);
      feed.file = nullptr;
    }
  }
}

// Drops what has been used, so that the lines held stay a few.
void compact(ScriptFeed& feed) {
  if (feed.nextKey == feed.lines.keys.size()) {
    feed.lines.keys.clear();
    feed.nextKey = 0;
  }
  if (feed.nextSecond == feed.lines.seconds.size()) {
    feed.lines.seconds.clear();
    feed.nextSecond = 0;
  }
}

// The clock at frame, from the lines read, without taking any: frame must
// not lie before the clock line in force.
int32_t secondAhead(const ScriptFeed& feed, int64_t frame) {
  if (!feed.streamed) return scriptSecondAt(feed.script, frame);
  ScriptSecond clock = feed.clock;
  const std::vector<ScriptSecond>& seconds = feed.lines.seconds;
  for (size_t i = feed.nextSecond; i < seconds.size() && seconds[i].frame <= frame; ++i) clock = seconds[i];
  return scriptSecondFrom(clock, feed.script.clockFrames, frame);
}

}  // namespace

bool openScriptFeed(ScriptFeed& feed, const char* path, std::string& error) {
  closeScriptFeed(feed);
  feed = ScriptFeed{};
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) {
    error = std::string("cannot open ") + path;
    return false;
  }
  RunScriptParser check;
  // A file that can be read twice is checked first without holding its lines.
  check.keepLines = !regularFile(file);
  if (!parseWhole(file, path, check, feed.script, error)) {
    std::fclose(file);
    return false;
  }
  feed.keyCount = check.keyCount;
  feed.lastKeyFrame = check.lastKeyFrame;
  if (check.keepLines || check.inOrder) {
    feed.streamed = !check.keepLines;
  } else {
    // Out of order: held whole, sorted by the parser.
    std::rewind(file);
    RunScriptParser whole;
    if (!parseWhole(file, path, whole, feed.script, error)) {
      std::fclose(file);
      return false;
    }
  }
  if (!feed.streamed) {
    std::fclose(file);
    return true;
  }
  std::rewind(file);
  feed.file = file;
  runScriptParseBegin(feed.parser, feed.lines);
  return true;
}

void holdScriptFeed(ScriptFeed& feed, const RunScript& script) {
  closeScriptFeed(feed);
  feed = ScriptFeed{};
  feed.script = script;
  feed.keyCount = script.keys.size();
  feed.lastKeyFrame = script.keys.empty() ? 0 : script.keys.back().frame;
}

void closeScriptFeed(ScriptFeed& feed) {
  if (feed.file != nullptr) std::fclose(feed.file);
  feed.file = nullptr;
}

int32_t scriptFeedSecondAt(ScriptFeed& feed, int64_t frame) {
  if (!feed.streamed) return scriptSecondAt(feed.script, frame);
  readThrough(feed, frame);
  // The last line at or before the frame counts, of equal frames the last.
  const std::vector<ScriptSecond>& seconds = feed.lines.seconds;
  while (feed.nextSecond < seconds.size() && seconds[feed.nextSecond].frame <= frame)
    feed.clock = seconds[feed.nextSecond++];
  compact(feed);
  return scriptSecondFrom(feed.clock, feed.script.clockFrames, frame);
}

const ScriptKey* scriptFeedNextKey(ScriptFeed& feed, int64_t frame) {
  if (!feed.streamed) return feed.nextKey < feed.script.keys.size() ? &feed.script.keys[feed.nextKey] : nullptr;
  readThrough(feed, frame);
  return feed.nextKey < feed.lines.keys.size() ? &feed.lines.keys[feed.nextKey] : nullptr;
}

void takeScriptKey(ScriptFeed& feed) {
  ++feed.nextKey;
  ++feed.keysTaken;
  if (feed.streamed) compact(feed);
}

bool scriptFeedKeysTaken(const ScriptFeed& feed) { return feed.keysTaken >= feed.keyCount; }

int64_t scriptFeedFramesAlike(ScriptFeed& feed, int64_t frame, int64_t limit) {
  // Reads the lines through frame + limit, clock lines too.
  const ScriptKey* key = scriptFeedNextKey(feed, frame + limit);
  const int32_t second = secondAhead(feed, frame);
  int64_t alike = 0;
  while (alike < limit && (key == nullptr || key->frame > frame + alike + 1) &&
         secondAhead(feed, frame + alike + 1) == second)
    ++alike;
  return alike;
}
