// The parser of scripted and recorded runs on any file content. It must
// give a script or a message of its own, never more than its limits; a
// script it accepts must be sorted as promised, and written out again in
// the same format it must parse to the same script.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "session/run_script.h"
#include "support/int_math.h"

namespace {

std::string keyTokens(const std::vector<int16_t>& codes) {
  std::string text;
  for (int16_t code : codes) text += " " + scriptKeyToken(code);
  return text;
}

std::string writeScript(const RunScript& s) {
  std::string text = "clock " + std::to_string(s.clockFrames) + "\n";
  if (s.pace != 0) text += "pace " + std::to_string(s.pace) + "\n";
  if (s.endFrame >= 0) text += "end " + std::to_string(s.endFrame) + "." + std::to_string(s.endLane) + "\n";
  if (s.logLanes) text += "log lanes\n";
  if (s.startFrame != 0) text += "start " + std::to_string(s.startFrame) + "\n";
  if (!s.promptKeys.empty()) text += "keys" + keyTokens(s.promptKeys) + "\n";
  for (const ScriptKey& k : s.keys) {
    text += "at " + std::to_string(k.frame) + "." + std::to_string(k.lane) + " " + scriptKeyToken(k.code) + "\n";
  }
  for (const ScriptSecond& sec : s.seconds) {
    text += "second " + std::to_string(sec.frame) + " " + std::to_string(sec.second) + "\n";
  }
  return text;
}

bool sameScript(const RunScript& a, const RunScript& b) {
  if (a.clockFrames != b.clockFrames || a.pace != b.pace || a.logLanes != b.logLanes || a.startFrame != b.startFrame)
    return false;
  if (a.endFrame != b.endFrame || (a.endFrame >= 0 && a.endLane != b.endLane)) return false;
  if (a.promptKeys != b.promptKeys || a.keys.size() != b.keys.size() || a.seconds.size() != b.seconds.size()) {
    return false;
  }
  for (size_t i = 0; i < a.keys.size(); ++i) {
    const ScriptKey &x = a.keys[i], &y = b.keys[i];
    if (x.frame != y.frame || x.lane != y.lane || x.code != y.code) return false;
  }
  for (size_t i = 0; i < a.seconds.size(); ++i) {
    if (a.seconds[i].frame != b.seconds[i].frame || a.seconds[i].second != b.seconds[i].second) return false;
  }
  return true;
}

void checkScript(const RunScript& s) {
  if (s.keys.size() + s.promptKeys.size() > SCRIPT_MAX_KEYS) std::abort();
  if (s.seconds.size() > SCRIPT_MAX_SECONDS) std::abort();
  for (int16_t code : s.promptKeys) {
    if (code < 0 || code > 255) std::abort();
  }
  for (size_t i = 0; i < s.keys.size(); ++i) {
    const ScriptKey& k = s.keys[i];
    if (k.code < 0 || k.code > 255 || (k.lane != 0 && k.lane != 1)) std::abort();
    if (k.frame < 1 || k.frame > SCRIPT_MAX_FRAME) std::abort();
    if (i > 0 && (s.keys[i - 1].frame > k.frame || (s.keys[i - 1].frame == k.frame && s.keys[i - 1].lane > k.lane))) {
      std::abort();
    }
  }
  for (size_t i = 1; i < s.seconds.size(); ++i) {
    if (s.seconds[i - 1].frame > s.seconds[i].frame) std::abort();
  }
  // The clock never goes back as the frames go on; its count may wrap, so
  // only the difference tells.
  int32_t previous = scriptSecondAt(s, 0);
  // (Steps of less than 2^31 seconds each, across the 32-bit frame count.)
  for (int64_t frame : {int64_t{1}, int64_t{2}, int64_t{59}, int64_t{60}, int64_t{61}, int64_t{1000},
                        int64_t{INT32_MAX}, INT32_MAX + int64_t{1}, 2 * int64_t{INT32_MAX}}) {
    int32_t now = scriptSecondAt(s, frame);
    if (s.seconds.empty() && wrapSub32(now, previous) < 0) std::abort();
    previous = now;
  }
  for (const ScriptSecond& sec : s.seconds) {
    scriptSecondAt(s, sec.frame);
    scriptSecondAt(s, sec.frame - 1);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  RunScript script;
  std::string error;
  if (!parseRunScript(data, size, script, error)) {
    if (error.compare(0, 5, "line ") != 0) std::abort();
    return 0;
  }
  if (!error.empty()) std::abort();
  checkScript(script);

  std::string text = writeScript(script);
  RunScript again;
  if (!parseRunScript(reinterpret_cast<const unsigned char*>(text.data()), text.size(), again, error)) std::abort();
  if (!sameScript(script, again)) std::abort();
  return 0;
}
