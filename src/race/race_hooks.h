// Points where the frame loop lets the run around it take part: pacing and
// the clock at each frame, scripted and recorded keys, a log of the lane
// messages. Every hook may be null; with none set the loop runs as it stands.
#pragma once

#include <cstdint>

struct RaceHooks {
  void (*raceBegins)();                     // before the loop reads the clock for the first time
  void (*frameBegins)();                    // at the start of every frame, before the clock is read
  void (*keyReadDue)(int16_t lane);         // just before a lane step looks for a waiting key
  void (*keyRead)(int code, int16_t lane);  // a code the lane step has read (input end included)
  void (*laneMessageShown)(const char* text, int16_t colourCode, int16_t lane, int16_t endsRace);
  void (*raceEnds)();                // after the last frame
  void (*carsReset)();               // the cars stand at the start line, the start signal set
  void (*lapCounted)(int16_t lane);  // the lane's car crossed the counting point (laps counted)
};

void setRaceHooks(const RaceHooks& hooks);
const RaceHooks& raceHooks();
