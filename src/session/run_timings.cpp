#include "session/run_timings.h"

#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/wall_clock.h"
#include "raster/glide_lines.h"
#include "support/program_exit.h"
#include "support/replacing_file.h"

namespace {

// Enough for an hour at 60 frames per second; later frames are counted only,
// so that a long session cannot grow without bound.
constexpr size_t MAX_FRAMES_KEPT = 216000;
constexpr size_t MAX_PHASES = 32;
// The pictures shown of the race: an hour at a 120 Hz screen.
constexpr size_t MAX_PICTURES_KEPT = 432000;
// The lines are handed over this much at a time: one write a line would
// cost a system call each, the whole file at once its size in memory.
constexpr size_t WRITE_CHUNK = 65536;

struct Phase {
  const char* name;
  int64_t atUs;
};

// A picture of the race as the window showed it: when, and both cars.
struct Shown {
  int64_t atUs;
  GlidePose cars[2];
};

struct RunTimings {
  bool taking = false;
  ReplacingFile file;  // open from the start, so that a bad path stops the run before it begins
  std::vector<Phase> phases;
  std::vector<int64_t> frameStartsUs;  // after the pacer's sleep
  std::vector<int64_t> frameEndsUs;    // before the next frame's sleep
  long frames = 0;
  std::vector<Shown> shown;
};

RunTimings timings;

// A failed write is kept in the file and told by its commit.
void writePending(std::string& pending) {
  replacingFileWrite(timings.file, pending);
  pending.clear();
}

void writeLine(std::string& pending, const char* line) {
  pending += line;
  if (pending.size() >= WRITE_CHUNK) writePending(pending);
}

// A clean-up of the program's exit, which runs it once.
void writeRunTimings() {
  if (!timings.taking) return;
  // The program's own work ends here; writing this file is not part of it.
  markRunPhase("exit");
  std::string pending = "# tavo run timings: microseconds of the system clock\n";
  char line[96];
  for (const Phase& p : timings.phases) {
    std::snprintf(line, sizeof line, "phase %s %lld\n", p.name, static_cast<long long>(p.atUs));
    writeLine(pending, line);
  }
  std::snprintf(line, sizeof line, "frames %ld\n", timings.frames);
  writeLine(pending, line);
  // A frame: when it began (after the pacer) and when the next one was due
  // to be paced, its drawing and showing done (- for the last one).
  for (size_t i = 0; i < timings.frameStartsUs.size(); ++i) {
    if (i < timings.frameEndsUs.size())
      std::snprintf(line, sizeof line, "frame %lld %lld\n", static_cast<long long>(timings.frameStartsUs[i]),
                    static_cast<long long>(timings.frameEndsUs[i]));
    else
      std::snprintf(line, sizeof line, "frame %lld -\n", static_cast<long long>(timings.frameStartsUs[i]));
    writeLine(pending, line);
  }
  // A picture: when it was shown, and each car's line (- when not shown)
  // with the count of its placings.
  for (const Shown& p : timings.shown) {
    std::string text = "show " + std::to_string(p.atUs);
    for (const GlidePose& car : p.cars) {
      if (!car.shown) {
        text += " - - - - -";
        continue;
      }
      std::snprintf(line, sizeof line, " %d %d %d %d %u", car.x1, car.y1, car.x2, car.y2, car.placings);
      text += line;
    }
    text += '\n';
    writeLine(pending, text.c_str());
  }
  writePending(pending);
  if (!replacingFileCommit(timings.file))
    std::fprintf(stderr, "tavo: cannot write the timings %s\n", replacingFileReason(timings.file).c_str());
}

void pictureShown(const GlidePose poses[2]) {
  if (timings.shown.size() >= MAX_PICTURES_KEPT) return;
  timings.shown.push_back({systemClockMicroseconds(), {poses[0], poses[1]}});
}

}  // namespace

bool beginRunTimings(const char* path, std::string& error) {
  timings = RunTimings{};
  if (!replacingFileOpen(timings.file, path, false)) {
    error = "cannot write the timings " + replacingFileReason(timings.file);
    return false;
  }
  timings.taking = true;
  timings.phases.reserve(MAX_PHASES);
  timings.frameStartsUs.reserve(4096);
  timings.frameEndsUs.reserve(4096);
  timings.shown.reserve(4096);
  setGlideListener(pictureShown);
  registerCleanup(EXIT_FINAL_WORDS, writeRunTimings);
  markRunPhase("main");
  return true;
}

void markRunPhase(const char* name) {
  if (!timings.taking || timings.phases.size() >= MAX_PHASES) return;
  timings.phases.push_back({name, systemClockMicroseconds()});
}

void markFrameBoundary(bool afterSleep) {
  if (!timings.taking) return;
  const int64_t now = systemClockMicroseconds();
  if (afterSleep) {
    ++timings.frames;
    if (timings.frameStartsUs.size() < MAX_FRAMES_KEPT) timings.frameStartsUs.push_back(now);
  } else if (!timings.frameStartsUs.empty() && timings.frameEndsUs.size() < timings.frameStartsUs.size()) {
    timings.frameEndsUs.push_back(now);
  }
}
