// A script or recording as the session plays it. A file whose keys and
// clock lines keep to the order of their frames (a recording's always do)
// is read once through to check it, then played from the file as the run
// goes: only the lines about the frame being played are held, so a
// recording of any length replays in the memory of a few lines. Any other
// script (out of order, or on a pipe that cannot be read twice) is held
// whole, as the parser gives it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "session/run_script.h"

struct ScriptFeed {
  RunScript script;           // the settings and prompt keys; keys and clock lines too when held whole
  bool streamed = false;      // the keys and clock lines come from file as the frames go by
  std::FILE* file = nullptr;  // open while streamed
  RunScriptParser parser;     // reads file into lines
  RunScript lines;            // read and not yet used: a few keys and clock lines
  size_t nextKey = 0;         // in script.keys (held whole) or lines.keys (streamed)
  size_t nextSecond = 0;      // in lines.seconds
  ScriptSecond clock = {0, SCRIPT_START_SECOND};  // streamed: the clock line in force
  size_t keysTaken = 0;
  size_t keyCount = 0;       // all "at" keys of the script
  int64_t lastKeyFrame = 0;  // the frame of the last of them
};

// Reads the script at path into feed; false with the reason in error.
bool openScriptFeed(ScriptFeed& feed, const char* path, std::string& error);
// A script held whole (a test's, or the session's own).
void holdScriptFeed(ScriptFeed& feed, const RunScript& script);
void closeScriptFeed(ScriptFeed& feed);

// The clock in frame. Streamed, frames must not go back.
int32_t scriptFeedSecondAt(ScriptFeed& feed, int64_t frame);
// The next key not yet taken when it is due by frame (any lane), else
// nullptr; takeScriptKey takes it.
const ScriptKey* scriptFeedNextKey(ScriptFeed& feed, int64_t frame);
void takeScriptKey(ScriptFeed& feed);
// Whether every key at a frame has been taken.
bool scriptFeedKeysTaken(const ScriptFeed& feed);
// How many frames after frame (at most limit) find the script as frame
// does: no key of it falls due and its clock reads the same second. The
// frames read ahead are held meanwhile (a streamed feed holds that many
// frames' lines more); nothing is taken.
int64_t scriptFeedFramesAlike(ScriptFeed& feed, int64_t frame, int64_t limit);
