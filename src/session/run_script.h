// The text format of scripted and recorded runs: keys before the race and
// at given frames of the race loop, and the clock of every frame. The parser
// is pure and bounded: any bytes give either a script or an error message.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Limits that keep the memory of a script held whole bounded, well above
// what the program itself writes: a recording has a clock line for every
// second of play and a line for every key, so a year of play stays within
// them (a clock line and a key take 16 bytes each in memory; a recording is
// played from its file instead, session/script_feed.h). The text is read line by line,
// never whole: a file is refused at its first line that is wrong or longer
// than a line can be, at the cost of that line.
constexpr size_t SCRIPT_MAX_LINE = 4096;
constexpr size_t SCRIPT_MAX_KEYS = 1u << 24;
constexpr size_t SCRIPT_MAX_SECONDS = 1u << 25;
// Frames are counted in 64 bits: at 99 frames per second 2^31 of them go
// by in 251 days; a script names up to 12 digits.
constexpr int64_t SCRIPT_MAX_FRAME = 999999999999;
constexpr int32_t SCRIPT_MAX_CLOCK_FRAMES = 100000;
constexpr int32_t SCRIPT_MAX_PACE = 1000;
// The second the virtual clock reads before its first "second" line.
constexpr int32_t SCRIPT_START_SECOND = 1000000;

struct ScriptKey {
  int64_t frame;  // frame of the race loop, 1 for the first
  int16_t lane;   // the lane step whose key read may take it first (0 or 1)
  int16_t code;   // 0..255, as getch returns it
};

struct ScriptSecond {
  int64_t frame;   // from this frame on (0: before the first frame)
  int32_t second;  // the clock reads this
};

struct RunScript {
  int32_t clockFrames = 60;  // one virtual second every this many frames; 0: only "second" lines
  int32_t pace = 0;          // frames per second the session was paced at (recordings); 0: not given
  int64_t endFrame = -1;     // the input ends at this frame's key read of endLane; -1: after the last key
  int64_t startFrame = 0;    // the race loop's first frame is the one after this ("start F")
  int16_t endLane = 0;
  bool logLanes = false;              // print every lane message shown on standard error
  bool meeting = false;               // the races for two players are heats (tavo --meeting)
  bool hasTrack = false;              // the script is of one track only ("track H")
  uint32_t trackHash = 0;             // its section's FNV-1a
  std::vector<int16_t> promptKeys;    // keys before the race loop, in order
  std::vector<ScriptKey> keys;        // sorted by frame and lane, written order kept within
  std::vector<ScriptSecond> seconds;  // sorted by frame; for equal frames the last one counts
};

// Parses size bytes of script text. On failure returns false and puts
// "line N: what" into error; script is then unspecified.
bool parseRunScript(const unsigned char* data, size_t size, RunScript& script, std::string& error);

// The same in pieces, as a file is read: begin, then the bytes in pieces of
// any size, then the end. Each step returns false once the script is
// refused, with the reason in parser.error.
struct RunScriptParser {
  RunScript* script = nullptr;
  std::string line;  // the line not yet ended
  size_t lineNumber = 0;
  std::string error;  // why the script is refused; empty while it is not
  // False: the keys and clock lines are checked and counted, not kept (a
  // script that is played from its file as the run goes, script_feed.h).
  bool keepLines = true;
  // Of the keys and clock lines, kept or not:
  bool inOrder = true;       // each at a frame no earlier than the line before (keys: and lane)
  size_t keyCount = 0;       // keys at frames ("at" lines)
  int64_t lastKeyFrame = 0;  // the frame of the last of them
  int64_t lastFrame = -1;    // the frame of the last keys or clock line
  int16_t lastKeyLane = 0;
};
void runScriptParseBegin(RunScriptParser& parser, RunScript& script);
bool runScriptParseBytes(RunScriptParser& parser, const unsigned char* data, size_t size);
bool runScriptParseEnd(RunScriptParser& parser);

// The second the clock of script reads in frame (0: before the first frame).
int32_t scriptSecondAt(const RunScript& script, int64_t frame);
// The same from the clock line in force at frame (at or before it).
int32_t scriptSecondFrom(const ScriptSecond& line, int32_t clockFrames, int64_t frame);

// One key code as a script token: the character itself where it is plain
// and visible, else a name (Esc, Enter, ...) or code:N.
std::string scriptKeyToken(int code);
