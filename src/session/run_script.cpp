/*
 * Turns script text into a RunScript and works out which second the virtual clock reads at a
 * frame. Bytes arrive in pieces of any size: runScriptParseBytes gathers them into lines,
 * parseOneLine splits a line into tokens, parseLine stores their meaning, and runScriptParseEnd
 * takes an unended last line and sorts. These steps share one RunScriptParser, which
 * runScriptParseBegin must set up first; once its error is filled, later pieces and the end are
 * refused. The clock lookup depends on that final sort.
 */
#include "session/run_script.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "support/ascii.h"
#include "support/int_math.h"
#include "support/key_codes.h"

namespace {

struct KeyName {
  const char* name;
  int code;
};
// Read in both directions: parseKey looks up a code by name, ignoring case, and scriptKeyToken a
// name by code.
constexpr KeyName KEY_NAMES[] = {
    {"Esc", KEY_ESC}, {"Enter", KEY_ENTER}, {"Space", KEY_SPACE}, {"Tab", KEY_TAB}, {"Backspace", KEY_BACKSPACE}};

bool equalsIgnoringCase(const std::string& a, const char* b) {
  const size_t n = std::strlen(b);
  if (a.size() != n) return false;
  for (size_t i = 0; i < n; ++i) {
    if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
  }
  return true;
}

// A decimal number within [low, high], the whole token.
bool parseNumber(const std::string& text, int64_t low, int64_t high, int64_t& value) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  // At least one digit and at most 12, leading zeros included, so v stays below 10^12 and cannot
  // overflow.
  if (i == text.size() || text.size() - i > 12) return false;
  int64_t v = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    v = v * 10 + (text[i] - '0');
  }
  if (negative) v = -v;
  if (v < low || v > high) return false;
  // Written only on success; after a refusal the caller's value is unchanged.
  value = v;
  return true;
}

// One key token gives one or two codes.
bool parseKey(const std::string& token, std::vector<int16_t>& codes) {
  int64_t value = 0;
  if (token.size() == 1) {
    const unsigned char c = static_cast<unsigned char>(token[0]);
    // A single character stands for itself, even a digit: "5" gives code 53, while code 5 has to
    // be written code:5.
    if (c <= 32 || c >= 127) return false;
    codes.push_back(static_cast<int16_t>(c));
    return true;
  }
  for (const KeyName& k : KEY_NAMES) {
    if (equalsIgnoringCase(token, k.name)) {
      codes.push_back(static_cast<int16_t>(k.code));
      return true;
    }
  }
  if (token.rfind("code:", 0) == 0 && parseNumber(token.substr(5), 0, 255, value)) {
    codes.push_back(static_cast<int16_t>(value));
    return true;
  }
  if (token.rfind("ext:", 0) == 0 && parseNumber(token.substr(4), 1, 255, value)) {
    // An extended key is two codes, the zero first: ext:72 adds 0, then 72.
    codes.push_back(0);
    codes.push_back(static_cast<int16_t>(value));
    return true;
  }
  return false;
}

// "F" or "F.L" with L 0 or 1.
bool parseFrameAndLane(const std::string& text, int64_t& frame, int16_t& lane) {
  const size_t dot = text.find('.');
  int64_t value = 0;
  lane = 0;
  if (dot != std::string::npos) {
    const std::string laneText = text.substr(dot + 1);
    if (laneText != "0" && laneText != "1") return false;
    lane = static_cast<int16_t>(laneText[0] - '0');
  }
  // Without a dot, substr takes the whole text: "120" is frame 120 in lane 0, "120.1" the same
  // frame in lane 1.
  if (!parseNumber(text.substr(0, dot), 0, SCRIPT_MAX_FRAME, value)) return false;
  frame = value;
  return true;
}

// A carriage return counts as a blank, so lines ending in CR LF give the same tokens as those
// ending in LF. A blank line or a mere comment gives no tokens.
std::vector<std::string> splitTokens(const std::string& line) {
  std::vector<std::string> tokens;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    if (i == line.size()) break;
    // A comment runs to the end of the line when '#' begins a token.
    if (line[i] == '#') break;
    size_t j = i;
    while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') ++j;
    tokens.push_back(line.substr(i, j - i));
    i = j;
  }
  return tokens;
}

bool fail(std::string& error, size_t lineNumber, const std::string& what) {
  error = "line " + std::to_string(lineNumber) + ": " + what;
  return false;
}

// Needs at least one token. The failing returns use the comma operator: they store the reason in
// what, then yield false; the line number is added by parseOneLine. A repeated setting such as
// clock or pace replaces the earlier one, while keys and clock lines add up.
bool parseLine(const std::vector<std::string>& t, RunScript& script, std::string& what) {
  const std::string& word = t[0];
  int64_t value = 0;
  if (word == "clock") {
    if (t.size() != 2 || !parseNumber(t[1], 0, SCRIPT_MAX_CLOCK_FRAMES, value))
      return what = "clock needs a number of frames from 0 to " + std::to_string(SCRIPT_MAX_CLOCK_FRAMES), false;
    script.clockFrames = static_cast<int32_t>(value);
    return true;
  }
  if (word == "pace") {
    if (t.size() != 2 || !parseNumber(t[1], 1, SCRIPT_MAX_PACE, value))
      return what = "pace needs frames per second from 1 to " + std::to_string(SCRIPT_MAX_PACE), false;
    script.pace = static_cast<int32_t>(value);
    return true;
  }
  if (word == "end") {
    if (t.size() != 2 || !parseFrameAndLane(t[1], script.endFrame, script.endLane))
      return what = "end needs a frame (F or F.L)", false;
    return true;
  }
  if (word == "start") {
    // One below the highest frame, so that the frame after the start can still be named.
    if (t.size() != 2 || !parseNumber(t[1], 0, SCRIPT_MAX_FRAME - 1, value))
      return what = "start needs the frame the race loop counts on from", false;
    script.startFrame = value;
    return true;
  }
  if (word == "second") {
    int64_t second = 0;
    if (t.size() != 3 || !parseNumber(t[1], 0, SCRIPT_MAX_FRAME, value) ||
        !parseNumber(t[2], INT32_MIN, INT32_MAX, second))
      return what = "second needs a frame and a second", false;
    if (script.seconds.size() >= SCRIPT_MAX_SECONDS) return what = "too many second lines", false;
    script.seconds.push_back({value, static_cast<int32_t>(second)});
    return true;
  }
  if (word == "track") {
    if (t.size() != 2 || !parseNumber(t[1], 0, UINT32_MAX, value))
      return what = "track needs the hash of a section (0 to 4294967295)", false;
    script.hasTrack = true;
    script.trackHash = static_cast<uint32_t>(value);
    return true;
  }
  if (word == "meeting") {
    if (t.size() != 1) return what = "meeting takes nothing after it", false;
    script.meeting = true;
    return true;
  }
  if (word == "log") {
    if (t.size() != 2 || t[1] != "lanes") return what = "log knows only: log lanes", false;
    script.logLanes = true;
    return true;
  }
  if (word == "keys" || word == "at") {
    // One frame and lane serve all the keys of an "at" line; only the code changes from key to
    // key.
    ScriptKey at = {0, 0, 0};
    size_t first = 1;
    if (word == "at") {
      if (t.size() < 2 || !parseFrameAndLane(t[1], at.frame, at.lane))
        return what = "at needs a frame (F or F.L)", false;
      if (at.frame < 1) return what = "frames count from 1", false;
      first = 2;
    }
    if (t.size() <= first) return what = word + " needs at least one key", false;
    for (size_t i = first; i < t.size(); ++i) {
      std::vector<int16_t> codes;
      if (!parseKey(t[i], codes)) return what = "unknown key '" + t[i].substr(0, 40) + "'", false;
      for (int16_t code : codes) {
        // The limit counts codes, not tokens, so an ext: key uses two, and prompt keys and race
        // keys share it.
        if (script.keys.size() + script.promptKeys.size() >= SCRIPT_MAX_KEYS) return what = "too many keys", false;
        if (word == "keys") {
          script.promptKeys.push_back(code);
        } else {
          at.code = code;
          script.keys.push_back(at);
        }
      }
    }
    return true;
  }
  // The word is cut to 40 characters because a token can be nearly as long as a whole line.
  what = "unknown word '" + word.substr(0, 40) + "'";
  return false;
}

}  // namespace

// keepLines is the caller's choice and survives the reset; everything else starts afresh, an old
// error included. The parser keeps a pointer to script, which must therefore live until the end
// step.
void runScriptParseBegin(RunScriptParser& parser, RunScript& script) {
  const bool keepLines = parser.keepLines;
  parser = RunScriptParser{};
  parser.keepLines = keepLines;
  parser.script = &script;
  script = RunScript{};
}

namespace {

bool parseOneLine(RunScriptParser& parser) {
  // Counted before any check, so blank lines count too and a refused line is named by its own
  // number.
  ++parser.lineNumber;
  if (parser.line.find('\0') != std::string::npos) {
    return fail(parser.error, parser.lineNumber, "NUL byte");
  }
  const std::vector<std::string> tokens = splitTokens(parser.line);
  // Emptied once split, so the next piece starts a new line and the end step does not parse this
  // one twice.
  parser.line.clear();
  if (tokens.empty()) return true;
  RunScript& script = *parser.script;
  // The sizes before parsing mark where this line's own entries begin; the loops below look at
  // those alone.
  const size_t keysBefore = script.keys.size();
  const size_t secondsBefore = script.seconds.size();
  std::string what;
  if (!parseLine(tokens, script, what)) {
    return fail(parser.error, parser.lineNumber, what);
  }
  for (size_t i = keysBefore; i < script.keys.size(); ++i) {
    const ScriptKey& key = script.keys[i];
    // After a key at 10.1, one at 10.0 goes back a lane and clears inOrder, while one at 11.0 does
    // not. The last key's frame is held apart from lastFrame because clock lines move lastFrame
    // but have no lane.
    const bool laneBack = parser.keyCount > 0 && key.frame == parser.lastKeyFrame && key.lane < parser.lastKeyLane;
    parser.inOrder = parser.inOrder && key.frame >= parser.lastFrame && !laneBack;
    parser.lastFrame = key.frame;
    parser.lastKeyFrame = key.frame;
    parser.lastKeyLane = key.lane;
    ++parser.keyCount;
  }
  for (size_t i = secondsBefore; i < script.seconds.size(); ++i) {
    parser.inOrder = parser.inOrder && script.seconds[i].frame >= parser.lastFrame;
    parser.lastFrame = script.seconds[i].frame;
  }
  // Dropped only after the order check. Prompt keys and the settings stay in the script.
  if (!parser.keepLines) {
    script.keys.clear();
    script.seconds.clear();
  }
  return true;
}

}  // namespace

bool runScriptParseBytes(RunScriptParser& parser, const unsigned char* data, size_t size) {
  if (!parser.error.empty()) return false;
  size_t i = 0;
  while (i < size) {
    size_t j = i;
    while (j < size && data[j] != '\n') ++j;
    parser.line.append(reinterpret_cast<const char*>(data) + i, j - i);
    // Measured after appending, so a line spread over several pieces is judged by its whole
    // length: 4096 bytes pass, 4097 do not. lineNumber counts finished lines, hence the + 1.
    if (parser.line.size() > SCRIPT_MAX_LINE) {
      return fail(parser.error, parser.lineNumber + 1,
                  "line longer than " + std::to_string(SCRIPT_MAX_LINE) + " bytes");
    }
    if (j == size) break;  // the line goes on in the next piece
    if (!parseOneLine(parser)) return false;
    i = j + 1;
  }
  return true;
}

bool runScriptParseEnd(RunScriptParser& parser) {
  if (!parser.error.empty()) return false;
  // The last line may lack its newline; text that ends with one leaves nothing to parse here.
  if (!parser.line.empty() && !parseOneLine(parser)) return false;
  RunScript& script = *parser.script;
  auto byFrameAndLane = [](const ScriptKey& a, const ScriptKey& b) {
    return a.frame != b.frame ? a.frame < b.frame : a.lane < b.lane;
  };
  // Must be stable: the two codes of an extended key have the same frame and lane, and the zero
  // has to stay in front.
  std::stable_sort(script.keys.begin(), script.keys.end(), byFrameAndLane);
  // Stable too, because scriptSecondAt takes the last written of several lines at one frame.
  std::stable_sort(script.seconds.begin(), script.seconds.end(),
                   [](const ScriptSecond& a, const ScriptSecond& b) { return a.frame < b.frame; });
  return true;
}

bool parseRunScript(const unsigned char* data, size_t size, RunScript& script, std::string& error) {
  RunScriptParser parser;
  runScriptParseBegin(parser, script);
  const bool parsed = runScriptParseBytes(parser, data, size) && runScriptParseEnd(parser);
  error = parser.error;
  return parsed;
}

// Before the first clock line the count runs from frame 0 at SCRIPT_START_SECOND: with 60 frames
// to a second, frame 150 reads 1000002.
int32_t scriptSecondAt(const RunScript& script, int64_t frame) {
  ScriptSecond base = {0, SCRIPT_START_SECOND};
  // The last line at or before the frame: seconds are sorted, equal frames keep their order.
  auto after = std::upper_bound(script.seconds.begin(), script.seconds.end(), frame,
                                [](int64_t f, const ScriptSecond& s) { return f < s.frame; });
  if (after != script.seconds.begin()) base = *(after - 1);
  return scriptSecondFrom(base, script.clockFrames, frame);
}

// The division rounds down: from a line at frame 100 reading 500, with 60 frames to a second,
// frames 100 to 159 read 500 and frame 160 reads 501. With clockFrames 0 the line's second stands
// still.
int32_t scriptSecondFrom(const ScriptSecond& line, int32_t clockFrames, int64_t frame) {
  if (clockFrames <= 0 || frame < line.frame) return line.second;
  // The count wraps at the end of the 32-bit range as the real clock's
  // seconds would; the race compares only differences. (Seconds past 32
  // bits wrap too: the conversion keeps their low bits.)
  return wrapAdd32(line.second, static_cast<int32_t>((frame - line.frame) / clockFrames));
}

std::string scriptKeyToken(int code) {
  for (const KeyName& k : KEY_NAMES)
    if (k.code == code) return k.name;
  // A '#' goes out as code:35, since splitTokens would take it for the start of a comment.
  if (code > 32 && code < 127 && code != '#') return std::string(1, static_cast<char>(code));
  return "code:" + std::to_string(code & 0xFF);
}
