#include "session/race_session.h"

#include <cstdio>
#include <cstring>

#include "platform/frame_pacer.h"
#include "platform/held_keys.h"
#include "platform/wall_clock.h"
#include "race/race_hooks.h"
#include "race/race_loop.h"
#include "session/net_messages.h"
#include "session/net_play.h"
#include "session/race_results.h"
#include "session/run_timings.h"
#include "session/script_feed.h"
#include "support/console.h"
#include "support/console_driver.h"
#include "support/key_codes.h"
#include "support/key_input.h"
#include "support/program_exit.h"
#include "support/replacing_file.h"

namespace {

enum class KeySourceKind { Keyboard, Script };

struct Session {
  bool active = false;
  bool paced = false;
  KeySourceKind keys = KeySourceKind::Keyboard;
  ScriptFeed feed;    // the script or recording being played
  int64_t frame = 0;  // wide: no run is long enough to overflow it
  bool inRace = false;
  int32_t latchedSecond = 0;  // the clock of the current frame
  bool latched = false;
  // The lane step whose key read comes next or is under way, and whether
  // that read has been made: where an interrupted race's input ended.
  int64_t keyFrame = 0;
  int16_t keyLane = 0;
  bool keyReadDone = false;
  // Recording: every line goes to the file as it is made, so a run of any
  // length takes no memory for it, and a killed run leaves all but the
  // moment of its end in the temporary file.
  bool recording = false;
  bool recordFinished = false;
  bool recordFailed = false;
  ReplacingFile record;
  int32_t recordedSecond = 0;
  bool haveRecordedSecond = false;
  int64_t endFrame = -1;
  int16_t endLane = 0;
  // A race over the network: the keys of each frame come from both
  // programs; the local player's wait here until their frame is sent.
  bool networked = false;
  bool networkEnded = false;
  KeyPoll localKeys = nullptr;  // the window's or the terminal's
  int16_t pendingKeys[64];
  int pendingCount = 0;
};

Session session;
// What outlives each session (a new one starts from Session{}).
struct AcrossSessions {
  bool cleanupRegistered = false;  // once per process, whatever sessions follow
  LaneMessageListener laneMessageListener = nullptr;
  // Told on the error stream when the program must end at once, from a
  // signal handler: where the recording so far is kept.
  char emergencyNote[4200] = {};
  ClockSource realClock = monotonicSeconds;
};

AcrossSessions acrossSessions;

// The real clock in whole seconds, as the console's own clock gives it.
int32_t realSecond() { return acrossSessions.realClock(); }

int32_t sessionClock();

// The clock is read once per frame, so every part of a frame sees the same
// second, and a recording can give each frame exactly what it saw.
void latchClock() {
  if (session.networked) {
    // The host's clock; a session that has ended keeps its last second.
    if (!session.networkEnded) session.latchedSecond = netPlaySecond(session.frame);
  } else if (session.keys == KeySourceKind::Script) {
    session.latchedSecond = scriptFeedSecondAt(session.feed, session.frame);
  } else {
    session.latchedSecond = realSecond();
  }
  session.latched = true;
}

int32_t sessionClock() {
  if (session.networked && session.latched) return session.latchedSecond;
  if (session.keys == KeySourceKind::Script) {
    return session.latched ? session.latchedSecond : scriptFeedSecondAt(session.feed, session.frame);
  }
  if (session.latched) return session.latchedSecond;
  return realSecond();
}

// The script's key source: nothing arrives between frames, and waiting for
// a key that the script does not hold means the input has ended.
void scriptKeyPoll(int mayWait) {
  if (mayWait) keyQueueClose();
}

// Told once, whether a line or the final rename failed: the run goes on
// to its report, and its status tells of the failure.
void tellRecordingFailed() {
  session.recordFailed = true;
  const bool replacing = !session.record.temporary.empty();
  std::fprintf(stderr, "\ntavo: cannot write the recording %s%s\n", replacingFileReason(session.record).c_str(),
               replacing ? "; an earlier file there stays as it was" : "");
  noteExitFailure(EXIT_STATUS_FAILURE);
}

void recordingFailed() {
  setEmergencyNote(nullptr);
  tellRecordingFailed();
  replacingFileAbandon(session.record);
}

void recordLine(const std::string& line) {
  if (!session.recording || session.recordFailed || session.recordFinished) return;
  if (!replacingFileWrite(session.record, line + "\n")) recordingFailed();
}

std::string promptKeysLine(const std::vector<int16_t>& codes) {
  std::string line = "keys";
  // Appended piece by piece: " " + a temporary string makes GCC 12 warn
  // falsely of overlapping copies (-Wrestrict) in an optimised build.
  for (int16_t code : codes) {
    line += ' ';
    line += scriptKeyToken(code);
  }
  return line;
}

void recordPromptKeys(const std::vector<int16_t>& codes) {
  if (!codes.empty()) recordLine(promptKeysLine(codes));
}

// Before the race the recorder keeps each key as the program reads it,
// from the terminal, the window or wherever: a replay hands them to the
// same reads. The race's keys are kept at their lane steps instead.
void recordKeyTaken(int code) {
  if (!session.recording || session.inRace || code < 0 || code > 255) return;
  recordPromptKeys({static_cast<int16_t>(code)});
}

void recordSecondIfChanged() {
  if (!session.recording) return;
  if (session.haveRecordedSecond && session.recordedSecond == session.latchedSecond) return;
  session.haveRecordedSecond = true;
  session.recordedSecond = session.latchedSecond;
  recordLine("second " + std::to_string(session.frame) + " " + std::to_string(session.latchedSecond));
}

// The local player's keys during a networked race: whatever the window or
// the terminal has put into the queue is theirs, kept here until it is
// sent (one a frame; a burst beyond what is kept is dropped).
void gatherLocalKeys() {
  while (!keyQueueEmpty()) {
    const int code = getch();
    if (code >= 0 && code <= 255 && session.pendingCount < static_cast<int>(sizeof session.pendingKeys / 2))
      session.pendingKeys[session.pendingCount++] = static_cast<int16_t>(code);
  }
}

int16_t localNetKey(int64_t frame) {
  if (session.keys == KeySourceKind::Script) {
    const ScriptKey* key = scriptFeedNextKey(session.feed, frame);
    if (key == nullptr || key->frame > frame) return NET_NO_KEY;
    const int16_t code = key->code;
    takeScriptKey(session.feed);
    return code;
  }
  gatherLocalKeys();
  if (session.localKeys != nullptr) session.localKeys(0);
  gatherLocalKeys();
  if (session.pendingCount == 0) return NET_NO_KEY;
  const int16_t code = session.pendingKeys[0];
  for (int i = 1; i < session.pendingCount; ++i) session.pendingKeys[i - 1] = session.pendingKeys[i];
  --session.pendingCount;
  return code;
}

int32_t localNetSecond(int64_t frame) {
  return session.keys == KeySourceKind::Script ? scriptFeedSecondAt(session.feed, frame) : realSecond();
}

// Nothing arrives between frames but what the session puts in.
void networkKeyPoll(int mayWait) {
  if (mayWait) keyQueueClose();
}

void onRaceBegins() {
  session.inRace = true;
  // A script may have the count start far on, so that a test reaches the
  // frames of a run of years in moments.
  session.frame = session.keys == KeySourceKind::Script ? session.feed.script.startFrame : 0;
  // A window opened since the start has put its own key source in place;
  // during a scripted race only the script's keys count.
  if (session.keys == KeySourceKind::Script) setKeySource(scriptKeyPoll);
  session.networked = netPlayActive();
  if (session.networked) {
    session.localKeys = currentKeySource();
    setKeySource(networkKeyPoll);
    // The clock before the first frame is that of the first frame: both
    // programs read the same one.
    session.networkEnded = !netPlayRaceBegins(session.frame, localNetKey, localNetSecond);
    if (!session.networkEnded) session.latchedSecond = netPlaySecond(session.frame + 1);
    session.latched = true;
  } else {
    latchClock();
  }
  recordSecondIfChanged();
  restartPacing();
  heldKeysDuringRace(true);
}

// The frames to come, from the next on, that change nothing unless a key
// comes: after a frame that stood still, a quarter of a second's at most
// (when a key ends the sleep, the frames due meanwhile run at once before
// its frame: a few, not a second's), and under a script only up to its
// next key, its clock's next second or the end of its input. Over the
// network every frame waits for the peer's keys.
StillFrames stillFramesAhead() {
  if (session.networked || !lastFrameStoodStill()) return {};
  const int64_t limit = frameRate() / 4;
  if (session.keys != KeySourceKind::Script) return {limit, true};
  int64_t alike = scriptFeedFramesAlike(session.feed, session.frame, limit);
  // The input ends at the end frame's key read, or after the last key.
  const RunScript& s = session.feed.script;
  const int64_t lastWithInput = s.endFrame >= 0                     ? s.endFrame - 1
                                : scriptFeedKeysTaken(session.feed) ? session.feed.lastKeyFrame
                                                                    : session.frame + alike;
  if (alike > lastWithInput - session.frame) alike = lastWithInput - session.frame;
  return {alike > 0 ? alike : 0, false};
}

void onFrameBegins() {
  if (session.frame > 0) raceResultsFrameEnded();
  markFrameBoundary(false);
  if (session.paced) paceFrame(stillFramesAhead());
  markFrameBoundary(true);
  ++session.frame;
  if (session.networked && !session.networkEnded) {
    gatherLocalKeys();
    session.networkEnded = !netPlayFrame(session.frame);
    // Ahead of the peer's keys: the schedule moves back by the wait, so
    // that the next frames do not meet the keys just as they come.
    if (session.paced && netPlayWaited()) paceFromNow();
  }
  latchClock();
  recordSecondIfChanged();
}

bool inputEnded(int16_t lane) {
  const RunScript& s = session.feed.script;
  if (s.endFrame >= 0) return session.frame > s.endFrame || (session.frame == s.endFrame && lane >= s.endLane);
  return scriptFeedKeysTaken(session.feed) && session.frame > session.feed.lastKeyFrame;
}

void onKeyReadDue(int16_t lane) {
  session.keyFrame = session.frame;
  session.keyLane = lane;
  session.keyReadDone = false;
  if (session.networked) {
    gatherLocalKeys();
    // The peer gone or refused: the race ends as if left with Esc (from
    // the race to the menu, from the menu out), and the recording says so.
    if (session.networkEnded) {
      keyQueuePush(KEY_ESC);
      return;
    }
    const int16_t code = netPlayKey(session.frame, lane);
    if (code != NET_NO_KEY) keyQueuePush(code);
    return;
  }
  if (session.keys != KeySourceKind::Script) return;
  // Keys pressed in a window while a script or recording plays are dropped.
  while (!keyQueueEmpty()) getch();
  if (inputEnded(lane)) {
    keyQueueClose();
    return;
  }
  const ScriptKey* key = scriptFeedNextKey(session.feed, session.frame);
  // At most one key per lane step: the loop reads no more.
  if (key != nullptr && (key->frame < session.frame || (key->frame == session.frame && key->lane <= lane))) {
    keyQueuePush(key->code);
    takeScriptKey(session.feed);
  }
}

void onKeyRead(int code, int16_t lane) {
  session.keyReadDone = true;
  if (!session.recording) return;
  const std::string at = std::to_string(session.frame) + "." + std::to_string(lane);
  if (code == KEY_INPUT_CLOSED) {
    // The first read that met the end; the reads after it (leaving the
    // demonstration, then the menu) follow from it on replay.
    if (session.endFrame < 0) {
      session.endFrame = session.frame;
      session.endLane = lane;
    }
    return;
  }
  recordLine("at " + at + " " + scriptKeyToken(code));
}

void onLaneMessage(const char* text, int16_t colourCode, int16_t lane, int16_t endsRace) {
  if (acrossSessions.laneMessageListener != nullptr)
    acrossSessions.laneMessageListener({session.frame, lane, colourCode, endsRace, text});
  if (session.feed.script.logLanes)
    std::fprintf(stderr, "frame %lld lane %d colour %d%s: %s\n", static_cast<long long>(session.frame), lane,
                 colourCode, endsRace ? " ends the race" : "", text);
}

void recordEnd() { recordLine("end " + std::to_string(session.endFrame) + "." + std::to_string(session.endLane)); }

void onRaceEnds() {
  raceResultsFrameEnded();
  markFrameBoundary(false);
  markRunPhase("race");
  session.inRace = false;
  heldKeysDuringRace(false);
  if (session.networked) {
    netPlayRaceEnds();
    setKeySource(session.localKeys);
  }
  if (session.endFrame < 0) {
    session.endFrame = session.frame + 1;
    session.endLane = 0;
  }
  recordEnd();
}

// The recording is complete: where its input ended, then it takes the
// place of the file at its path. Also the clean-up of every end of the
// program, a signal or a lost display in the middle of a race included.
void finishRecording() {
  if (!session.recording || session.recordFinished) return;
  if (!session.recordFailed && session.inRace && session.endFrame < 0) {
    // The race was cut off: the input ends at the key read it had come to.
    session.endFrame = session.keyFrame + (session.keyReadDone && session.keyLane == 1 ? 1 : 0);
    session.endLane = session.keyReadDone ? static_cast<int16_t>(1 - session.keyLane) : session.keyLane;
    recordEnd();
  }
  session.recordFinished = true;
  if (session.recordFailed) return;
  setEmergencyNote(nullptr);
  // A failed commit has removed the temporary file but still names it.
  if (!replacingFileCommit(session.record)) tellRecordingFailed();
}

// Opened before the run, so that a path that cannot take the recording is
// told at once and no played session is lost for it; the header is written
// at once too, so that even a run killed at its start leaves a script.
// A failure is only returned: the caller tells it.
bool startRecording(const char* path, const std::vector<int16_t>& promptKeys, int64_t startFrame, std::string& error) {
  std::string header = "# tavo session recording: replay with tavo --replay FILE\nclock 0\n";
  // The frames per second of the session's time: the pace, or the virtual
  // clock of a script played while recording, so that a replay counts the
  // same times.
  header += "pace " + std::to_string(raceResultsRate()) + "\n";
  // A replay of a race night drives its races as heats again.
  if (raceMeeting()) header += "meeting\n";
  // A played script's count of frames, so that its keys meet the same frames.
  if (startFrame > 0) header += "start " + std::to_string(startFrame) + "\n";
  // A played script's keys go straight into the queue, past the terminal
  // that the recorder watches; without them its recording replayed a run
  // that never chose a track.
  if (!promptKeys.empty()) header += promptKeysLine(promptKeys) + "\n";
  if (!replacingFileOpen(session.record, path, false) || !replacingFileWrite(session.record, header)) {
    error = "cannot write the recording " + replacingFileReason(session.record);
    replacingFileAbandon(session.record);
    return false;
  }
  session.recording = true;
  if (!session.record.temporary.empty()) {
    std::snprintf(acrossSessions.emergencyNote, sizeof acrossSessions.emergencyNote,
                  "\ntavo: the recording so far is in %s\n", session.record.temporary.c_str());
    setEmergencyNote(acrossSessions.emergencyNote);
  }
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

void startScript() {
  session.keys = KeySourceKind::Script;
  for (int16_t code : session.feed.script.promptKeys) keyQueuePush(code);
  setKeySource(scriptKeyPoll);
}

// Ends the session's state, the file of a streamed script closed.
void resetSession() {
  closeScriptFeed(session.feed);
  setKeyTakenListener(nullptr);
  session = Session{};
}

}  // namespace

void beginScriptedSession(const RunScript& script, bool paced, int framesPerSecond) {
  resetSession();
  session.active = true;
  session.paced = paced;
  setFrameRate(framesPerSecond);
  holdScriptFeed(session.feed, script);
  setRaceMeeting(script.meeting);
  startScript();
  beginRaceResults(timingRate(&script));
  installHooks();
}

bool beginRaceSession(const RaceSessionSettings& settings, std::string& error) {
  const char* playPath = settings.scriptPath != nullptr ? settings.scriptPath : settings.replayPath;
  // A file that is no script is refused before the run, at its first wrong
  // line; a recording is then played from its file as the run goes.
  ScriptFeed played;
  if (playPath != nullptr && !openScriptFeed(played, playPath, error)) return false;
  const RunScript& script = played.script;
  finishRecording();
  resetSession();
  session.active = true;
  // Played scripts and recordings run as fast as they can without a window;
  // everything else runs in real time.
  session.paced = !settings.asFastAsItCan && !(settings.headless && playPath != nullptr);
  int rate = settings.framesPerSecond;
  if (rate <= 0 && settings.replayPath != nullptr) rate = script.pace;
  setFrameRate(rate);
  beginRaceResults(timingRate(playPath != nullptr ? &script : nullptr));
  // A recorded race night is one again, without --meeting.
  if (playPath != nullptr && script.meeting) setRaceMeeting(true);
  if (settings.recordPath != nullptr) {
    if (!startRecording(settings.recordPath, playPath != nullptr ? script.promptKeys : std::vector<int16_t>{},
                        playPath != nullptr ? script.startFrame : 0, error)) {
      closeScriptFeed(played);
      resetSession();
      return false;
    }
    if (!acrossSessions.cleanupRegistered) {
      registerCleanup(EXIT_KEEP_WORK, finishRecording);
      acrossSessions.cleanupRegistered = true;
    }
  }
  if (playPath != nullptr) {
    session.feed = played;  // the file goes with it
    startScript();
  } else if (settings.recordPath != nullptr) {
    setKeyTakenListener(recordKeyTaken);
  }
  installHooks();
  return true;
}

void finishRaceSession() {
  finishRecording();
  setRaceHooks(RaceHooks{});
  setClockSource(nullptr);
  setKeySource(nullptr);
  setKeyTakenListener(nullptr);
  closeScriptFeed(session.feed);
  session.active = false;
  session.latched = false;
}

int64_t sessionFrame() { return session.frame; }

void recordHostsChoice(char trackDigit, uint32_t sectionHash, int32_t rate) {
  recordPromptKeys({static_cast<int16_t>(static_cast<unsigned char>(trackDigit))});
  recordLine("track " + std::to_string(sectionHash));
  recordLine("pace " + std::to_string(rate));
}

bool sessionTakesTrack(uint32_t sectionHash) {
  const RunScript& s = session.feed.script;
  return session.keys != KeySourceKind::Script || !s.hasTrack || s.trackHash == sectionHash;
}

void setSessionRealClock(ClockSource source) {
  acrossSessions.realClock = source != nullptr ? source : monotonicSeconds;
}

void setLaneMessageListener(LaneMessageListener listener) { acrossSessions.laneMessageListener = listener; }
