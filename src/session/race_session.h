// The run around the race loop: pacing, the clock each frame reads, and
// where the keys come from: the keyboard, a script, or a recorded session
// played back. Also records a session into the script format.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "session/run_script.h"
#include "support/console_driver.h"

struct RaceSessionSettings {
  bool headless = false;
  const char* scriptPath = nullptr;  // keys and a virtual clock from this file
  const char* recordPath = nullptr;  // record the session into this file
  const char* replayPath = nullptr;  // play this recorded session back
  int framesPerSecond = 0;           // pacing; 0: the default, or a recording's own pace on replay
  bool asFastAsItCan = false;        // no pacing at all (tests that record a session)
};

// Call once before the track prompt. Reads the script or the recording,
// installs the clock, the key source and the race hooks, and registers the
// writing of a recording as a clean-up of the program's exit. False, with
// a message in error, when a file cannot be read or is not in the format.
bool beginRaceSession(const RaceSessionSettings& settings, std::string& error);

// The same with a script already parsed (tests, tools). paced: sleep until
// each frame is due, at settings.framesPerSecond (else as fast as it can).
void beginScriptedSession(const RunScript& script, bool paced, int framesPerSecond);

// Writes the recording, if one is being made and not yet written; then the
// session is over: the real clock, the terminal's keys, no hooks.
void finishRaceSession();

// The clock that unscripted sessions latch at every frame: the time of day,
// or another source (tests that record a session without waiting).
void setSessionRealClock(ClockSource source);

// The track the host chose (as the key that chose it, and its section's
// hash: a replay where that key chooses another track is refused) and the rate its
// race times count in, into the recording of a guest of a race over the
// network: its replay races that track and counts the same times.
void recordHostsChoice(char trackDigit, uint32_t sectionHash, int32_t rate);
// Whether a played script or recording may race the track of this
// section: one that names its track ("track H") races no other.
bool sessionTakesTrack(uint32_t sectionHash);

// Frames begun in the race loop so far (0 before the first).
int64_t sessionFrame();

// Each lane message shown during a session, as it is shown, goes to the
// listener (tests follow the race so); the session keeps none of them, so a
// run of any length takes no more memory for its messages.
struct LaneMessageRecord {
  int64_t frame;
  int16_t lane;
  int16_t colourCode;
  int16_t endsRace;
  const char* text;  // valid during the call
};
using LaneMessageListener = void (*)(const LaneMessageRecord& message);
// nullptr: nobody listens. Stays set across sessions.
void setLaneMessageListener(LaneMessageListener listener);
