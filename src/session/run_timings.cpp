#include "session/run_timings.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/wall_clock.h"
#include "support/program_exit.h"

namespace {

// Enough for an hour at 60 frames per second; later frames are counted only,
// so that a long session cannot grow without bound.
constexpr size_t MAX_FRAMES_KEPT = 216000;
constexpr size_t MAX_PHASES = 32;

struct Phase {
  const char* name;
  int64_t atUs;
};

struct RunTimings {
  bool taking = false;
  bool written = false;
  std::string path;
  std::vector<Phase> phases;
  std::vector<int64_t> frameStartsUs;  // after the pacer's sleep
  std::vector<int64_t> frameEndsUs;    // before the next frame's sleep
  long frames = 0;
};

RunTimings timings;
bool cleanupRegistered = false;

}  // namespace

bool beginRunTimings(const char* path, std::string& error) {
  const int fd = open(path, O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = std::string("cannot write the timings ") + path + ": " + std::strerror(errno);
    return false;
  }
  close(fd);
  timings = RunTimings{};
  timings.taking = true;
  timings.path = path;
  timings.phases.reserve(MAX_PHASES);
  timings.frameStartsUs.reserve(4096);
  timings.frameEndsUs.reserve(4096);
  if (!cleanupRegistered) {
    registerCleanup(EXIT_FINAL_WORDS, writeRunTimings);
    cleanupRegistered = true;
  }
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

void writeRunTimings() {
  if (!timings.taking || timings.written) return;
  // The program's own work ends here; writing this file is not part of it.
  markRunPhase("exit");
  timings.written = true;
  std::FILE* file = std::fopen(timings.path.c_str(), "wb");
  if (file == nullptr) {
    std::fprintf(stderr, "tavo: cannot write the timings %s: %s\n", timings.path.c_str(), std::strerror(errno));
    return;
  }
  std::fprintf(file, "# tavo run timings: microseconds of the system clock\n");
  for (const Phase& p : timings.phases) std::fprintf(file, "phase %s %lld\n", p.name, static_cast<long long>(p.atUs));
  std::fprintf(file, "frames %ld\n", timings.frames);
  // A frame: when it began (after the pacer) and when the next one was due
  // to be paced, its drawing and showing done (- for the last one).
  for (size_t i = 0; i < timings.frameStartsUs.size(); ++i) {
    if (i < timings.frameEndsUs.size())
      std::fprintf(file, "frame %lld %lld\n", static_cast<long long>(timings.frameStartsUs[i]),
                   static_cast<long long>(timings.frameEndsUs[i]));
    else
      std::fprintf(file, "frame %lld -\n", static_cast<long long>(timings.frameStartsUs[i]));
  }
  if (std::fclose(file) != 0)
    std::fprintf(stderr, "tavo: cannot write the timings %s: %s\n", timings.path.c_str(), std::strerror(errno));
}
