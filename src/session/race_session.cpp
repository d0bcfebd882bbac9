#include "session/race_session.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/frame_pacer.h"
#include "platform/wall_clock.h"
#include "race/race_hooks.h"
#include "session/race_results.h"
#include "support/console.h"
#include "support/key_input.h"
#include "support/program_exit.h"

namespace {

enum class KeySourceKind { Keyboard, Script };

struct Session {
  bool active = false;
  bool paced = false;
  KeySourceKind keys = KeySourceKind::Keyboard;
  RunScript script;  // the script or recording being played
  size_t nextKey = 0;
  int32_t frame = 0;
  bool inRace = false;
  int32_t latchedSecond = 0;  // the clock of the current frame
  bool latched = false;
  // Recording.
  bool recording = false;
  bool written = false;
  std::string recordPath;
  std::vector<int16_t> recordedPromptKeys;
  std::string recordedRace;  // the lines of the race, in order
  int32_t recordedSecond = 0;
  bool haveRecordedSecond = false;
  int32_t endFrame = -1;
  int16_t endLane = 0;
};

Session session;
bool cleanupRegistered = false;  // once per process, whatever sessions follow
LaneMessageListener laneMessageListener = nullptr;

ClockSource realClock = monotonicSeconds;

// The real clock in whole seconds, as the console's own clock gives it.
int32_t realSecond() { return realClock(); }

int32_t sessionClock();

// The clock is read once per frame, so every part of a frame sees the same
// second, and a recording can give each frame exactly what it saw.
void latchClock() {
  if (session.keys == KeySourceKind::Script) {
    session.latchedSecond = scriptSecondAt(session.script, session.frame);
  } else {
    session.latchedSecond = realSecond();
  }
  session.latched = true;
}

int32_t sessionClock() {
  if (session.keys == KeySourceKind::Script) {
    return session.latched ? session.latchedSecond : scriptSecondAt(session.script, session.frame);
  }
  if (session.latched) return session.latchedSecond;
  return realSecond();
}

// The script's key source: nothing arrives between frames, and waiting for
// a key that the script does not hold means the input has ended.
void scriptKeyPoll(int mayWait) {
  if (mayWait) keyQueueClose();
}

// Before the race the recorder sees the keys as they arrive from the terminal.
void recordingKeyPoll(int mayWait) {
  terminalKeyPoll(mayWait);
  if (!session.recording || session.inRace) return;
  std::vector<int> arrived;
  while (!keyQueueEmpty()) arrived.push_back(getch());
  for (int code : arrived) {
    session.recordedPromptKeys.push_back(static_cast<int16_t>(code));
    keyQueuePush(code);
  }
}

void recordLine(const std::string& line) {
  session.recordedRace += line;
  session.recordedRace += '\n';
}

void recordSecondIfChanged() {
  if (!session.recording) return;
  if (session.haveRecordedSecond && session.recordedSecond == session.latchedSecond) return;
  session.haveRecordedSecond = true;
  session.recordedSecond = session.latchedSecond;
  recordLine("second " + std::to_string(session.frame) + " " + std::to_string(session.latchedSecond));
}

void onRaceBegins() {
  session.inRace = true;
  session.frame = 0;
  // A window opened since the start has put its own key source in place;
  // during a scripted race only the script's keys count.
  if (session.keys == KeySourceKind::Script) setKeySource(scriptKeyPoll);
  latchClock();
  recordSecondIfChanged();
  restartPacing();
}

void onFrameBegins() {
  if (session.frame > 0) raceResultsFrameEnded();
  if (session.paced) paceFrame();
  ++session.frame;
  latchClock();
  recordSecondIfChanged();
}

bool inputEnded(int16_t lane) {
  const RunScript& s = session.script;
  if (s.endFrame >= 0) return session.frame > s.endFrame || (session.frame == s.endFrame && lane >= s.endLane);
  if (session.nextKey < s.keys.size()) return false;
  const int32_t lastFrame = s.keys.empty() ? 0 : s.keys.back().frame;
  return session.frame > lastFrame;
}

void onKeyReadDue(int16_t lane) {
  if (session.keys != KeySourceKind::Script) return;
  // Keys pressed in a window while a script or recording plays are dropped.
  while (!keyQueueEmpty()) getch();
  if (inputEnded(lane)) {
    keyQueueClose();
    return;
  }
  const std::vector<ScriptKey>& keys = session.script.keys;
  if (session.nextKey >= keys.size()) return;
  const ScriptKey& key = keys[session.nextKey];
  // At most one key per lane step: the loop reads no more.
  if (key.frame < session.frame || (key.frame == session.frame && key.lane <= lane)) {
    keyQueuePush(key.code);
    ++session.nextKey;
  }
}

void onKeyRead(int code, int16_t lane) {
  if (!session.recording) return;
  const std::string at = std::to_string(session.frame) + "." + std::to_string(lane);
  if (code == KEY_INPUT_CLOSED) {
    session.endFrame = session.frame;
    session.endLane = lane;
    return;
  }
  recordLine("at " + at + " " + scriptKeyToken(code));
}

void onLaneMessage(const char* text, int16_t colourCode, int16_t lane, int16_t endsRace) {
  if (laneMessageListener != nullptr) laneMessageListener({session.frame, lane, colourCode, endsRace, text});
  if (session.script.logLanes)
    std::fprintf(stderr, "frame %d lane %d colour %d%s: %s\n", session.frame, lane, colourCode,
                 endsRace ? " ends the race" : "", text);
}

void onRaceEnds() {
  raceResultsFrameEnded();
  session.inRace = false;
  if (session.endFrame < 0) {
    session.endFrame = session.frame + 1;
    session.endLane = 0;
  }
}

void writeRecording() {
  if (!session.recording || session.written) return;
  session.written = true;
  std::FILE* file = std::fopen(session.recordPath.c_str(), "wb");
  if (file == nullptr) {
    std::fprintf(stderr, "tavo: cannot write the recording %s: %s\n", session.recordPath.c_str(), std::strerror(errno));
    return;
  }
  std::string text = "# tavo session recording: replay with tavo --replay FILE\n";
  text += "clock 0\n";
  // The frames per second of the session's time: the pace, or the virtual
  // clock of a script played while recording, so that a replay counts the
  // same times.
  text += "pace " + std::to_string(raceResultsRate()) + "\n";
  if (!session.recordedPromptKeys.empty()) {
    text += "keys";
    // Appended piece by piece: " " + a temporary string makes GCC 12 warn
    // falsely of overlapping copies (-Wrestrict) in an optimised build.
    for (int16_t code : session.recordedPromptKeys) {
      text += ' ';
      text += scriptKeyToken(code);
    }
    text += "\n";
  }
  text += session.recordedRace;
  if (session.endFrame >= 0)
    text += "end " + std::to_string(session.endFrame) + "." + std::to_string(session.endLane) + "\n";
  // A full disk shows only when the data is written out, often only when the
  // file is closed: a recording that did not get there whole is reported.
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  const int writeErrno = errno;
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed) {
    std::fprintf(stderr, "tavo: cannot write the recording %s: %s\n", session.recordPath.c_str(),
                 std::strerror(written ? errno : writeErrno));
  }
}

// The recording is written when the run ends; a path that cannot take it is
// told before the run, so that no played session is lost for it. The file
// is not emptied here: that happens only when the recording is written.
bool recordingPathWritable(const char* path, std::string& error) {
  int fd = open(path, O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = std::string("cannot write the recording ") + path + ": " + std::strerror(errno);
    return false;
  }
  close(fd);
  return true;
}

void installHooks() {
  RaceHooks hooks = {};
  hooks.raceBegins = onRaceBegins;
  hooks.frameBegins = onFrameBegins;
  hooks.keyReadDue = onKeyReadDue;
  hooks.keyRead = onKeyRead;
  hooks.laneMessageShown = onLaneMessage;
  hooks.raceEnds = onRaceEnds;
  hooks.carsReset = raceResultsCarsReset;
  hooks.lapCounted = raceResultsLapCounted;
  setRaceHooks(hooks);
  setClockSource(sessionClock);
}

// Race times count frames: in a script by its virtual clock, in a replay
// by the pace it was recorded at, otherwise by the pace of this session.
int32_t timingRate(const RunScript* script) {
  if (script != nullptr && script->clockFrames > 0) return script->clockFrames;
  if (script != nullptr && script->pace > 0) return script->pace;
  return frameRate();
}

void startScript(const RunScript& script) {
  session.keys = KeySourceKind::Script;
  session.script = script;
  for (int16_t code : script.promptKeys) keyQueuePush(code);
  setKeySource(scriptKeyPoll);
}

bool readFile(const char* path, std::string& text, std::string& error) {
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) {
    error = std::string("cannot open ") + path;
    return false;
  }
  char buffer[65536];
  size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    text.append(buffer, got);
    if (text.size() > SCRIPT_MAX_BYTES) break;
  }
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) error = std::string("cannot read ") + path;
  return !failed;
}

}  // namespace

void beginScriptedSession(const RunScript& script, bool paced, int framesPerSecond) {
  session = Session{};
  session.active = true;
  session.paced = paced;
  setFrameRate(framesPerSecond);
  startScript(script);
  beginRaceResults(timingRate(&script));
  installHooks();
}

bool beginRaceSession(const RaceSessionSettings& settings, std::string& error) {
  const char* playPath = settings.scriptPath != nullptr ? settings.scriptPath : settings.replayPath;
  RunScript script;
  if (playPath != nullptr) {
    std::string text;
    if (!readFile(playPath, text, error)) return false;
    std::string what;
    if (!parseRunScript(reinterpret_cast<const unsigned char*>(text.data()), text.size(), script, what)) {
      error = std::string(playPath) + ": " + what;
      return false;
    }
  }
  if (settings.recordPath != nullptr && !recordingPathWritable(settings.recordPath, error)) return false;
  session = Session{};
  session.active = true;
  // Played scripts and recordings run as fast as they can without a window;
  // everything else runs in real time.
  session.paced = !settings.asFastAsItCan && !(settings.headless && playPath != nullptr);
  int rate = settings.framesPerSecond;
  if (rate <= 0 && settings.replayPath != nullptr) rate = script.pace;
  setFrameRate(rate);
  if (playPath != nullptr) {
    startScript(script);
  } else if (settings.recordPath != nullptr) {
    setKeySource(recordingKeyPoll);
  }
  beginRaceResults(timingRate(playPath != nullptr ? &script : nullptr));
  if (settings.recordPath != nullptr) {
    session.recording = true;
    session.recordPath = settings.recordPath;
    // A played script's keys go straight into the queue, past the terminal
    // that the recorder watches; without them its recording replayed a run
    // that never chose a track.
    if (playPath != nullptr) session.recordedPromptKeys = script.promptKeys;
    if (!cleanupRegistered) {
      registerCleanup(writeRecording);
      cleanupRegistered = true;
    }
  }
  installHooks();
  return true;
}

void finishRaceSession() {
  writeRecording();
  setRaceHooks(RaceHooks{});
  setClockSource(nullptr);
  setKeySource(nullptr);
  session.active = false;
  session.latched = false;
}

int32_t sessionFrame() { return session.frame; }

void setSessionRealClock(ClockSource source) { realClock = source != nullptr ? source : monotonicSeconds; }

void setLaneMessageListener(LaneMessageListener listener) { laneMessageListener = listener; }
